// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml
import Kestrim.Root

// Opens an address in the user's browser through the application root. Made only when a link
// is followed, so the dialogs stay loadable where there is no root (screen tests).
LinkOpener {
    function open(url) {
        App.openExternal(url);
    }
}
