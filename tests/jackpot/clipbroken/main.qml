import QtQuick
import Quaylight.Platform

// No close button: the clip cannot be closed, so it is not shown.
Movie {
    width: 400
    height: 300
    Text { objectName: "_jackpotAmountText" }
}
