#pragma once

#include "platform/BinaryLoaderFactory.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class Config;

// The launch parameters of one session: a dynamic key/value object filled by
// the host (command line, launch link, lobby) and read by the launcher at the
// moment of use. Values may be texts, numbers, booleans, nested maps and
// QObject pointers (a ready-made loader). The two entries the shell adds in
// process, the loader kind ("loaderClass") and the local settings file
// ("gameConfStorage"), are typed members beside the values and never part
// of the JSON.
class LauncherParams : public QObject
{
    Q_OBJECT

public:
    explicit LauncherParams(QObject *parent = nullptr);
    explicit LauncherParams(const QVariantMap &values, QObject *parent = nullptr);

    // An absent key reads as an invalid QVariant; a key present with a null
    // value reads as a null QVariant (contains() tells them apart).
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &fallback = {}) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE bool contains(const QString &key) const;
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE QStringList keys() const;

    QVariantMap toVariantMap() const { return m_values; }

    // Empty until the shell chooses the loader of every download.
    BinaryLoaderFactory loaderClass() const { return m_loaderClass; }
    void setLoaderClass(BinaryLoaderFactory factory) { m_loaderClass = std::move(factory); }
    // The store the launcher keeps the game settings in; not owned.
    Config *gameConfStorage() const;
    void setGameConfStorage(Config *storage);

    // JSON carries the plain values only; object pointers are left out.
    QByteArray toJson() const;
    // Replaces nothing on malformed input: returns false and sets error.
    bool mergeJson(const QByteArray &json, QString *error = nullptr);
    static LauncherParams *fromJson(const QByteArray &json, QString *error = nullptr, QObject *parent = nullptr);

Q_SIGNALS:
    void changed(const QString &key);

private:
    QVariantMap m_values;
    BinaryLoaderFactory m_loaderClass;
    QPointer<QObject> m_gameConfStorage;
};
