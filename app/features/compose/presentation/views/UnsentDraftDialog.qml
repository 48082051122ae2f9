// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The question asked before the window closes, or the account signs out, over an unsent draft.
// `answered` says "discard", "keep" or "cancel"; `reason` is handed back unchanged.
Dialog {
    id: dialog
    objectName: "unsent-draft-dialog"

    /** What is being asked about: "close" or "signOut". */
    property string reason: ""

    signal answered(string reason, string answer)

    title: "Há um rascunho não enviado."
    preferredWidth: 440

    // Answered once the dialog has gone (and given the focus back), so what the answer tears
    // down (the window, the signed-in screen) is not touched by the closing dialog afterwards.
    property string _answerGiven: ""
    function _answer(answer) {
        _answerGiven = answer
        close()
    }
    onClosed: {
        const answer = _answerGiven !== "" ? _answerGiven : "cancel"
        _answerGiven = ""
        answered(reason, answer)
    }

    actions: [
        TextButton {
            objectName: "unsent-discard"
            text: "Descartar"
            onClicked: dialog._answer("discard")
        },
        TextButton {
            objectName: "unsent-cancel"
            text: "Cancelar"
            onClicked: dialog._answer("cancel")
        },
        FilledButton {
            objectName: "unsent-keep"
            text: "Guardar e sair"
            onClicked: dialog._answer("keep")
        }
    ]
}
