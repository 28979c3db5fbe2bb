import QtQuick
import Quaylight.Platform

Movie {
    width: 400
    height: 300
    Text { objectName: "_jackpotAmountText"; y: 120; width: 400 }
    Item { objectName: "_closeButton"; signal clicked(); width: 100; height: 40 }
}
