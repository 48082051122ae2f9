import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: scopeComponent
        Item {
            property alias inner: inner
            property alias nested: nested
            property alias menu: menu
            Theme.seed: "#2563EB"

            Rectangle {
                id: inner
                color: Theme.primary
            }
            Item {
                id: nested
                Theme.brightness: Theme.Dark
                Menu {
                    id: menu
                    MenuItem { text: "Um" }
                }
            }
        }
    }

    KitTestCase {
        name: "Theme"

        function init() {
            failOnWarning(/.?/);
            Appearance.animationDuration = 0;
            Appearance.forcedBrightness = Theme.Light;
        }

        function cleanup() {
            Appearance.forcedBrightness = -1;
            Appearance.animationDuration = 200;
        }

        function test_subtreeSeedAndBrightness() {
            const scope = createTemporaryObject(scopeComponent, root);
            const blueLight = Appearance.kestrimTheme(Theme.Light, "#2563EB");
            const blueDark = Appearance.kestrimTheme(Theme.Dark, "#2563EB");
            compare(scope.inner.color, blueLight.primary, "the subtree takes its seed");
            compare(scope.nested.Theme.primary, blueDark.primary, "a nested scope changes the brightness and keeps the seed");
            verify(scope.nested.Theme.dark);
            compare(scope.menu.Theme.surfaceContainer, blueDark.surfaceContainer, "a popup takes the theme of where it is declared");
            compare(root.Theme.primary, Appearance.kestrimTheme(Theme.Light, "#E0A526").primary, "outside, the brand theme");
        }

        function test_applicationBrightnessReachesInheritingScopes() {
            const scope = createTemporaryObject(scopeComponent, root);
            Appearance.forcedBrightness = Theme.Dark;
            compare(scope.inner.color, Appearance.kestrimTheme(Theme.Dark, "#2563EB").primary);
            compare(root.Theme.surface, Appearance.kestrimTheme(Theme.Dark).surface);
            compare(scope.nested.Theme.dark, true);
        }

        function test_scopeEndsWhenReset() {
            const scope = createTemporaryObject(scopeComponent, root);
            scope.Theme.seed = undefined;
            compare(scope.inner.color, Appearance.kestrimTheme(Theme.Light).primary);
        }
    }
}
