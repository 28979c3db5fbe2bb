import Quaylight.Lobby

// The loading screen's progress panel of the default style.
ProgressBarPanel {
}
