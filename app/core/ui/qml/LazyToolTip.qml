import QtQuick
import Kestrim.Ui

// The kit's ToolTip, made only once it is to be shown: screens hold many controls with tooltips
// and most are never hovered. Put it where the ToolTip would go and bind `shown` to its condition.
Loader {
    id: tip

    property string text: ""
    property bool shown: false
    property int delay: 500
    // The objectName of the tooltip itself, for tests that look for it.
    property string tipName: ""

    active: shown && text !== ""
    sourceComponent: ToolTip {}
    // Set from here rather than inside the component, which then reads nothing of this file.
    onLoaded: {
        const made = item as ToolTip;
        made.parent = tip.parent;
        made.objectName = tip.tipName;
        made.delay = tip.delay;
        made.text = Qt.binding(() => tip.text);
        made.visible = Qt.binding(() => tip.shown);
    }
}
