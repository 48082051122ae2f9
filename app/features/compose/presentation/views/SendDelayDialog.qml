// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// How long "Enviar" waits before a message goes, so that "Desfazer" can call it back. A choice
// takes effect at once and is kept for the next runs.
Dialog {
    id: dialog

    objectName: "send-delay-dialog"
    title: "Desfazer envio"
    preferredWidth: 440

    /** The delay now, in seconds. */
    property int seconds: 5

    /** The chosen delay, in seconds (0 turns the wait off). */
    signal chosen(int seconds)

    Label {
        width: parent.width
        text: "Depois de Enviar, a mensagem espera este tempo antes de sair. Enquanto isso, Desfazer a traz de volta."
        textStyle: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    SegmentedButton {
        id: choice
        objectName: "send-delay"
        width: parent.width
        showCheck: false
        Accessible.name: "Tempo para desfazer o envio"
        model: [{ value: 0, text: "Desligado" }, { value: 5, text: "5 s" }, { value: 10, text: "10 s" },
                { value: 20, text: "20 s" }, { value: 30, text: "30 s" }]
        currentValue: dialog.seconds
        onActivated: (value) => dialog.chosen(Number(value))
    }

    actions: [
        TextButton {
            objectName: "send-delay-close"
            text: "Fechar"
            onClicked: dialog.close()
        }
    ]
}
