/*
 * Runs the warm-up on its own thread from construction and joins it on destruction, so the thread
 * cannot outlive the object.
 */
#include "StartupWarmUp.h"

#include <QFontDatabase>
#include <QSslConfiguration>

StartupWarmUp::StartupWarmUp()
    : m_thread(&StartupWarmUp::run)
{
}

StartupWarmUp::~StartupWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupWarmUp::run()
{
    (void)QSslConfiguration::defaultConfiguration();
    (void)QFontDatabase::families();
}
