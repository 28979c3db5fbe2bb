#include "XPathQuery.h"

#include "amf/ClassAliasRegistry.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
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

// What one evaluation may still make: the text of its string functions.
struct Budget
{
    qsizetype textLeft = XPathQuery::MaxTextBytes;
    bool exhausted = false;
};

Budget &budgetOf(xmlXPathParserContext *ctxt)
{
    return *static_cast<Budget *>(ctxt->context->funcLookupData);
}

bool charge(xmlXPathParserContext *ctxt, qsizetype bytes)
{
    Budget &budget = budgetOf(ctxt);
    budget.textLeft -= bytes;
    if (budget.textLeft >= 0)
        return true;
    budget.exhausted = true;
    xmlXPathErr(ctxt, XPATH_MEMORY_ERROR);
    return false;
}

qsizetype stringBytes(const xmlXPathObject *value)
{
    return value && value->type == XPATH_STRING && value->stringval
               ? qsizetype(std::strlen(reinterpret_cast<const char *>(value->stringval)))
               : 0;
}

// A built-in string function whose result is charged to the evaluation.
template<xmlXPathFunction Builtin>
void charged(xmlXPathParserContext *ctxt, int nargs)
{
    Builtin(ctxt, nargs);
    if (ctxt->error == XPATH_EXPRESSION_OK && ctxt->valueNr > 0)
        charge(ctxt, stringBytes(ctxt->value));
}

// concat() joins its arguments in one go: each node-set argument stands for
// a whole node's text, so the arguments are made text and counted first.
void chargedConcat(xmlXPathParserContext *ctxt, int nargs)
{
    if (nargs >= 2 && ctxt->valueNr >= nargs) {
        for (int i = ctxt->valueNr - nargs; i < ctxt->valueNr; ++i) {
            xmlXPathObject *text = xmlXPathConvertString(ctxt->valueTab[i]);
            ctxt->valueTab[i] = text;
            if (!text) {
                xmlXPathErr(ctxt, XPATH_MEMORY_ERROR);
                return;
            }
            if (!charge(ctxt, stringBytes(text)))
                return;
        }
        ctxt->value = ctxt->valueTab[ctxt->valueNr - 1];
    }
    charged<xmlXPathConcatFunction>(ctxt, nargs);
}

// The built-ins that make a new text; name() is not public, and a name is
// no longer than the document's own, which concat() counts like the rest.
xmlXPathFunction chargedFunction(void *, const xmlChar *name, const xmlChar *nsUri)
{
    if (nsUri)
        return nullptr;
    struct Entry
    {
        const char *name;
        xmlXPathFunction function;
    };
    static const Entry Functions[] = {
        {"concat", chargedConcat},
        {"string", charged<xmlXPathStringFunction>},
        {"substring", charged<xmlXPathSubstringFunction>},
        {"substring-before", charged<xmlXPathSubstringBeforeFunction>},
        {"substring-after", charged<xmlXPathSubstringAfterFunction>},
        {"normalize-space", charged<xmlXPathNormalizeFunction>},
        {"translate", charged<xmlXPathTranslateFunction>},
        {"local-name", charged<xmlXPathLocalNameFunction>},
        {"namespace-uri", charged<xmlXPathNamespaceURIFunction>},
    };
    for (const Entry &entry : Functions) {
        if (std::strcmp(entry.name, reinterpret_cast<const char *>(name)) == 0)
            return entry.function;
    }
    return nullptr;
}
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
    Q_EMIT pathChanged();
}

void XPathQuery::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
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
    if (!context) {
        setError(QStringLiteral("The path cannot be evaluated"));
        return {};
    }
    // Paths such as nested counts over every node take time without end,
    // and each concat() of the whole document's text multiplies it: both
    // are bounded, and the evaluation stops where a bound is passed.
    Budget budget;
    context->opLimit = MaxOperations;
    xmlXPathRegisterFuncLookup(context.get(), chargedFunction, &budget);
    const QByteArray expression = path.toUtf8();
    std::unique_ptr<xmlXPathObject, ObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.constData()), context.get()));
    if (!result) {
        if (budget.exhausted)
            setError(QStringLiteral("The path makes more text than allowed"));
        else if (context->opCount >= context->opLimit)
            setError(QStringLiteral("The path takes more steps than allowed"));
        else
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
