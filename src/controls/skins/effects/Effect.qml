import QtQuick

// Loads one of the graphical effects beside this file behind (or over) target
// when the scene graph can run shaders; with the software renderer, or when
// the effects module is missing, it shows nothing and the rest still draws.
// The renderer is known once the item is in a window; until then nothing is
// loaded, or a software renderer would load the effects only to drop them.
Loader {
    id: effect
    property Item target
    property string kind: "SoftShadow"
    property var settings: ({})
    active: target !== null && GraphicsInfo.api !== GraphicsInfo.Unknown && GraphicsInfo.api !== GraphicsInfo.Software
    x: target ? target.x : 0
    y: target ? target.y : 0
    source: active ? Qt.resolvedUrl(kind + ".qml") : ""
    onLoaded: {
        item.target = target
        for (const key in settings)
            item[key] = settings[key]
    }
    onSettingsChanged: if (item) { for (const key in settings) item[key] = settings[key] }
}
