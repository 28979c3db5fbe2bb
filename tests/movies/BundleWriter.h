#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <map>

// Writes Qt binary resource bundles the way the resource compiler lays them
// out (formats 1 to 3), so the reader is not checked against rcc alone and
// broken variants are easy to make.
class BundleWriter
{
public:
    enum Compression { Plain, Zlib, ZstdFlag };

    explicit BundleWriter(int version = 3)
        : m_version(version)
    {
    }

    BundleWriter &add(const QString &path, const QByteArray &bytes, Compression compression = Plain)
    {
        m_files[path] = {bytes, compression};
        return *this;
    }

    // Offsets of the parts of the last bundle written, for tests that break them.
    struct Layout
    {
        qsizetype tree = 0, data = 0, names = 0, nodeSize = 22;
    };
    Layout layout() const { return m_layout; }

    QByteArray write()
    {
        // Folders first, breadth-first as rcc does: each folder's children are consecutive nodes.
        struct Node
        {
            QString name;
            bool dir = true;
            std::map<QString, int> children;
            QByteArray bytes;
            Compression compression = Plain;
            int firstChild = 0;
        };
        QList<Node> nodes{Node{}};
        for (const auto &[path, file] : m_files) {
            const QStringList parts = path.split(QLatin1Char('/'));
            int at = 0;
            for (int i = 0; i < parts.size(); ++i) {
                auto found = nodes[at].children.find(parts[i]);
                if (found == nodes[at].children.end()) {
                    Node n;
                    n.name = parts[i];
                    n.dir = i + 1 < parts.size();
                    if (!n.dir) {
                        n.bytes = file.first;
                        n.compression = file.second;
                    }
                    nodes << n;
                    nodes[at].children[parts[i]] = int(nodes.size() - 1);
                    at = int(nodes.size() - 1);
                } else {
                    at = found->second;
                }
            }
        }
        // Renumber so each folder's children are consecutive.
        QList<int> order{0};
        for (int i = 0; i < order.size(); ++i) {
            Node &n = nodes[order[i]];
            n.firstChild = int(order.size());
            for (const auto &c : n.children)
                order << c.second;
        }

        QByteArray names, data, tree;
        QList<quint32> nameOffset(nodes.size()), dataOffset(nodes.size());
        for (int i = 0; i < nodes.size(); ++i) {
            const Node &n = nodes[i];
            nameOffset[i] = quint32(names.size());
            names += be16(quint16(n.name.size())) + be32(qHash(n.name));
            for (QChar c : n.name)
                names += be16(c.unicode());
            if (!n.dir) {
                dataOffset[i] = quint32(data.size());
                QByteArray body = n.bytes;
                if (n.compression == Zlib)
                    body = qCompress(n.bytes);
                data += be32(quint32(body.size())) + body;
            }
        }
        for (int oi = 0; oi < order.size(); ++oi) {
            const Node &n = nodes[order[oi]];
            tree += be32(oi == 0 ? 0 : nameOffset[order[oi]]);
            quint16 flags = n.dir ? 0x02 : (n.compression == Zlib ? 0x01 : n.compression == ZstdFlag ? 0x04 : 0);
            tree += be16(flags);
            if (n.dir) {
                tree += be32(quint32(n.children.size())) + be32(quint32(n.firstChild));
            } else {
                tree += be16(0) + be16(1) + be32(dataOffset[order[oi]]);
            }
            if (m_version >= 2)
                tree += QByteArray(8, '\0');
        }
        const qsizetype header = m_version >= 3 ? 24 : 20;
        QByteArray out = "qres" + be32(quint32(m_version));
        m_layout.data = header;
        m_layout.names = header + data.size();
        m_layout.tree = m_layout.names + names.size();
        m_layout.nodeSize = m_version >= 2 ? 22 : 14;
        out += be32(quint32(m_layout.tree)) + be32(quint32(m_layout.data)) + be32(quint32(m_layout.names));
        if (m_version >= 3)
            out += be32(0);
        return out + data + names + tree;
    }

    static QByteArray be32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    }
    static QByteArray be16(quint16 v)
    {
        QByteArray b(2, '\0');
        qToBigEndian(v, b.data());
        return b;
    }

private:
    int m_version;
    std::map<QString, std::pair<QByteArray, Compression>> m_files;
    Layout m_layout;
};
