// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml

// Stands in for the TabsSettingsCubit: records every request and answers only when the test says so.
QtObject {
    id: fake

    property bool loading: true
    property bool hasConfig: false
    property string error: ""
    property var tabs: []
    property var rules: []
    property var calls: []
    property var pending: []
    property bool closed: false

    function builtin(id, name, icon, hidden) {
        return { id: id, name: name, icon: icon, color: "", hidden: hidden === true, builtin: true };
    }

    function custom(id, name, icon, color) {
        return { id: id, name: name, icon: icon, color: color || "", hidden: false, builtin: false };
    }

    /** A loaded configuration: the four built-in tabs and "Clientes" with one sender. */
    function load(extraTabs, rules) {
        fake.tabs = [builtin("primary", "Principal", "inbox"), builtin("promotions", "Promoções", "local_offer"),
                     builtin("social", "Social", "people"), builtin("updates", "Atualizações", "info", true)]
                    .concat(extraTabs !== undefined ? extraTabs : [custom("t1", "Clientes", "work", "#2563EB")]);
        fake.rules = rules !== undefined ? rules : [{ sender: "@cliente.com.br", category: "t1" }];
        fake.loading = false;
        fake.hasConfig = true;
        fake.error = "";
    }

    function reset() {
        fake.loading = true;
        fake.hasConfig = false;
        fake.error = "";
        fake.tabs = [];
        fake.rules = [];
        fake.calls = [];
        fake.pending = [];
        fake.closed = false;
    }

    function rulesOf(tabId) {
        return fake.rules.filter(r => r.category === tabId);
    }

    function request(name, args) {
        fake.calls.push([name].concat(args));
        const waiting = [];
        const call = { done: message => waiting.forEach(fn => fn(message)) };
        fake.pending.push(call);
        return { then: function (owner, fn) { waiting.push(fn); } };
    }

    function answer(index, message) {
        fake.pending[index].done(message);
    }

    function requestLoad() { return request("load", []); }
    function requestSaveTab(tab) { return request("saveTab", [tab]); }
    function requestDeleteTab(tab) { return request("deleteTab", [tab.id]); }
    function requestSetHidden(tab, hidden) { return request("setHidden", [tab.id, hidden]); }
    function requestAddSender(sender, tab) { return request("addSender", [sender, tab.id]); }
    function requestRemoveSender(sender) { return request("removeSender", [sender]); }
    function close() { fake.closed = true; }
}
