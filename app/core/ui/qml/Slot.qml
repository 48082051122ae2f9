pragma ComponentBehavior: Bound
import QtQuick

// A Loader for files whose components are bound (pragma ComponentBehavior: Bound): Qt 6.4's Loader
// refuses to make those ("outside its creation context"), a Repeater makes them. As with a Loader,
// the item is made inside the slot (so attached values such as the theme are found from the
// start), and when the slot is no longer active or gets another component its item is hidden,
// taken out of the window and its bindings end at once. The item fills the slot, and a slot given
// no size of its own takes the item's implicit size; with `fill` off the item keeps its own size
// and the slot's implicit size is that. Like a Loader it is a focus scope.
FocusScope {
    id: slot

    property Component sourceComponent: null
    property bool active: true
    property bool fill: true
    readonly property Item item: slot.current

    // The item is made and placed, and `item` gives it.
    signal loaded

    // Its own state, not for callers.
    property Item current: null

    implicitWidth: !item ? 0 : fill ? item.implicitWidth : item.width
    implicitHeight: !item ? 0 : fill ? item.implicitHeight : item.height

    Repeater {
        model: slot.active && slot.sourceComponent !== null ? 1 : 0
        delegate: slot.sourceComponent
        onItemAdded: (index, made) => {
            if (slot.fill)
                made.anchors.fill = slot;
            slot.current = made;
            slot.loaded();
        }
        onItemRemoved: (index, gone) => {
            if (slot.current === gone)
                slot.current = null;
            // Out of the window at once, as a Loader does: the Repeater lets it go only later, and
            // meanwhile it could keep the keyboard with its bindings already ended.
            gone.visible = false;
            gone.parent = null;
        }
    }
}
