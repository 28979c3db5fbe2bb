#include "MovieBundle.h"

#include <QtEndian>

#include <QSet>

namespace {

constexpr quint16 FlagCompressed = 0x01;
constexpr quint16 FlagDirectory = 0x02;
constexpr quint16 FlagCompressedZstd = 0x04;
constexpr qsizetype HeaderSize = 20; // 24 from format 3 on (flags)

bool isNativeCode(const QString &path)
{
    const QString lower = path.toLower();
    return lower.endsWith(QStringLiteral(".so")) || lower.contains(QStringLiteral(".so."))
        || lower.endsWith(QStringLiteral(".dll")) || lower.endsWith(QStringLiteral(".dylib"));
}

} // namespace

class MovieBundle::Parser
{
public:
    Parser(const QByteArray &bytes, MovieBundle *out)
        : m_data(bytes)
        , m_out(out)
    {
    }

    bool run(QString *error)
    {
        if (!parseHeader())
            return fail(error);
        QSet<quint32> seen;
        if (!walk(0, QString(), 0, &seen))
            return fail(error);
        return true;
    }

private:
    bool fail(QString *error)
    {
        *error = m_error;
        return false;
    }
    bool bad(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Not a valid movie bundle: %1").arg(why);
        return false;
    }
    bool have(qsizetype at, qsizetype count) const
    {
        return at >= 0 && count >= 0 && at <= m_data.size() && count <= m_data.size() - at;
    }
    quint32 u32(qsizetype at) const { return qFromBigEndian<quint32>(m_data.constData() + at); }
    quint16 u16(qsizetype at) const { return qFromBigEndian<quint16>(m_data.constData() + at); }

    bool parseHeader()
    {
        if (!have(0, HeaderSize) || !m_data.startsWith("qres"))
            return bad(QStringLiteral("missing \"qres\" signature"));
        m_version = u32(4);
        if (m_version < 1 || m_version > 3)
            return bad(QStringLiteral("unsupported format version %1").arg(m_version));
        m_tree = u32(8);
        m_dataStart = u32(12);
        m_names = u32(16);
        m_nodeSize = m_version >= 2 ? 22 : 14;
        if (m_version >= 3 && !have(0, HeaderSize + 4))
            return bad(QStringLiteral("truncated header"));
        if (!have(m_tree, m_nodeSize) || !have(m_dataStart, 0) || !have(m_names, 0))
            return bad(QStringLiteral("header offsets lie outside the bundle"));
        return true;
    }

    bool readName(quint32 offset, QString *name)
    {
        const qsizetype at = qsizetype(m_names) + offset;
        if (!have(at, 6))
            return bad(QStringLiteral("name outside the bundle"));
        const quint16 length = u16(at);
        if (length > MaxNameLength)
            return bad(QStringLiteral("an entry name is longer than %1 characters").arg(MaxNameLength));
        if (!have(at + 6, qsizetype(length) * 2))
            return bad(QStringLiteral("truncated name"));
        name->resize(length);
        for (int i = 0; i < length; ++i)
            (*name)[i] = QChar(u16(at + 6 + i * 2));
        if (name->isEmpty() || name->contains(QLatin1Char('/')) || *name == QStringLiteral("..")
            || *name == QStringLiteral("."))
            return bad(QStringLiteral("invalid entry name \"%1\"").arg(*name));
        return true;
    }

    bool walk(quint32 node, const QString &path, int depth, QSet<quint32> *seen)
    {
        if (depth > MaxDepth)
            return bad(QStringLiteral("folders nested too deep"));
        if (seen->contains(node))
            return bad(QStringLiteral("index refers to itself"));
        if (seen->size() >= MaxEntries)
            return bad(QStringLiteral("too many entries"));
        seen->insert(node);
        const qsizetype at = qsizetype(m_tree) + qsizetype(node) * m_nodeSize;
        if (!have(at, m_nodeSize))
            return bad(QStringLiteral("index entry outside the bundle"));
        const quint16 flags = u16(at + 4);
        QString name;
        if (node != 0 && !readName(u32(at), &name))
            return false;
        const qsizetype fullLength = path.isEmpty() ? name.size() : path.size() + 1 + name.size();
        if (fullLength > MaxPathLength)
            return bad(QStringLiteral("an entry path is longer than %1 characters").arg(MaxPathLength));
        const QString full = path.isEmpty() ? name : path + QLatin1Char('/') + name;
        if (flags & FlagDirectory) {
            const quint32 count = u32(at + 6);
            const quint32 first = u32(at + 10);
            if (count > quint32(MaxEntries))
                return bad(QStringLiteral("too many entries"));
            for (quint32 i = 0; i < count; ++i) {
                if (!walk(first + i, full, depth + 1, seen))
                    return false;
            }
            return true;
        }
        if (node == 0)
            return bad(QStringLiteral("the root is not a folder"));
        if (flags & FlagCompressedZstd)
            return bad(QStringLiteral("entry \"%1\" is zstd-compressed; only plain and zlib entries are supported").arg(full));
        if (flags & ~(FlagCompressed | FlagDirectory))
            return bad(QStringLiteral("entry \"%1\" has unknown flags").arg(full));
        if (isNativeCode(full))
            return bad(QStringLiteral("entry \"%1\" is native code").arg(full));
        const qsizetype dataAt = qsizetype(m_dataStart) + u32(at + 10);
        if (!have(dataAt, 4) || !have(dataAt + 4, u32(dataAt)))
            return bad(QStringLiteral("data of \"%1\" lies outside the bundle").arg(full));
        // zlib entries carry their plain size first: refuse a bomb before anyone inflates it.
        if ((flags & FlagCompressed) && (u32(dataAt) < 4 || u32(dataAt + 4) > quint32(MaxEntrySize)))
            return bad(QStringLiteral("entry \"%1\" has an invalid compressed size").arg(full));
        if (m_out->m_entries.contains(full))
            return bad(QStringLiteral("entry \"%1\" appears twice").arg(full));
        m_totalPathLength += full.size();
        if (m_totalPathLength > MaxTotalPathLength)
            return bad(QStringLiteral("the entry paths together are longer than %1 characters").arg(MaxTotalPathLength));
        // What the files come to once read: a zlib entry its plain size.
        m_totalSize += (flags & FlagCompressed) ? qsizetype(u32(dataAt + 4)) : qsizetype(u32(dataAt));
        if (m_totalSize > MaxTotalSize)
            return bad(QStringLiteral("the files together are larger than %1 bytes").arg(MaxTotalSize));
        m_out->m_entries.insert(full, Entry{dataAt, bool(flags & FlagCompressed)});
        m_out->m_order << full;
        return true;
    }

    const QByteArray &m_data;
    MovieBundle *m_out;
    QString m_error;
    quint32 m_version = 0;
    quint32 m_tree = 0;
    quint32 m_dataStart = 0;
    quint32 m_names = 0;
    qsizetype m_nodeSize = 22;
    qsizetype m_totalPathLength = 0;
    qsizetype m_totalSize = 0;
};

std::optional<MovieBundle> MovieBundle::read(const QByteArray &bytes, QString *error)
{
    QString scratch;
    if (!error)
        error = &scratch;
    if (bytes.size() > MaxBundleSize) {
        *error = QStringLiteral("Not a valid movie bundle: larger than %1 bytes").arg(MaxBundleSize);
        return std::nullopt;
    }
    MovieBundle bundle;
    bundle.m_bytes = bytes;
    Parser parser(bundle.m_bytes, &bundle);
    if (!parser.run(error))
        return std::nullopt;
    for (const QString &path : std::as_const(bundle.m_order)) {
        // A qmldir could name a native plugin; nothing native may come from a download.
        if (path == QStringLiteral("qmldir") || path.endsWith(QStringLiteral("/qmldir"))) {
            const auto text = bundle.file(path, error);
            if (!text)
                return std::nullopt;
            for (const QByteArray &line : text->split('\n')) {
                const QByteArray word = line.trimmed().split(' ').value(0);
                if (word == "plugin" || word == "optional") {
                    *error = QStringLiteral("Movie bundle refused: \"%1\" names a native plugin").arg(path);
                    return std::nullopt;
                }
            }
        }
    }
    if (bundle.contains(MovieManifest::FileName)) {
        const auto json = bundle.file(MovieManifest::FileName, error);
        if (!json || !MovieManifest::parse(*json, &bundle.m_manifest, error))
            return std::nullopt;
    }
    if (!bundle.contains(bundle.m_manifest.root)) {
        *error = QStringLiteral("Movie bundle has no root document \"%1\"").arg(bundle.m_manifest.root);
        return std::nullopt;
    }
    return bundle;
}

std::optional<QByteArray> MovieBundle::file(const QString &path, QString *error) const
{
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd()) {
        *error = QStringLiteral("Movie bundle has no file \"%1\"").arg(path);
        return std::nullopt;
    }
    const quint32 size = qFromBigEndian<quint32>(m_bytes.constData() + it->offset);
    const QByteArray raw = m_bytes.mid(it->offset + 4, size);
    if (!it->zlib)
        return raw;
    // zlib entries carry the plain size first: check it before inflating.
    if (raw.size() < 4 || qFromBigEndian<quint32>(raw.constData()) > quint32(MaxEntrySize)) {
        *error = QStringLiteral("Movie bundle entry \"%1\" has an invalid compressed size").arg(path);
        return std::nullopt;
    }
    const QByteArray plain = qUncompress(raw);
    if (plain.isEmpty() && qFromBigEndian<quint32>(raw.constData()) != 0) {
        *error = QStringLiteral("Movie bundle entry \"%1\" is corrupt").arg(path);
        return std::nullopt;
    }
    return plain;
}

QStringList MovieBundle::typeNames() const
{
    QStringList names;
    for (const QString &path : m_order) {
        if (!path.endsWith(QStringLiteral(".qml")))
            continue;
        const QString base = path.section(QLatin1Char('/'), -1).chopped(4);
        if (base.isEmpty() || !base.at(0).isUpper())
            continue;
        QString dotted = path.chopped(4);
        dotted.replace(QLatin1Char('/'), QLatin1Char('.'));
        names << dotted;
    }
    for (const QString &type : m_manifest.types) {
        if (!names.contains(type))
            names << type;
    }
    return names;
}
