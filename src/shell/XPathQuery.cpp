#include "XPathQuery.h"

#include "amf/ClassAliasRegistry.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <memory>

namespace {
struct DocFree
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct ContextFree
{
    void operator()(xmlXPathContext *c) const { xmlXPathFreeContext(c); }
};
struct ObjectFree
{
    void operator()(xmlXPathObject *o) const { xmlXPathFreeObject(o); }
};

QString nodeText(xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char *>(content)) : QString();
    xmlFree(content);
    return text;
}

// libxml2 prints its errors by default; a module's bad document is ours to report.
void quietErrors(void *, const char *, ...) {}
} // namespace

XPathQuery::XPathQuery(QObject *parent)
    : QObject(parent)
{
}

void XPathQuery::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

void XPathQuery::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

QVariant XPathQuery::exec(const QString &xml)
{
    return evaluate(xml, m_path);
}

QVariant XPathQuery::evaluate(const QString &xml, const QString &path)
{
    const QByteArray bytes = xml.toUtf8();
    if (bytes.size() > MaxDocumentBytes) {
        setError(QStringLiteral("The document is too large"));
        return {};
    }
    xmlSetGenericErrorFunc(nullptr, quietErrors);
    // No network, no entity expansion, no external DTD: text in, text out.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options));
    if (!doc) {
        setError(QStringLiteral("The document is not well-formed XML"));
        return {};
    }
    // The values of entity references are built from their declarations
    // when a node's text is read: nested ones multiply without end.
    const xmlDtd *dtd = xmlGetIntSubset(doc.get());
    if (dtd && dtd->entities) {
        setError(QStringLiteral("The document declares entities, which are not supported"));
        return {};
    }
    std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
    const QByteArray expression = path.toUtf8();
    std::unique_ptr<xmlXPathObject, ObjectFree> result(
        context ? xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.constData()), context.get())
                : nullptr);
    if (!result) {
        setError(QStringLiteral("The path is not a valid XPath 1.0 expression"));
        return {};
    }
    setError(QString());
    switch (result->type) {
    case XPATH_NODESET: {
        QVariantList values;
        const xmlNodeSet *nodes = result->nodesetval;
        const int count = nodes ? qMin(nodes->nodeNr, MaxResults) : 0;
        // Nested elements each hold the text of all below them: the whole
        // can be far more than the document.
        qsizetype chars = 0;
        for (int i = 0; i < count; ++i) {
            const QString text = nodeText(nodes->nodeTab[i]);
            chars += text.size();
            if (chars > MaxResultChars) {
                setError(QStringLiteral("The result is too large"));
                return {};
            }
            values << text;
        }
        return values;
    }
    case XPATH_BOOLEAN:
        return bool(result->boolval);
    case XPATH_NUMBER:
        return result->floatval;
    case XPATH_STRING:
        return QString::fromUtf8(reinterpret_cast<const char *>(result->stringval));
    default:
        return {};
    }
}

void registerXPathAlias()
{
    if (ClassAliasRegistry::find(XPathQuery::Alias))
        return;
    ClassAliasRegistry::registerClass<XPathQuery>();
}
