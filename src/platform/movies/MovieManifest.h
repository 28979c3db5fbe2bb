#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The small "movie.json" a bundle carries: its stage, its timeline and, for a
// type module, the module it fills and the types it defines.
struct MovieManifest
{
    static inline const QString FileName = QStringLiteral("movie.json");

    qreal stageWidth = 0;
    qreal stageHeight = 0;
    int frameCount = 0;   // 0: not declared
    qreal frameRate = 0;  // 0: not declared
    QString root = QStringLiteral("main.qml");
    QString module;       // URI of a type module, empty for a plain movie
    QStringList types;

    // Reads the manifest's JSON; a missing file gives the defaults.
    static bool parse(const QByteArray &json, MovieManifest *out, QString *error);
};
