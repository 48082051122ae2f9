// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml

// Stands in for the AccountsCubit: records every request and answers only when the test says so.
QtObject {
    id: fake

    property string email: "ana.souza@kestrim.com.br"
    property bool hasAccount: true
    property string spaceId: "pessoal"
    property var spaces: []
    property var calls: []
    property var pending: []

    function reset(spaces) {
        fake.spaces = spaces;
        fake.calls = [];
        fake.pending = [];
        fake.hasAccount = true;
        fake.spaceId = spaces.length > 0 ? spaces[0].id : "";
    }

    function request(name, args) {
        fake.calls.push([name].concat(args));
        const waiting = [];
        const call = { done: message => waiting.forEach(fn => fn(message)) };
        fake.pending.push(call);
        return { then: function (owner, fn) { waiting.push(fn); } };
    }

    /** Answers the request made `index`-th: undefined for success, else the failure's text. */
    function answer(index, message) {
        fake.pending[index].done(message);
    }

    function lastCall() {
        return fake.calls.length > 0 ? fake.calls[fake.calls.length - 1] : null;
    }

    function requestLinkMailbox(email, password, spaceId, provider) {
        return request("link", [email, password, spaceId, provider]);
    }
    function requestUpdateMailboxPassword(email, password) {
        return request("password", [email, password]);
    }
    function requestMoveMailbox(email, spaceId) {
        return request("move", [email, spaceId]);
    }
    function requestUnlinkMailbox(email) {
        return request("unlink", [email]);
    }
    function requestCreateSpace(name, color, icon) {
        return request("createSpace", [name, color, icon]);
    }
    function requestUpdateSpace(id, name, color, icon) {
        return request("updateSpace", [id, name, color, icon]);
    }
    function requestDeleteSpace(id) {
        return request("deleteSpace", [id]);
    }
    function requestSetNotify(spaceId, settings) {
        return request("notify", [spaceId, settings]);
    }
}
