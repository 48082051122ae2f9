// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui
import Kestrim.Accounts

// Links another mailbox to the account. While the address is typed it guesses the provider and
// proposes a space; the user's own picks win. Closes once linked (the accounts holder has then
// opened the new mailbox); a refusal stays under the form with the fields kept.
Dialog {
    id: dialog

    /** The AccountsCubit: spaces, spaceId, requestLinkMailbox(email, password, spaceId, provider). */
    property var accounts: null
    /** The space to propose first; empty for the open space. */
    property string spaceId: ""
    /** Opens addresses in the browser; when none is handed in, the application root's. */
    property LinkOpener links: null
    property LinkOpener rootLinks: null

    function openLink(url) {
        if (!links && !rootLinks)
            rootLinks = Qt.createComponent("ExternalLink.qml").createObject(dialog);
        const opener = links ? links : rootLinks;
        if (opener)
            opener.open(url);
    }

    property bool busy: false
    property string provider: ""
    property bool providerTouched: false
    property string space: ""
    property bool spaceTouched: false
    property string error: ""

    readonly property var spaces: accounts ? accounts.spaces : []
    readonly property bool gmail: provider === "gmail"

    function suggest() {
        const next = Spaces.suggestLink(emailField.text, spaces, {
            provider: provider, providerTouched: providerTouched, space: space, spaceTouched: spaceTouched
        });
        provider = next.provider;
        space = next.space;
    }

    function submit() {
        if (busy)
            return;
        const email = emailField.text;
        const password = passwordField.text;
        const missing = Spaces.linkMissingText(email, password, space);
        if (missing !== "") {
            error = missing;
            return;
        }
        busy = true;
        error = "";
        const self = dialog;
        accounts.requestLinkMailbox(email, Spaces.cleanAppPassword(password, provider), space, provider)
            .then(self, function (message) {
                if (self.visible !== true)
                    return;
                if (message === undefined || message === null) {
                    self.close();
                } else {
                    self.busy = false;
                    self.error = message;
                }
            });
    }

    // The starting space is taken once: later changes of the open space do not move the choice.
    Component.onCompleted: space = spaceId !== "" ? spaceId : (accounts ? accounts.spaceId : "")

    title: "Adicionar caixa"
    preferredWidth: 380
    bodySpacing: 12

    SegmentedButton {
        id: providerChoice
        objectName: "link-provider"
        width: parent.width
        showCheck: false
        model: [{ value: "", text: "Kestrim Mail", icon: "outlined/mail" },
                { value: "gmail", text: "Gmail", icon: "alternate_email" }]
        currentValue: dialog.provider
        onActivated: (value) => {
            dialog.provider = value;
            dialog.providerTouched = true;
            providerChoice.currentValue = Qt.binding(() => dialog.provider);
        }
    }

    GmailHelp {
        objectName: "gmail-help"
        visible: dialog.gmail
        width: parent.width
        onOpenRequested: dialog.openLink(Spaces.appPasswordsUrl)
    }
    Label {
        objectName: "link-hint"
        visible: !dialog.gmail
        width: parent.width
        text: Spaces.linkHint
        textStyle: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    TextField {
        id: emailField
        objectName: "link-email"
        width: parent.width
        label: "E-mail da caixa"
        focus: true
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onTextChanged: dialog.suggest()
        onAccepted: passwordField.forceActiveFocus()
    }
    TextField {
        id: passwordField
        objectName: "link-password"
        width: parent.width
        label: dialog.gmail ? "Senha de app do Google" : "Senha da caixa"
        password: true
        revealTooltip: "Mostrar senha"
        concealTooltip: "Ocultar senha"
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onAccepted: dialog.submit()
    }

    DropDown {
        id: spaceChoice
        objectName: "link-space"
        width: parent.width
        label: "Espaço"
        textRole: "name"
        iconRole: "iconName"
        iconColorRole: "iconColor"
        model: dialog.spaces.map(s => ({ id: s.id, name: s.name, iconName: Spaces.spaceIcon(s.icon),
                                         iconColor: Spaces.spaceColor(s) }))
        currentIndex: dialog.spaces.findIndex(s => s.id === dialog.space)
        onActivated: (index) => {
            dialog.space = dialog.spaces[index].id;
            dialog.spaceTouched = true;
            spaceChoice.currentIndex = Qt.binding(() => dialog.spaces.findIndex(s => s.id === dialog.space));
        }
    }

    Label {
        objectName: "link-error"
        visible: dialog.error !== ""
        width: parent.width
        text: dialog.error
        color: Theme.error
        wrapMode: Text.Wrap
    }

    actions: [
        TextButton {
            objectName: "link-cancel"
            text: "Cancelar"
            enabled: !dialog.busy
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "link-submit"
            text: "Adicionar"
            busy: dialog.busy
            enabled: !dialog.busy
            onClicked: dialog.submit()
        }
    ]
}
