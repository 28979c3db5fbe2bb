import Quaylight.Controls

// One of the loading screen's two start buttons, hidden until the panel
// shows the controls; the panel skins and labels it from the profile.
ImageButton {
    width: 180
    height: 44
    visible: false
    includeInLayout: false
}
