// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml
import QtQml.Models

// The ids of a list of maps as a model that changes row by row: a new state keeps the rows (and so
// the delegates, their focus and the scroll position) of entries that are still there.
ListModel {
    id: model

    /** The maps, each with a unique `id`; the model follows every new list. */
    property var source: []

    function indexOfId(id, from) {
        for (let i = from; i < model.count; ++i) {
            if (model.get(i).key === id)
                return i;
        }
        return -1;
    }

    function follow() {
        const ids = (source || []).map(entry => String(entry.id));
        for (let i = model.count - 1; i >= 0; --i) {
            if (ids.indexOf(model.get(i).key) < 0)
                model.remove(i);
        }
        for (let i = 0; i < ids.length; ++i) {
            const at = indexOfId(ids[i], i);
            if (at < 0)
                model.insert(i, { key: ids[i] });
            else if (at !== i)
                model.move(at, i, 1);
        }
    }

    onSourceChanged: follow()
    Component.onCompleted: follow()
}
