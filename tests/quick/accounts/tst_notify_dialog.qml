// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Accounts

Item {
    id: root
    width: 800
    height: 1000

    FakeAccounts {
        id: fakeAccounts
    }
    Fixtures {
        id: fx
    }

    Component {
        id: dialogComponent
        NotifyDialog {
            accounts: fakeAccounts
        }
    }

    TestCase {
        name: "NotifyDialog"
        when: windowShown

        function init() {
            fakeAccounts.reset(fx.threeSpaces());
        }

        function open(notify) {
            const space = fx.space("trabalho", "Trabalho", [], { notify: fx.notify(notify) });
            const dialog = createTemporaryObject(dialogComponent, root, { space: space });
            verify(dialog);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        // Rows inside a dialog are children of its content, not of the dialog object.
        function item(dialog, name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog, name);
            verify(found, name);
            return found;
        }

        function test_alwaysModeHidesTheSchedule() {
            const dialog = open({});
            compare(dialog.title, "Notificações · Trabalho");
            verify(!item(dialog, "notify-schedule").visible);
            verify(item(dialog, "segment-always").selected);
            verify(item(dialog, "notify-save").enabled);
            verify(item(dialog, "notify-primary").checked);
            verify(!item(dialog, "notify-silent").checked);
        }

        function test_dayChipsToggleDays() {
            const dialog = open({ mode: "schedule" });
            verify(item(dialog, "notify-schedule").visible);
            for (let day = 0; day < 7; ++day)
                compare(item(dialog, "notify-day-" + day).selected, day >= 1 && day <= 5, "day " + day);
            compare(item(dialog, "notify-day-0").text, "D");
            compare(item(dialog, "notify-day-6").tooltip, "sábado");
            mouseClick(item(dialog, "notify-day-6"));
            mouseClick(item(dialog, "notify-day-3"));
            compare(dialog.settings.days, [1, 2, 4, 5, 6]);
            compare(item(dialog, "notify-start").text, "08:00");
            compare(item(dialog, "notify-end").text, "18:00");
        }

        function test_removingTheLastDayBlocksSaving() {
            const dialog = open({ mode: "schedule", days: [2] });
            mouseClick(item(dialog, "notify-day-2"));
            compare(item(dialog, "notify-error").text, "Escolha pelo menos um dia.");
            verify(!item(dialog, "notify-save").enabled);
            mouseClick(item(dialog, "segment-always"));
            verify(!item(dialog, "notify-error").visible);
            verify(item(dialog, "notify-save").enabled);
            // The schedule comes back as it was left.
            mouseClick(item(dialog, "segment-schedule"));
            compare(dialog.settings.days, []);
            verify(!item(dialog, "notify-save").enabled);
        }

        function test_times_data() {
            return [
                { tag: "overnight", start: 1320, end: 420, note: true, error: "" },
                { tag: "same day", start: 480, end: 1080, note: false, error: "" },
                { tag: "equal", start: 600, end: 600, note: false, error: "O início e o fim não podem ser iguais." },
            ];
        }

        function test_times(data) {
            const dialog = open({ mode: "schedule", start: data.start, end: data.end });
            compare(item(dialog, "notify-overnight").visible, data.note);
            compare(item(dialog, "notify-overnight").text, "Vira a noite: termina no dia seguinte.");
            compare(dialog.invalid, data.error);
            compare(item(dialog, "notify-save").enabled, data.error === "");
        }

        function test_pickingATime() {
            const dialog = open({ mode: "schedule" });
            mouseClick(item(dialog, "notify-end"));
            const picker = dialog.picker;
            tryCompare(picker, "opened", true);
            compare(picker.helpText, "Avisar até");
            compare(picker.hour, 18);
            compare(picker.minute, 0);
            picker.timePicked(7, 30);
            picker.close();
            compare(dialog.settings.end, 450);
            compare(item(dialog, "notify-end").text, "07:30");
            tryCompare(picker, "visible", false);
            mouseClick(item(dialog, "notify-start"));
            tryCompare(picker, "opened", true);
            compare(picker.helpText, "Avisar a partir de");
            compare(picker.hour, 8);
            // Dismissing changes nothing.
            picker.reject();
            tryCompare(picker, "visible", false);
            compare(dialog.settings.start, 480);
        }

        function test_offDisablesTheSwitches() {
            const dialog = open({ mode: "off" });
            verify(!item(dialog, "notify-primary").enabled);
            verify(!item(dialog, "notify-silent").enabled);
            mouseClick(item(dialog, "notify-silent"));
            verify(!dialog.settings.silent);
            mouseClick(item(dialog, "segment-always"));
            verify(item(dialog, "notify-silent").enabled);
            mouseClick(item(dialog, "notify-silent"));
            verify(dialog.settings.silent);
            verify(item(dialog, "notify-silent").checked);
        }

        function test_saveSendsTheEditsAndShowsAFailure() {
            const dialog = open({});
            mouseClick(item(dialog, "segment-schedule"));
            mouseClick(item(dialog, "notify-day-0"));
            mouseClick(item(dialog, "notify-primary"));
            const save = item(dialog, "notify-save");
            mouseClick(save);
            verify(!save.enabled);
            compare(fakeAccounts.calls.length, 1);
            const call = fakeAccounts.calls[0];
            compare(call[0], "notify");
            compare(call[1], "trabalho");
            compare(call[2].mode, "schedule");
            compare(call[2].days, [0, 1, 2, 3, 4, 5]);
            compare(call[2].primaryOnly, false);
            fakeAccounts.answer(0, "Sem conexão com o servidor.");
            compare(item(dialog, "notify-error").text, "Sem conexão com o servidor.");
            verify(save.enabled);
            mouseClick(save);
            fakeAccounts.answer(1, undefined);
            tryCompare(dialog, "visible", false);
        }
    }
}
