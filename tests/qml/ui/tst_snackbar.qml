import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: hostComponent
        SnackBarHost {
            anchors.fill: parent
        }
    }

    KitTestCase {
        name: "SnackBarHost"

        function test_queueShowsOneAfterAnother() {
            const host = createTemporaryObject(hostComponent, root);
            host.show("Primeira");
            host.show("Segunda");
            host.show("Terceira");
            compare(host.currentText, "Primeira");
            compare(host.pendingCount, 2);
            verify(host.timing, "a timed snack bar has its timer running");

            host.expire();
            compare(host.currentText, "Segunda");
            host.dismiss();
            compare(host.currentText, "Terceira");
            compare(host.pendingCount, 0);
            host.expire();
            compare(host.current, null);
            verify(!findChild(host, "snackBar").visible);
        }

        function test_persistentStaysUntilActedOn() {
            const host = createTemporaryObject(hostComponent, root);
            let undone = 0;
            host.show("Sem conexão com o servidor.", { persistent: true, action: "Tentar de novo", onAction: () => undone += 1 });
            host.show("Depois");
            verify(!host.timing, "a persistent snack bar has no timer");
            host.expire();
            host.expire();
            compare(host.currentText, "Sem conexão com o servidor.", "time does not close a persistent one");

            waitForRendering(host); // the bar lays out its buttons once shown
            const action = findChild(host, "snackBarAction");
            verify(action && action.visible);
            mouseClick(action);
            compare(undone, 1);
            compare(host.currentText, "Depois");
        }

        function test_persistentClosesWithItsButton() {
            const host = createTemporaryObject(hostComponent, root);
            host.show("Falha ao enviar.", { persistent: true });
            waitForRendering(host);
            const close = findChild(host, "snackBarClose");
            verify(close && close.visible);
            mouseClick(close);
            compare(host.current, null);
        }

        function test_hideCurrentAndShow() {
            const host = createTemporaryObject(hostComponent, root);
            host.show("Antiga", { persistent: true });
            host.show("Na fila");
            host.hideCurrentAndShow("Nova");
            compare(host.currentText, "Nova", "replaces the one on screen at once");
            compare(host.pendingCount, 1, "the queue is kept");
            host.expire();
            compare(host.currentText, "Na fila");
        }

        function test_sameTextTwiceShowsTwice() {
            const host = createTemporaryObject(hostComponent, root);
            host.show("Mensagem arquivada");
            host.show("Mensagem arquivada");
            host.expire();
            compare(host.currentText, "Mensagem arquivada");
            host.expire();
            compare(host.current, null);
        }
    }
}
