import QtQuick
import QtTest

// The base of the kit's tests: any warning (an unknown icon name, a broken binding) fails the test.
TestCase {
    when: windowShown

    function init() {
        failOnWarning(/.?/);
    }
}
