// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for the application root the mailbox screen is given: the three view preferences,
// the sign-in holder, the compose host and shell-actions factories, the messages asked for from outside.
QtObject {
    id: services

    property var calls: []
    function record(name, args) {
        calls = calls.concat([[name].concat(args || [])]);
    }

    property QtObject menu: QtObject {
        property bool value: true
        function toggle() { value = !value; }
    }
    property QtObject readingPane: QtObject {
        property bool value: false
        function toggle() { value = !value; }
    }
    property QtObject inboxTabs: QtObject {
        property bool value: true
        function set(v) { value = v; }
    }
    // Signing out goes through the root, which asks first about unsent drafts.
    function signOut() { services.record("signOut"); }
    property QtObject auth: QtObject {
        function signOut() { services.record("auth.signOut"); }
        function endSession() { services.record("endSession"); }
    }
    property QtObject composeHost: QtObject {
        function close() { services.record("closeComposeHost"); }
    }
    property QtObject shellActions: QtObject {
        signal action(string kind)
    }
    // New messages asked for from outside the window, as the root keeps them until taken.
    property var composeRequests: []
    signal composeRequested()
    function askCompose(draft) {
        composeRequests = composeRequests.concat([draft]);
        composeRequested();
    }
    function takeComposeRequests() {
        const taken = composeRequests;
        composeRequests = [];
        return taken;
    }
    function createComposeHost(owner) { return composeHost; }
    function createShellActions(owner) { return shellActions; }
}
