import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: iconComponent
        Icon {}
    }

    KitTestCase {
        name: "Icons"

        function test_resolvesByName_data() {
            return [
                { tag: "bare name is the filled one", name: "inbox", exists: false },
                { tag: "filled", name: "filled/star", exists: true },
                { tag: "outlined", name: "outlined/inbox", exists: true },
                { tag: "filled by bare name", name: "star", exists: true },
                { tag: "outline-named filled", name: "delete_outline", exists: true },
                { tag: "unknown", name: "no_such_icon", exists: false },
                { tag: "unknown variant", name: "sharp/star", exists: false },
                { tag: "escape attempt", name: "../fonts/Roboto-Regular", exists: false }
            ];
        }

        function test_resolvesByName(data) {
            compare(Icons.exists(data.name), data.exists);
        }

        function test_everyBundledIconDraws() {
            const names = Icons.names();
            verify(names.length > 50, "icons are bundled: " + names.length);
            for (let i = 0; i < names.length; ++i) {
                const icon = createTemporaryObject(iconComponent, root, { name: names[i], size: 18 });
                verify(icon.valid, names[i]);
                compare(icon.implicitWidth, 18);
            }
        }

        function test_unknownNameFailsLoudly() {
            ignoreWarning(/Icon: unknown icon name "nope_not_here"/);
            const icon = createTemporaryObject(iconComponent, root, { name: "nope_not_here" });
            verify(!icon.valid);
        }

        function test_followsTheThemeUnlessColoured() {
            const icon = createTemporaryObject(iconComponent, root, { name: "star" });
            compare(icon.color, icon.Theme.onSurfaceVariant);
            icon.color = "#ff0000";
            compare(icon.color, Qt.color("#ff0000"));
        }
    }
}
