#pragma once

#include "platform/movies/MovieEngine.h"

#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// A QML engine set up as the launcher sets it up (movie engine, controls
// registered) with an offscreen window on the software renderer, for
// creating controls from QML text and taking pictures of them.
class QuickScene
{
public:
    QuickScene(int width = 480, int height = 320);
    ~QuickScene();

    static void registerTypes();

    QQmlEngine *engine() { return m_movies.engine(); }
    MovieEngine &movies() { return m_movies; }
    QQuickWindow *window() { return m_window.get(); }

    // Creates the QML (imports QtQuick and Quaylight.Controls added) in the window.
    QQuickItem *create(const QByteArray &body);
    template <typename T>
    T *create(const QByteArray &body)
    {
        return qobject_cast<T *>(create(body));
    }
    QString lastError() const { return m_error; }

    // Shows the window, waits for a frame and returns it (also saved as
    // $QL_TEST_ARTIFACTS/<name>.png when a name is given).
    QImage grab(const QString &name = QString());

    // Whether a Text item lays its text out as the characters they are: its
    // natural width is the width of the whole text in its font (markup would
    // drop its tags), and no point of it is a link. The reason when not.
    static QString notLiteral(QQuickItem *text);

private:
    MovieEngine m_movies;
    std::unique_ptr<QQuickWindow> m_window;
    QList<QPointer<QObject>> m_objects;
    QString m_error;
};
