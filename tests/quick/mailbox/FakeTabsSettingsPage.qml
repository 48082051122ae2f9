// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for a page the mailbox screen pushes (tab settings, contacts): keeps what it was given.
Item {
    property var scope: null
    property var nav: null
    property var services: null
}
