// SPDX-License-Identifier: GPL-3.0-or-later
// The rule singletons answer from QML with the holders' map shapes.
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Accounts
import Kestrim.Mail

TestCase {
    name: "Rules"

    function test_format() {
        compare(Format.formatCount(1234567), "1.234.567")
        compare(Format.formatLongDate(new Date(2024, 2, 7, 14, 30)), "07/03/2024 14:30")
        compare(Format.formatShortDate(new Date(2023, 2, 7, 9, 5)), "07/03/2023")
        compare(Format.formatShortDate(null), "")
        compare(Format.formatLongDate(undefined), "")
    }

    function test_spaces() {
        const space = { id: "trabalho", name: "Trabalho", color: "#1E88E5", icon: "work", mailboxes: [],
                        notify: { mode: "schedule", days: [1, 2, 3, 4, 5], start: 480, end: 1080,
                                  primaryOnly: true, silent: false } }
        verify(Qt.colorEqual(Spaces.spaceColor(space), "#1e88e5"))
        verify(Qt.colorEqual(Spaces.colorFromHex("nada"), "#e0a526"))
        compare(Spaces.spaceIcon(space.icon), "work_outline")
        compare(Spaces.daysText([0, 6]), "Fins de semana")
        compare(Spaces.notifySummary(space.notify), "Seg a sex, 08:00–18:00 · só Principal")
        compare(Spaces.notifyInvalid({ mode: "schedule", days: [] }), "Escolha pelo menos um dia.")
        compare(Spaces.timeText(65), "01:05")
        compare(Spaces.weekDays[6].name, "sábado")
        const pessoal = { id: "pessoal", name: "Pessoal" }
        const next = Spaces.suggestLink("ana@gmail.com", [pessoal, space],
                                        { provider: "", providerTouched: false, space: "trabalho", spaceTouched: false })
        compare(next.provider, "gmail")
        compare(next.space, "pessoal")
        compare(Spaces.cleanAppPassword("abcd efgh", "gmail"), "abcdefgh")
        compare(Spaces.linkMissingText("ana", "x", "pessoal"), "Informe o e-mail, a senha e o espaço.")
        compare(Spaces.linkMissingText("ana@gmail.com", "x", "pessoal"), "")
    }

    function test_mailRules() {
        const inbox = { name: "INBOX", role: "inbox", label: "Entrada", total: 3, unseen: 1, main: true }
        const trash = { name: "Lixeira", role: "trash", label: "Lixeira", total: 0, unseen: 0, main: true }
        const sent = { name: "Enviados", role: "sent", label: "Enviados", total: 0, unseen: 0, main: true }
        const tab = { id: "promotions", name: "Promoções", icon: "local_offer", color: "", hidden: false, builtin: true }

        compare(MailRules.tabIcon("nada"), "outlined/label")
        compare(MailRules.categoryIcon(tab), "outlined/local_offer")
        verify(Qt.colorEqual(MailRules.tabColor(tab, "#123456"), "#123456"))
        verify(Qt.colorEqual(MailRules.tabColor({ color: "#00ff00" }, "#123456"), "#00ff00"))

        compare(MailRules.removeActionsFor(inbox).map(a => a.id), ["archive", "trash", "spam"])
        const inTrash = MailRules.removeActionsFor(trash)[1]
        compare(inTrash.tooltip, "Excluir para sempre")
        verify(inTrash.confirm)
        verify(MailRules.confirmsDelete("trash", trash))
        compare(MailRules.action("flag").icon, "star_outline")
        compare(MailRules.action("nada"), ({}))
        compare(MailRules.toggleActions(true, false).map(a => a.id), ["read", "unflag"])
        compare(MailRules.moveTargets([inbox, trash, sent], inbox).map(f => f.name), ["Lixeira"])

        compare(MailRules.doneText("move", 2, { label: "Arquivo" }), "2 mensagens movidas para Arquivo")
        compare(MailRules.doneText("read", 1), "Mensagem marcada como lida")
        compare(MailRules.deleteForeverTitle(3), "Excluir 3 mensagens para sempre?")
        compare(MailRules.deleteForeverText, "Na Lixeira, excluir apaga de vez. Não dá para desfazer.")
        compare(MailRules.pageRangeText(2, 50, 120, 100), "51–100 de 120")
        compare(MailRules.resultsText(37), "37 resultados")
        compare(MailRules.badgeText(1000), "999+")
        verify(Qt.colorEqual(MailRules.badgeTextColor("#1E88E5"), "white"))
    }
}
