import QtQuick
import Quaylight.Platform

// A main movie that declares no stage size.
Movie {
    objectName: "gameRoot"
    Rectangle { width: 300; height: 200; color: "#3a8f5c" }
}
