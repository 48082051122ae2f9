pragma Singleton
import QtQml

// `Later.call(fn, …)` is Qt.callLater(fn, …): the same queue, one call per function. Qt 6.4 declares
// Qt.callLater as a QJSValue property, so qmllint reads every direct call as a type fault.
QtObject {
    function call() {
        Qt.callLater.apply(Qt, arguments);
    }
}
