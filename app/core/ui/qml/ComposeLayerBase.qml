import QtQuick

// What a mailbox screen knows of the compose layer it places over itself, loaded by file so the
// compose screens are compiled only when they are wanted. The compose feature's layer overrides
// startCompose(); a screen test loads a fake one the same way.
Item {
    /** Whether the new-message keys are answered: the mailbox screen gives them only while it has the keyboard. */
    property bool shortcutsEnabled: true

    /** @brief Starts composing `draft` (a draft, or undefined for a new message). */
    function startCompose(draft) {
        return null
    }
}
