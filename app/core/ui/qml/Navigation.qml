import QtQml

// What screens use to move around the signed-in window. The shell gives the real one, which
// overrides these functions over its page stack; a screen's test gives a fake the same way.
QtObject {
    /** Pushes a page (a Component or a URL) and returns it; `scopeKey` ties it to the open mailbox's scope. */
    function push(page, properties, scopeKey) {
        return null
    }
    /** Takes `page` (and whatever lies above it) off, or the top page when none is named. */
    function pop(page) {
    }
    /** Opens "Contas e espaços". */
    function openAccounts() {
        return null
    }
    /** Opens the dialog that links a mailbox, into the space `spaceId` when one is named. */
    function showLinkMailbox(spaceId) {
        return null
    }
    /** The number of pages on the stack. */
    readonly property int depth: 0
}
