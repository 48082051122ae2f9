// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for MessageListModel: the rows of a fake mailbox with the same roles and summary.
// `fill(messages)` shows plain message objects; `follow(mailbox)` copies the checks and the
// selection from the fake holder, as the real model does on every state.
ListModel {
    id: rows

    property int checkedRows: 0
    property bool anyCheckedUnread: false
    property bool anyCheckedUnflagged: false

    function uids() {
        const out = [];
        for (let i = 0; i < rows.count; ++i)
            out.push(rows.get(i).uid);
        return out;
    }

    function fill(messages) {
        rows.clear();
        for (let i = 0; i < messages.length; ++i) {
            const m = messages[i];
            rows.append({
                uid: m.uid,
                folder: m.folder || "",
                key: "msg-" + (m.folder || "null") + "-" + m.uid,
                subject: m.subject || "",
                subjectText: m.subject ? m.subject : "(sem assunto)",
                senderText: m.sender !== undefined ? m.sender : "(sem remetente)",
                senderEmail: "",
                date: m.date || "",
                seen: !!m.seen,
                flagged: !!m.flagged,
                selected: false,
                checked: false
            });
        }
    }

    function follow(mailbox) {
        let checked = 0, unread = false, unflagged = false;
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.get(i);
            const isChecked = mailbox.allChecked || mailbox.checkedUids.indexOf(row.uid) >= 0;
            rows.setProperty(i, "checked", isChecked);
            rows.setProperty(i, "selected", mailbox.selectedUid === row.uid);
            if (isChecked) {
                ++checked;
                unread = unread || !row.seen;
                unflagged = unflagged || !row.flagged;
            }
        }
        rows.checkedRows = checked;
        rows.anyCheckedUnread = unread;
        rows.anyCheckedUnflagged = unflagged;
    }
}
