import QtQuick
import Kestrim.Ui

// Text in the theme's type scale and on-surface colour. Pick the style with `textStyle`; single
// font fields (weight, italic) can still be set on top.
Text {
    property font textStyle: Theme.bodyMedium

    font.family: textStyle.family
    font.pixelSize: textStyle.pixelSize
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.letterSpacing
    color: Theme.onSurface
    linkColor: Theme.primary
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
