import QtQuick

// A text whose characters come from outside: a server, a link, a game
// description or a resource bundle. It is shown as the characters it holds,
// never as markup, so a tag shows as written and nothing it names (an image,
// a link) is fetched or made clickable. Every such label uses this type.
Text {
    id: serverText
    textFormat: Text.PlainText
    // A skin or a module that asks for markup still gets the characters.
    onTextFormatChanged: function () {
        if (serverText.textFormat !== Text.PlainText)
            serverText.textFormat = Text.PlainText
    }
}
