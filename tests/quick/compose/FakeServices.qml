// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for the root: makes fake compose holders for sessions and records them.
QtObject {
    id: services

    /** Initial properties for the next compose holders. */
    property var composeProperties: ({})
    property var created: []
    property var lastCompose: created.length > 0 ? created[created.length - 1] : null
    property var auth: QtObject {
        property int endSessionCalls: 0
        function endSession() { endSessionCalls += 1 }
    }

    /** The DraftsCubit stand-in; none by default. */
    property var drafts: null

    property Component composeComponent: Component { FakeCompose {} }

    function createCompose(owner, draft, accounts) {
        const props = Object.assign({}, composeProperties)
        if (draft && draft.mode !== undefined) {
            props.mode = draft.mode
            props.draftText = draft.text || ""
            props.draftSubject = draft.subject || ""
        }
        const holder = composeComponent.createObject(owner, props)
        holder.calls = [["created", draft, accounts]]
        created = created.concat([holder])
        return holder
    }
}
