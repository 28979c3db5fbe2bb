import Quaylight.Lobby

// The loading screen's progress panel of the track-and-head style.
ProgressBar2Panel {
}
