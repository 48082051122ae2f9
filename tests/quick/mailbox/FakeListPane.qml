// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import QtQuick.Templates as T

// Stands in for the list pane: a plain list of the rows ("msg-..." as in the real one) with the
// same properties and signals.
Rectangle {
    id: pane

    property var mailbox: null
    property var model: null
    property bool paged: false
    property var scope: null
    property var nav: null
    property var snackHost: null
    property Item banner: null

    signal openMessage(var uid, string folder)
    signal openTabSettings()
    signal tabsOff()

    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: bannerSlot
            Layout.fillWidth: true
            implicitHeight: pane.banner ? pane.banner.implicitHeight : 0
            Component.onCompleted: {
                if (pane.banner) {
                    pane.banner.parent = bannerSlot;
                    pane.banner.width = Qt.binding(() => bannerSlot.width);
                }
            }
        }
        ListView {
            id: list
            objectName: "message-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pane.model
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: "Mensagens"
            T.ScrollBar.vertical: ScrollBar {}
            onAtYEndChanged: {
                if (atYEnd && !pane.paged && pane.mailbox && pane.mailbox.hasMore && count > 0)
                    pane.mailbox.startLoadMore();
            }

            delegate: T.ItemDelegate {
                required property var model
                required property int index
                objectName: model.key
                width: ListView.view.width
                height: 56
                hoverEnabled: true
                Accessible.role: Accessible.ListItem
                Accessible.name: model.senderText + ", " + model.subjectText
                onClicked: pane.openMessage(model.uid, model.folderName)

                background: Rectangle {
                    color: model.selected ? Theme.secondaryContainer : "transparent"
                }
                contentItem: Column {
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    Label {
                        width: parent.width - 32
                        text: model.senderText
                        textStyle: Theme.bodyMedium
                        font.weight: model.seen ? Font.Normal : Font.Bold
                        elide: Text.ElideRight
                    }
                    Label {
                        width: parent.width - 32
                        text: model.subjectText
                        textStyle: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }
        }
        RowLayout {
            visible: pane.paged && pane.mailbox !== null
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 8
            IconButton {
                icon.name: "chevron_left"
                tooltip: "Mais recentes"
                enabled: pane.mailbox && pane.mailbox.viewPage > 1
                onClicked: pane.mailbox.prevPage()
            }
            IconButton {
                icon.name: "chevron_right"
                tooltip: "Mais antigas"
                enabled: pane.mailbox && pane.mailbox.hasNextPage
                onClicked: pane.mailbox.startNextPage()
            }
        }
    }
}
