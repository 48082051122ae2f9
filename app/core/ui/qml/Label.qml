import QtQuick
import Kestrim.Ui

// Text in the theme's type scale and on-surface colour. Pick the style with `textStyle`; single
// font fields (weight, italic) can still be set on top. Screen readers read it as static text;
// decorative uses set `Accessible.ignored`.
Text {
    textFormat: Text.PlainText
    property font textStyle: Theme.bodyMedium

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    font.family: textStyle.family
    font.pixelSize: textStyle.pixelSize
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.letterSpacing
    color: Theme.onSurface
    linkColor: Theme.primary
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
