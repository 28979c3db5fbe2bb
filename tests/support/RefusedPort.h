#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port nothing listens on: bound for a moment, then closed, so a
// connection to 127.0.0.1 on it is refused at once (and no name is looked up).
inline quint16 refusedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    return probe.serverPort();
}
