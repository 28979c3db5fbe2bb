#pragma once

#include "utils/Checked.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// The game description "game.xml": what the loader fetches and how the
// loading screen looks. Only attributes are read, of the root and of its
// direct children; every value is read from the document as it stands, so
// changes made in place (profile overrides) show at the next read.
class GameDescription
{
public:
    struct Module
    {
        QString name;
        QString url;
        QString mode;
        bool extractsTypes() const { return mode == QLatin1String("extractTypes"); }
    };

    static inline const QString ExtraConfigName = QStringLiteral("extra-config");

    GameDescription() = default;

    // Plain bytes as UTF-8; an empty text is an empty description (all
    // defaults), anything else must be XML.
    static Checked<GameDescription> parse(const QByteArray &bytes);

    bool isLoaded() const { return m_loaded; }
    // Shares the document: changes made through it are seen here.
    QDomDocument document() const { return m_doc; }
    void clear() { *this = GameDescription(); }

    // The main movie's path relative to the root URL, when none was given.
    QString mainSwfPath() const;
    QList<Module> modules() const;
    qsizetype moduleCount() const;

    // Attribute rules: see the .cpp.
    QString clipParam(const QString &element, const QString &attribute, const QString &defaultText) const;
    QString getParam(const QString &element, const QString &attribute, const QString &defaultText) const;

    static QString checkVAlign(const QString &text);
    static QString checkHAlign(const QString &text);

    QString loadingClipUrl() const;
    bool loadingClipOverriden() const;
    double loadingClipMaxScale() const;
    bool loadingClipFullscreen() const;
    bool loadingClipLoop() const;
    QString readyClipUrl() const; // null when absent
    bool readyClipOverriden() const;
    bool readyClipFullscreen() const;
    double readyClipMaxScale() const;
    bool launchGameOnReadyComplete() const;
    bool hideReadyOnComplete() const;
    double paddingH() const;
    double paddingV() const;
    QString progressBarVAlign() const;
    QString progressBarHAlign() const;
    QString progressBarVOffset() const;
    QString progressBarHOffset() const;
    QString buttonsPanelVAlign() const;
    QString buttonsPanelHAlign() const;
    QString buttonsPanelVOffset() const;
    QString buttonsPanelHOffset() const;

    // Text read as a decimal number: "" gives 0, a non-number not-a-number.
    static double toNumber(const QString &text);

private:
    QString offset(const QString &element, const QString &attribute, const QString &defaultText) const;

    QDomDocument m_doc;
    bool m_loaded = false;
};
