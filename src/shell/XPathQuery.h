#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// An XPath 1.0 query for game modules, which load after start and may
// need one; the launcher itself runs none. The query is compiled once and
// run against XML text: node-sets come back as the nodes' string values,
// numbers, booleans and strings as themselves. Documents are parsed without
// network access; one that declares entities is refused, since a few lines
// of them can stand for gigabytes of text; sizes, the text a path's
// functions make and the steps of its evaluation are bounded.
class XPathQuery : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "com.kelto.marvane.xpath.XPathQuery")

public:
    // The alias under which the class is entered in the alias table.
    static inline const QString Alias = QStringLiteral("com.kelto.marvane.xpath.XPathQuery");
    static constexpr qsizetype MaxDocumentBytes = 8 * 1024 * 1024;
    static constexpr int MaxResults = 100000;
    // All the text a node-set's values hold together, in characters.
    static constexpr qsizetype MaxResultChars = 16 * 1024 * 1024;
    // All the text the path's string functions make together, in UTF-8 bytes.
    static constexpr qsizetype MaxTextBytes = 32 * 1024 * 1024;
    // Steps of one evaluation (nodes visited, operations run): a few tens
    // of milliseconds, well above what a path over a game's document takes.
    static constexpr unsigned long MaxOperations = 10'000'000;

    Q_INVOKABLE explicit XPathQuery(QObject *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QString error() const { return m_error; }

    // The result of path on the document: a list for a node-set, else one
    // value; none (and error set) when the document or the path is bad.
    Q_INVOKABLE QVariant exec(const QString &xml);
    // The same for a one-off path.
    Q_INVOKABLE QVariant evaluate(const QString &xml, const QString &path);

Q_SIGNALS:
    void pathChanged();
    void errorChanged();

private:
    void setError(const QString &error);

    QString m_path;
    QString m_error;
};

// Enters XPathQuery under its alias, so modules find it by class name.
void registerXPathAlias();
