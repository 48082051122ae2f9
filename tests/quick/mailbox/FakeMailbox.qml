// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for the mailbox holder: the properties screens read, and operations that record
// their calls (and do the obvious local change where a test relies on it).
QtObject {
    id: fake

    property bool ready: true
    property bool loading: false
    property string error: ""
    property bool sessionExpired: false
    property bool passwordExpired: false
    property var folders: [
        { name: "INBOX", role: "inbox", label: "Entrada", total: 230, unseen: 5, main: true },
        { name: "Sent", role: "sent", label: "Enviados", total: 3, unseen: 0, main: true },
        { name: "Trash", role: "trash", label: "Lixeira", total: 0, unseen: 0, main: true },
        { name: "All", role: "all", label: "Todos os e-mails", total: 240, unseen: 0, main: false },
        { name: "Clientes/2024", role: "other", label: "2024", total: 2, unseen: 2, main: false }
    ]
    property var current: folders[0]
    property bool hasMore: true
    property int page: 1
    property real total: 230
    property real loadedCount: 50
    readonly property real knownSize: Math.max(total, loadedCount)
    property int viewPage: 1
    property bool hasNextPage: true
    property var selectedUid: undefined
    property string selectedFolder: selectedUid === undefined ? "" : current.name
    property var selected: selectedUid === undefined ? ({}) : ({ uid: selectedUid, subject: "Assunto " + selectedUid })
    property bool allChecked: false
    property var checkedUids: []
    readonly property real checkedCount: allChecked ? knownSize : checkedUids.length
    readonly property bool selecting: allChecked || checkedUids.length > 0
    property string query: ""
    readonly property bool searching: query !== ""
    property var category: ({})
    property var tabs: []
    property var visibleTabs: []
    property var categoryCounts: ({})

    property var calls: []
    function record(name, args) {
        calls = calls.concat([[name].concat(args || [])]);
    }
    function count(name) {
        return calls.filter(c => c[0] === name).length;
    }

    function startMailbox() { record("start"); }
    function startRefresh() { record("refresh"); }
    function startOpenFolder(name) {
        record("openFolder", [name]);
        current = folders.find(f => f.name === name);
        query = "";
        selectedUid = undefined;
    }
    function startLoadMore() { record("loadMore"); }
    function startNextPage() { record("nextPage"); }
    function prevPage() { record("prevPage"); }
    function startSelectCategory(id) { record("selectCategory", [id]); }
    function startSearch(text) {
        record("search", [text]);
        query = text.trim();
    }
    function startClearSearch() {
        record("clearSearch");
        query = "";
    }
    function startSetTabs(enabled) { record("setTabs", [enabled]); }
    function startReloadTabs() { record("reloadTabs"); }
    function selectMessage(uid, folder) {
        record("select", [uid, folder]);
        selectedUid = uid;
    }
    function clearSelection() {
        record("clearSelection");
        selectedUid = undefined;
    }
    function checkAll() {
        record("checkAll");
        checkedUids = [];
        allChecked = true;
    }
    function setCheckedUids(uids) {
        record("setChecked", [uids]);
        checkedUids = uids;
        allChecked = false;
    }
    function close() { record("close"); }
}
