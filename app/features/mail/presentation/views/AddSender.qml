// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// Adds an address or a whole domain ("@" and the domain) to a tab. The text is checked here;
// nothing is sent for a text that is neither.
TextField {
    id: field

    /** The tab map the sender goes to. */
    property var tab: ({})
    /** The checked sender text (trimmed, lower case), to add to the tab. */
    signal senderAdded(string sender)

    // An "@" and a domain with a dot, or an address with one "@" and a dot after it; no blanks.
    readonly property var senderPattern: /^(@[^\s@]+\.[^\s@]+|[^\s@]+@[^\s@]+\.[^\s@]+)$/

    function accepts(text) {
        return senderPattern.test(text.trim().toLowerCase());
    }

    function submit() {
        const sender = field.text.trim().toLowerCase();
        if (!senderPattern.test(sender)) {
            errorText = "Use um e-mail (ana@loja.com.br) ou @domínio (@loja.com.br).";
            return;
        }
        errorText = "";
        field.clear();
        field.senderAdded(sender);
    }

    objectName: "add-sender-" + (tab.id || "")
    dense: true
    placeholderText: "E-mail ou @domínio"
    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
    onAccepted: submit()
    trailing: Component {
        IconButton {
            objectName: "add-sender-ok-" + (field.tab.id || "")
            icon.name: "add"
            tooltip: "Adicionar"
            iconSize: 20
            onClicked: field.submit()
        }
    }
}
