// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// The strip that offers checking every message of the list once the visible ones are all checked,
// and unchecking everything in the all mode. It takes no room otherwise.
Rectangle {
    id: strip

    property var mailbox: null
    // The list's rows (`count`, `checkedRows`): the view page when paged, else every loaded message.
    property var model: null
    property bool paged: false

    readonly property int visibleCount: model ? model.count : 0
    readonly property real size: mailbox ? Math.max(mailbox.total, mailbox.loadedCount) : 0
    readonly property bool allMode: mailbox ? mailbox.allChecked : false
    readonly property bool offering: !allMode && visibleCount > 0 && model.checkedRows === visibleCount
                                     && mailbox.checkedCount < size
    readonly property bool shown: allMode || offering
    readonly property string scopeText: {
        if (!mailbox)
            return "";
        if (mailbox.query !== "")
            return "desta busca";
        if (mailbox.category && mailbox.category.name !== undefined)
            return "de " + mailbox.category.name;
        return "de " + (mailbox.current && mailbox.current.label !== undefined ? mailbox.current.label : "esta pasta");
    }
    readonly property string text: {
        if (allMode)
            return "Todas as " + Format.formatCount(size) + " mensagens " + scopeText + " estão marcadas.";
        if (offering)
            return "As " + visibleCount + (paged ? " mensagens desta página estão marcadas."
                                                 : " mensagens carregadas estão marcadas.");
        return "";
    }
    readonly property string buttonText: allMode ? "Desmarcar tudo"
                                                 : "Marcar todas as " + Format.formatCount(size) + " " + scopeText

    visible: shown
    implicitHeight: shown ? Math.max(40, row.implicitHeight + 8) : 0
    color: Qt.rgba(Theme.secondaryContainer.r, Theme.secondaryContainer.g, Theme.secondaryContainer.b, 0.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 16)
        spacing: 4

        Label {
            objectName: "select-all-text"
            Layout.fillWidth: true
            text: strip.text
            textStyle: Theme.bodySmall
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        TextButton {
            objectName: strip.allMode ? "uncheck-all" : "check-all-list"
            text: strip.buttonText
            Accessible.name: text
            onClicked: {
                if (strip.allMode)
                    strip.mailbox.setCheckedUids([]);
                else
                    strip.mailbox.checkAll();
            }
        }
    }
}
