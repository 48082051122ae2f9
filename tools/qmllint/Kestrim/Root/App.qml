pragma Singleton
import QtQml

// For qmllint only: what the screens use of the application root (KestrimMailApp, which main.cpp
// registers as Kestrim.Root's App at run time, so no module describes it). Keep it in step.
QtObject {
    readonly property var auth: null
    readonly property string screen: ""

    signal screenGenerationChanged()
    signal draftQuestion(string reason)

    function answerDraftQuestion(reason, answer) {}
    function openExternal(url) { return false; }
}
