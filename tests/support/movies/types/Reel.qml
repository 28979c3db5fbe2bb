import QtQuick

Item {
    property int symbols: 5
    width: 100
    height: 300
}
