// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml

// Account fixtures shaped as the accounts holder gives them.
QtObject {
    function notify(changes) {
        return Object.assign({ mode: "always", days: [1, 2, 3, 4, 5], start: 480, end: 1080,
                               primaryOnly: true, silent: false }, changes || {});
    }

    function space(id, name, mailboxes, extra) {
        return Object.assign({ id: id, name: name, color: "#2563EB", icon: "person", mailboxes: mailboxes || [],
                               notify: notify() }, extra || {});
    }

    function mailbox(email, primary, provider) {
        return { email: email, primary: primary === true, provider: provider || "" };
    }

    // Pessoal (the primary mailbox and a linked Gmail), Trabalho (a company mailbox), Vazio (none).
    function threeSpaces() {
        return [space("pessoal", "Pessoal", [mailbox("ana.souza@kestrim.com.br", true),
                                             mailbox("ana.souza@gmail.com", false, "gmail")]),
                space("trabalho", "Trabalho", [mailbox("ana@padaria.com.br", false)], { color: "#16a34a", icon: "work" }),
                space("vazio", "Vazio", [], { color: "#DC2626", icon: "star", notify: notify({ mode: "schedule" }) })];
    }
}
