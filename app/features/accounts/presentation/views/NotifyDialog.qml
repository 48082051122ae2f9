// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// When one space may announce new mail. Edits stay in the dialog until "Salvar"; switching the
// mode keeps the days and times, so they come back when the schedule is chosen again.
Dialog {
    id: dialog

    /** The AccountsCubit (requestSetNotify). */
    property var accounts: null
    /** The space whose settings are edited (a space map with its notify map). */
    property var space: ({})

    property var settings: Object.assign({}, space && space.notify ? space.notify : {})
    property bool saving: false
    property alias picker: picker
    property string saveError: ""

    readonly property bool scheduled: settings.mode === "schedule"
    readonly property bool off: settings.mode === "off"
    readonly property var days: settings.days || []
    readonly property string invalid: Spaces.notifyInvalid(settings)
    readonly property string errorText: invalid !== "" ? invalid : saveError

    function edit(changes) {
        settings = Object.assign({}, settings, changes);
    }

    function toggleDay(day) {
        const next = days.filter(d => d !== day);
        if (next.length === days.length)
            next.push(day);
        next.sort((a, b) => a - b);
        edit({ days: next });
    }

    function pickTime(which) {
        const minutes = which === "start" ? settings.start : settings.end;
        picker.which = which;
        picker.helpText = which === "start" ? "Avisar a partir de" : "Avisar até";
        picker.hour = Math.floor(minutes / 60);
        picker.minute = minutes % 60;
        picker.open();
    }

    function save() {
        if (saving || invalid !== "")
            return;
        saving = true;
        saveError = "";
        const self = dialog;
        accounts.requestSetNotify(space.id, settings).then(self, function (message) {
            if (self.visible !== true)
                return;
            if (message === undefined || message === null) {
                self.close();
            } else {
                self.saving = false;
                self.saveError = message;
            }
        });
    }

    title: "Notificações · " + (space && space.name ? space.name : "")
    preferredWidth: 420 + 48
    bodySpacing: 12

    Label {
        text: "Avisar de e-mail novo"
        textStyle: Theme.labelLarge
    }
    SegmentedButton {
        id: modeChoice
        objectName: "notify-mode"
        width: parent.width
        showCheck: false
        model: [{ value: "always", text: "Sempre", icon: "outlined/notifications_active" },
                { value: "schedule", text: "No horário", icon: "outlined/schedule" },
                { value: "off", text: "Nunca", icon: "outlined/notifications_off" }]
        currentValue: dialog.settings.mode
        onActivated: (value) => {
            dialog.edit({ mode: value });
            modeChoice.currentValue = Qt.binding(() => dialog.settings.mode);
        }
    }

    Column {
        objectName: "notify-schedule"
        visible: dialog.scheduled
        width: parent.width
        spacing: 12

        Label {
            text: "Dias"
            textStyle: Theme.labelLarge
        }
        Flow {
            width: parent.width
            spacing: 6

            Repeater {
                model: Spaces.weekDays

                delegate: SelectableChip {
                    required property var modelData
                    objectName: "notify-day-" + modelData.day
                    text: modelData.letter
                    tooltip: modelData.name
                    Accessible.name: modelData.name
                    selected: dialog.days.indexOf(modelData.day) >= 0
                    onClicked: dialog.toggleDay(modelData.day)
                }
            }
        }
        Column {
            width: parent.width
            spacing: 6

            Row {
                spacing: 8

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Das"
                }
                OutlinedButton {
                    objectName: "notify-start"
                    text: Spaces.timeText(dialog.settings.start)
                    Accessible.name: "Início " + text
                    onClicked: dialog.pickTime("start")
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "às"
                }
                OutlinedButton {
                    objectName: "notify-end"
                    text: Spaces.timeText(dialog.settings.end)
                    Accessible.name: "Fim " + text
                    onClicked: dialog.pickTime("end")
                }
            }
            Label {
                objectName: "notify-overnight"
                visible: dialog.settings.end < dialog.settings.start
                width: parent.width
                text: "Vira a noite: termina no dia seguinte."
                textStyle: Theme.bodySmall
                wrapMode: Text.Wrap
            }
        }
        Label {
            width: parent.width
            text: "Fora do horário os e-mails chegam normalmente, só sem aviso."
            textStyle: Theme.bodySmall
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    component SwitchRow: RowLayout {
        id: switchRow

        property string title: ""
        property string subtitle: ""
        property string key: ""
        property bool checked: false
        signal toggled(bool on)

        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Label {
                Layout.fillWidth: true
                text: switchRow.title
                textStyle: Theme.bodyLarge
                color: switchRow.enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
            }
            Label {
                Layout.fillWidth: true
                visible: switchRow.subtitle !== ""
                text: switchRow.subtitle
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: switchRow.key
            checked: switchRow.checked
            Accessible.name: switchRow.title
            onToggled: {
                switchRow.toggled(checked);
                checked = Qt.binding(() => switchRow.checked);
            }
        }
    }

    SwitchRow {
        width: parent.width
        key: "notify-primary"
        title: "Só da aba Principal"
        subtitle: "Promoções, Social e Atualizações chegam sem aviso."
        enabled: !dialog.off
        checked: dialog.settings.primaryOnly === true
        onToggled: (on) => dialog.edit({ primaryOnly: on })
    }
    SwitchRow {
        width: parent.width
        key: "notify-silent"
        title: "Sem som"
        enabled: !dialog.off
        checked: dialog.settings.silent === true
        onToggled: (on) => dialog.edit({ silent: on })
    }

    Label {
        objectName: "notify-error"
        visible: dialog.errorText !== ""
        width: parent.width
        text: dialog.errorText
        color: Theme.error
        wrapMode: Text.Wrap
    }

    TimePickerDialog {
        id: picker

        property string which: "start"

        onTimePicked: (hour, minute) => dialog.edit(which === "start" ? { start: hour * 60 + minute }
                                                                       : { end: hour * 60 + minute })
    }

    actions: [
        TextButton {
            objectName: "notify-cancel"
            text: "Cancelar"
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "notify-save"
            text: "Salvar"
            enabled: !dialog.saving && dialog.invalid === ""
            onClicked: dialog.save()
        }
    ]
}
