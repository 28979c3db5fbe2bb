import QtQuick
import Quaylight.Platform

// A main movie that does not compile: its root names a type nobody defines.
Movie {
    objectName: "uncompiledGame"
    NoSuchTypeAnywhere { }
}
