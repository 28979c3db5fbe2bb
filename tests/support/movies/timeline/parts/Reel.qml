import QtQuick

Rectangle {
    width: 200
    height: 200
    radius: 24
    color: "#e8b33a"
    border.color: "#fff2c4"
    border.width: 6
}
