pragma ComponentBehavior: Bound
import QtQuick

// A Loader for files whose components are bound (pragma ComponentBehavior: Bound): Qt 6.4's Loader
// refuses to make those ("outside its creation context"), an Instantiator makes them. The item is
// placed inside the slot and fills it, and a slot given no size of its own takes the item's
// implicit size; with `fill` off the item keeps its own size and the slot's implicit size is that.
// Like a Loader it is a focus scope, and the item goes away (hidden at once) when the slot is no
// longer active or gets another component.
FocusScope {
    id: slot

    property Component sourceComponent: null
    property bool active: true
    property bool asynchronous: false
    property bool fill: true
    readonly property Item item: maker.object as Item

    // The item is made and placed, and `item` gives it.
    signal loaded

    implicitWidth: !item ? 0 : fill ? item.implicitWidth : item.width
    implicitHeight: !item ? 0 : fill ? item.implicitHeight : item.height

    Instantiator {
        id: maker
        active: slot.active && slot.sourceComponent !== null
        asynchronous: slot.asynchronous
        delegate: slot.sourceComponent
        onObjectAdded: (index, object) => {
            const made = object as Item;
            if (!made)
                return;
            made.parent = slot;
            if (slot.fill)
                made.anchors.fill = slot;
        }
        onObjectRemoved: (index, object) => {
            const gone = object as Item;
            if (!gone)
                return;
            gone.visible = false;
            gone.parent = null;
        }
        onObjectChanged: {
            if (maker.object)
                slot.loaded();
        }
    }
}
