#pragma once

// The application's QML modules, registered by a test the way the
// application registers them at start-up:
//
//   registerQmlModules<QmlModule::Platform, QmlModule::Lobby>();
//
// Only the modules named are called, so a test links just the libraries
// whose modules it uses.

void qml_register_types_Quaylight_Platform_Core();
void qml_register_types_Quaylight_Platform();
void qml_register_types_Quaylight_Transport();
void qml_register_types_Quaylight_Controls();
void qml_register_types_Quaylight_Lobby();
void qml_register_types_Quaylight_Shell();

namespace QmlModule {
struct PlatformCore
{
    static void registerTypes() { qml_register_types_Quaylight_Platform_Core(); }
};
struct Platform
{
    static void registerTypes() { qml_register_types_Quaylight_Platform(); }
};
struct Transport
{
    static void registerTypes() { qml_register_types_Quaylight_Transport(); }
};
struct Controls
{
    static void registerTypes() { qml_register_types_Quaylight_Controls(); }
};
struct Lobby
{
    static void registerTypes() { qml_register_types_Quaylight_Lobby(); }
};
struct Shell
{
    static void registerTypes() { qml_register_types_Quaylight_Shell(); }
};
} // namespace QmlModule

// Registers the named modules, in the order given.
template<typename... Modules>
void registerQmlModules()
{
    (Modules::registerTypes(), ...);
}
