// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// The open mailbox. A plain frame for now: the switchers, the address and sign-out.
Rectangle {
    id: page

    /** The MailScope of the open mailbox. */
    property var scope
    /** The accounts holder of the signed-in user. */
    property var accounts
    /** The shell's navigation (push/pop, openAccounts, showLinkMailbox). */
    property var nav
    /** The application root's factories and app-wide holders. */
    property var services

    objectName: "mailbox-page"
    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            MailboxSwitcherButton {
                spaces: page.accounts ? page.accounts.spaces : []
                mailbox: page.scope ? page.scope.address : ""
                compact: page.width < 840
                onMailboxChosen: email => page.accounts.selectMailbox(email)
                onManage: page.nav.openAccounts()
            }
            Item { Layout.fillWidth: true }
            TonalButton {
                objectName: "signOut"
                text: "Sair"
                icon.name: "logout"
                onClicked: page.services.auth.signOut()
            }
        }
        SpaceSwitcher {
            Layout.preferredWidth: 320
            spaces: page.accounts ? page.accounts.spaces : []
            spaceId: page.accounts ? page.accounts.spaceId : ""
            mailbox: page.accounts ? page.accounts.mailbox : ""
            onSpaceChosen: id => page.accounts.selectSpace(id)
            onMailboxChosen: email => page.accounts.selectMailbox(email)
        }
        Label {
            objectName: "mailbox-address"
            text: page.scope ? page.scope.address : ""
            textStyle: Theme.titleMedium
        }
        Item { Layout.fillHeight: true }
    }
}
