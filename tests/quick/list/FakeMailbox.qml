// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for MailboxCubit: the properties the list pane reads and the operations it calls,
// which are recorded in `calls`. `rows` (a FakeRows) follows every change of the checks.
QtObject {
    id: fake

    property var rows: null
    property bool ready: true
    property bool loading: false
    property string error: ""
    property var folders: [
        { name: "INBOX", role: "inbox", label: "Entrada", total: 3, unseen: 1, main: true },
        { name: "Sent", role: "sent", label: "Enviados", total: 0, unseen: 0, main: true },
        { name: "Drafts", role: "drafts", label: "Rascunhos", total: 0, unseen: 0, main: true },
        { name: "Junk", role: "junk", label: "Spam", total: 0, unseen: 0, main: true },
        { name: "Trash", role: "trash", label: "Lixeira", total: 0, unseen: 0, main: true },
        { name: "Archive", role: "archive", label: "Arquivo", total: 0, unseen: 0, main: true },
        { name: "Starred", role: "flagged", label: "Com estrela", total: 0, unseen: 0, main: true },
        { name: "All", role: "all", label: "Todos os e-mails", total: 0, unseen: 0, main: false },
        { name: "Important", role: "important", label: "Importante", total: 0, unseen: 0, main: false },
        { name: "Projetos", role: "other", label: "Projetos", total: 0, unseen: 0, main: false }
    ]
    property var current: folders[0]
    property bool hasMore: false
    property int page: 1
    property real total: 0
    property real loadedCount: 0
    property int viewPage: 1
    property bool hasNextPage: false
    property var selectedUid: undefined
    property bool allChecked: false
    property var checkedUids: []
    readonly property bool selecting: allChecked || checkedUids.length > 0
    readonly property real checkedCount: allChecked ? Math.max(total, loadedCount) : checkedUids.length
    property string query: ""
    readonly property bool searching: query !== ""
    property var category: ({})
    property var tabs: []
    property var visibleTabs: []
    property var categoryCounts: ({})

    property var calls: []
    // What requestApply answers: undefined (success) or a failure's message; with `holdApply`
    // the answers wait in `pendingApply` until the test releases them.
    property var applyAnswer: undefined
    property bool holdApply: false
    property var pendingApply: []

    function folder(name) {
        for (let i = 0; i < fake.folders.length; ++i) {
            if (fake.folders[i].name === name)
                return fake.folders[i];
        }
        return null;
    }

    function _record(call) {
        fake.calls = fake.calls.concat([call]);
    }
    function _changed() {
        if (fake.rows)
            fake.rows.follow(fake);
    }

    function startLoadMore() { _record(["loadMore"]); }
    function startRefresh() { _record(["refresh"]); }
    function startNextPage() { _record(["nextPage"]); }
    function prevPage() { _record(["prevPage"]); }
    function startClearSearch() { _record(["clearSearch"]); }
    function startSelectCategory(id) { _record(["selectCategory", id]); }

    function setCheckedUids(uids) {
        _record(["setChecked", uids.slice()]);
        fake.allChecked = false;
        fake.checkedUids = uids.slice();
        _changed();
    }
    function checkAll() {
        _record(["checkAll"]);
        fake.checkedUids = [];
        fake.allChecked = true;
        _changed();
    }
    function toggleChecked(uid) {
        _record(["toggle", uid]);
        const base = fake.allChecked ? fake.rows.uids() : fake.checkedUids.slice();
        const at = base.indexOf(uid);
        if (at >= 0)
            base.splice(at, 1);
        else
            base.push(uid);
        fake.allChecked = false;
        fake.checkedUids = base;
        _changed();
    }

    function requestApply(action, to, uids) {
        _record(["apply", action, to, uids === null || uids === undefined ? null : uids.slice()]);
        const answer = fake.applyAnswer;
        return {
            then: function (owner, callback) {
                if (fake.holdApply)
                    fake.pendingApply = fake.pendingApply.concat([() => callback(answer)]);
                else
                    callback(answer);
            }
        };
    }

    // Shows these messages (see FakeRows.fill) as the loaded list.
    function show(messages) {
        fake.rows.fill(messages);
        fake.loadedCount = messages.length;
        if (fake.total < messages.length)
            fake.total = messages.length;
        fake.checkedUids = [];
        fake.allChecked = false;
        _changed();
    }
}
