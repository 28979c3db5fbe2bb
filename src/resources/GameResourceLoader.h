#pragma once

#include "resources/GameResourceLoaderBase.h"

// The loader the launcher builds: three module downloads at once.
class GameResourceLoader : public GameResourceLoaderBase
{
    Q_OBJECT

public:
    GameResourceLoader(const QString &rootUrl, const QString &mainSwfUrl, const QString &gameUrl,
                       const QString &urlParam = QString(), int simLoadingLimit = 3, QObject *parent = nullptr)
        : GameResourceLoaderBase(rootUrl, mainSwfUrl, gameUrl, urlParam, simLoadingLimit, parent)
    {
    }
};
