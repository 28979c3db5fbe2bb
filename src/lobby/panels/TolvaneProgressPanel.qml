import Quaylight.Lobby

// The loading screen's progress panel of the numbered style.
EProgressBarPanel {
}
