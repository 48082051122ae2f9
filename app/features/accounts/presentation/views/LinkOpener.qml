// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml

// Opens an address in the user's browser. The link dialog makes the application root's one
// (ExternalLink) when a link is first followed; a screen test hands in one that records.
QtObject {
    function open(url) {
    }
}
