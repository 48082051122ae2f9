// SPDX-License-Identifier: GPL-3.0-or-later
// Address parsing, reply and forward drafts, and HTML bodies as plain text.
#include "features/compose/domain/usecases/body_text.h"
#include "features/compose/domain/usecases/parse_address.h"
#include "features/compose/domain/usecases/prepare_draft.h"

#include "address_text.h"

#include <QTest>

// Checks how a stored mail becomes an editable draft: splitting typed addresses, choosing reply
// recipients, prefixing subjects, quoting or forwarding the body, turning HTML into plain text,
// and deciding whether a draft holds anything. Most tests pair a table of rows with a slot that
// fetches one row, builds its input and compares the result. The reply and forward tests mostly
// start from one sample message and overwrite just the fields under test, so rows share no state.
// Registering the compose mode as a metatype lets it be a table column like the strings and flags.
Q_DECLARE_METATYPE(ComposeMode)

namespace {

// Baseline mail, built afresh on each call so a test can change its copy freely. Reply-to, copies,
// HTML and attachments are not set here; a test that needs them adds them itself.
Message received()
{
    Message m;
    m.uid = 42;
    m.folder = QStringLiteral("INBOX");
    m.subject = QStringLiteral("Relatório");
    m.from = addrs(QStringLiteral("Ana Souza:ana@kestrim.com.br"));
    m.to = addrs(QStringLiteral("Bruno:bruno@kestrim.com.br|carla@kestrim.com.br"));
    // Day and month are both single digits and differ, so the expected 07/03/2024 proves day-first
    // order as well as zero padding.
    m.date = QDateTime(QDate(2024, 3, 7), QTime(14, 30));
    // CRLF line ends and a trailing blank line are deliberate input: a forward must turn them into
    // LF yet keep the blank line.
    m.text = QStringLiteral("Oi,\r\n\r\nsegue o relatório.\r\n\r\n");
    return m;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which it calls first to
// fill the table for the slot of the same name. Renaming one of a pair without the other leaves
// the test without its rows.
class TestComposeDrafts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Values are streamed in the order of the columns, so a new column needs a value at the same
    // place in each row. For rejected input the name and email cells are fillers that the test
    // does not compare.
    void parseAddress_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("name and address") << "Ana Souza <ana@kestrim.com.br>" << true << "Ana Souza"
                                          << "ana@kestrim.com.br";
        // A comma is fine inside a quoted display name, and the quotes are removed from the
        // result. The same character in the address itself is refused further down.
        QTest::newRow("quoted name") << " \"Souza, Ana\"  <ana@kestrim.com.br> " << true << "Souza, Ana"
                                     << "ana@kestrim.com.br";
        // Surrounding spaces go but capitals stay, so code that compares parsed addresses has to
        // ignore case itself.
        QTest::newRow("bare address, case kept") << "  Ana@Kestrim.COM.br " << true << ""
                                                 << "Ana@Kestrim.COM.br";
        QTest::newRow("brackets only") << "<ana@kestrim.com.br>" << true << ""
                                       << "ana@kestrim.com.br";
        QTest::newRow("spaces inside brackets") << "Ana < ana@kestrim.com.br >" << true << "Ana"
                                                << "ana@kestrim.com.br";
        QTest::newRow("no at sign") << "ana.kestrim.com.br" << false << ""
                                    << "";
        QTest::newRow("two at signs") << "ana@@kestrim.com.br" << false << ""
                                      << "";
        QTest::newRow("at sign in domain") << "ana@kestrim@com.br" << false << ""
                                           << "";
        // The part after the at sign needs a dot, and the next row adds that something must follow
        // that dot.
        QTest::newRow("no dot after at") << "ana@kestrim" << false << ""
                                         << "";
        QTest::newRow("nothing after the dot") << "ana@kestrim." << false << ""
                                               << "";
        QTest::newRow("comma inside") << "ana@kes,trim.com" << false << ""
                                      << "";
        QTest::newRow("semicolon inside") << "ana@kestrim.com;br" << false << ""
                                          << "";
        QTest::newRow("space inside") << "ana souza@kestrim.com.br" << false << ""
                                      << "";
        // U+00A0 looks like a space but is a different character, so a check for the plain space
        // alone would let this row through.
        QTest::newRow("non-breaking space inside") << QStringLiteral("ana\u00A0souza@kestrim.com.br") << false << ""
                                                   << "";
        QTest::newRow("invalid between brackets") << "Ana <ana@kestrim>" << false << ""
                                                  << "";
        // A display name does not make up for a missing address.
        QTest::newRow("empty brackets") << "Ana <>" << false << ""
                                        << "";
        QTest::newRow("unclosed bracket") << "Ana <ana@kestrim.com.br" << false << ""
                                          << "";
        QTest::newRow("empty") << "   " << false << ""
                               << "";
    }
    void parseAddress()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, email);
        // The leading colons are required: inside the class the plain name finds this slot, which
        // takes no arguments, and hides the free function.
        const std::optional<Address> parsed = ::parseAddress(input);
        // This comparison must come first. QCOMPARE leaves the slot on failure, so the dereference
        // below is reached only when an address exists.
        QCOMPARE(parsed.has_value(), valid);
        // The extra parentheses keep the comma in the braces from being read by the macro as
        // another argument.
        if (valid)
            QCOMPARE(*parsed, (Address{name, email}));
    }

    // Address lists use a short notation, with entries split by a bar and an optional name before
    // a colon. An empty string means no addresses, and the own column holds a single plain
    // address.
    void replyRecipients_data()
    {
        QTest::addColumn<ComposeMode>("mode");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("replyTo");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("expectedTo");
        QTest::addColumn<QString>("expectedCc");
        const ComposeMode reply = ComposeMode::reply;
        const ComposeMode all = ComposeMode::replyAll;
        // A plain reply ignores the other recipients: neither the second To address nor the copy
        // appears in the result.
        QTest::newRow("to the sender") << reply << "Ana:ana@x.com"
                                       << ""
                                       << "me@x.com|bia@x.com"
                                       << "caio@x.com"
                                       << "me@x.com"
                                       << "Ana:ana@x.com"
                                       << "";
        QTest::newRow("reply-to wins over the sender") << reply << "Ana:ana@x.com"
                                                       << "Lista:lista@x.com"
                                                       << "me@x.com"
                                                       << ""
                                                       << "me@x.com"
                                                       << "Lista:lista@x.com"
                                                       << "";
        // Sender and own address differ only in case and still match. The reply then goes to the
        // original To list minus the own address, which turns three entries into two.
        QTest::newRow("own message goes to its recipients") << reply << "Eu:ME@x.com"
                                                            << ""
                                                            << "Bia:bia@x.com|caio@x.com|me@x.com"
                                                            << ""
                                                            << "me@X.com"
                                                            << "Bia:bia@x.com|caio@x.com"
                                                            << "";
        // Removing the own address leaves nothing, and the draft keeps an empty To instead of
        // putting the user back in.
        QTest::newRow("own message to oneself only") << reply << "me@x.com"
                                                     << ""
                                                     << "me@x.com"
                                                     << ""
                                                     << "me@x.com"
                                                     << ""
                                                     << "";
        // An entry with a name but no address cannot be written to, so the original To list is
        // used just as for an own message.
        QTest::newRow("sender without address") << reply << "Sem endereço:"
                                                << ""
                                                << "bia@x.com"
                                                << ""
                                                << "me@x.com"
                                                << "bia@x.com"
                                                << "";
        // Duplicates are found without regard to case. Three spellings of one address shrink to
        // the first, including its name and its capitals.
        QTest::newRow("first occurrence keeps its name and case") << reply << "ana@x.com"
                                                                  << "Ana:ANA@x.com|ana@x.com|Outra:Ana@X.com"
                                                                  << ""
                                                                  << ""
                                                                  << ""
                                                                  << "Ana:ANA@x.com"
                                                                  << "";
        // The original To and Cc lists are walked in order, seven entries in all. The own address
        // goes twice, the sender once because it is already in To, and two repeats of the first
        // kept address go too, leaving two copies.
        QTest::newRow("reply all: copies without own, sender or doubles")
            << all << "Ana:ana@x.com"
            << ""
            << "me@x.com|Bia:bia@x.com|BIA@x.com"
            << "bia@x.com|Ana:ANA@x.com|caio@x.com|ME@x.com"
            << "me@x.com"
            << "Ana:ana@x.com"
            << "Bia:bia@x.com|caio@x.com";
        // For an own message the original lists keep their roles: To stays To and Cc stays Cc,
        // less the own address.
        QTest::newRow("reply all to own message") << all << "me@x.com"
                                                  << ""
                                                  << "bia@x.com|caio@x.com"
                                                  << "dora@x.com|me@x.com"
                                                  << "me@x.com"
                                                  << "bia@x.com|caio@x.com"
                                                  << "dora@x.com";
        // With no own address known nothing can be filtered out, so the original recipient stays
        // as a copy.
        QTest::newRow("reply all without an own address") << all << "ana@x.com"
                                                          << ""
                                                          << "me@x.com"
                                                          << ""
                                                          << ""
                                                          << "ana@x.com"
                                                          << "me@x.com";
    }
    void replyRecipients()
    {
        QFETCH(ComposeMode, mode);
        QFETCH(QString, from);
        QFETCH(QString, replyTo);
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, own);
        QFETCH(QString, expectedTo);
        QFETCH(QString, expectedCc);
        Message m = received();
        m.from = addrs(from);
        m.replyTo = addrs(replyTo);
        m.to = addrs(to);
        m.cc = addrs(cc);
        const Draft draft = prepareDraft(mode, m, own);
        // Comparing the joined text checks order, names and capitals together, not just which
        // addresses are present.
        QCOMPARE(joined(draft.to), expectedTo);
        QCOMPARE(joined(draft.cc), expectedCc);
        QVERIFY(draft.bcc.isEmpty());
        QCOMPARE(draft.mode, mode);
        // The draft must point back to the mail it answers; folder and uid come from the sample
        // message. The outer parentheses shield the comma from the macro.
        QVERIFY((draft.ref == MessageRef{QStringLiteral("INBOX"), 42}));
        // Preparing a reply carries over no files and leaves the sender unset.
        QVERIFY(draft.attachments.isEmpty() && draft.forwardedAttachments.isEmpty() && !draft.from);
    }

    // Subjects are trimmed first, then get a prefix unless a known one for that mode is already
    // there. An existing prefix is kept exactly as written.
    void subjectPrefix_data()
    {
        QTest::addColumn<ComposeMode>("mode");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("expected");
        const ComposeMode reply = ComposeMode::reply;
        const ComposeMode forward = ComposeMode::forward;
        QTest::newRow("reply") << reply << "  Orçamento  "
                               << "Re: Orçamento";
        QTest::newRow("already answered") << reply << " Re: Orçamento"
                                          << "Re: Orçamento";
        QTest::newRow("answer prefix in capitals kept") << reply << "RE: Orçamento"
                                                        << "RE: Orçamento";
        // The colon is part of the prefix; testing for the two letters alone would leave this
        // subject unmarked.
        QTest::newRow("word beginning with re") << reply << "Reunião"
                                                << "Re: Reunião";
        // Only the international form counts as an answer, so this subject ends up with two
        // prefixes.
        QTest::newRow("Portuguese answer prefix is not known") << reply << "RES: Orçamento"
                                                               << "Re: RES: Orçamento";
        // Each mode looks for its own prefixes only. A forward prefix does not stop a reply
        // prefix, and a later row shows the reverse.
        QTest::newRow("reply to a forward") << reply << "Enc: Orçamento"
                                            << "Re: Enc: Orçamento";
        // A blank subject gives the bare prefix with no space after it.
        QTest::newRow("empty reply") << reply << "  "
                                     << "Re:";
        QTest::newRow("forward") << forward << "Orçamento"
                                 << "Enc: Orçamento";
        // Three prefixes mark a forward, enc, fwd and fw, in any case; this row and the next two
        // cover one each.
        QTest::newRow("forwarded before") << forward << "enc: Orçamento"
                                          << "enc: Orçamento";
        QTest::newRow("fwd kept") << forward << "Fwd: Orçamento"
                                  << "Fwd: Orçamento";
        QTest::newRow("fw in any case kept") << forward << "FW: Orçamento"
                                             << "FW: Orçamento";
        QTest::newRow("forward of an answer") << forward << "Re: Orçamento"
                                              << "Enc: Re: Orçamento";
        QTest::newRow("empty forward") << forward << ""
                                       << "Enc:";
    }
    void subjectPrefix()
    {
        QFETCH(ComposeMode, mode);
        QFETCH(QString, subject);
        QFETCH(QString, expected);
        Message m = received();
        m.subject = subject;
        QCOMPARE(prepareDraft(mode, m, QStringLiteral("me@x.com")).subject, expected);
    }

    // Each expected text starts with two line breaks, which leave room above the quote for the
    // answer.
    void quotedText_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The body splits into a greeting, an empty line, a sentence, a line of two spaces and an
        // empty end. The last two are dropped, and the inner empty line becomes a mark with no
        // space after it.
        QTest::newRow("dated, empty line quoted as a bare mark")
            << true << "Ana Souza:ana@x.com"
            << "Oi,\r\n\r\nsegue.\r\n  \r\n"
            << ""
            << "\n\nEm 07/03/2024 14:30, Ana Souza <ana@x.com> escreveu:\n> Oi,\n>\n> segue.";
        // Without a date the whole leading date phrase goes, and without a name the address stands
        // alone with no angle brackets.
        QTest::newRow("undated, sender without name") << false << "ana@x.com"
                                                      << "Oi"
                                                      << ""
                                                      << "\n\nana@x.com escreveu:\n> Oi";
        QTest::newRow("no sender") << false << ""
                                   << "Oi"
                                   << ""
                                   << "\n\nalguém escreveu:\n> Oi";
        // A text part of white space counts as missing, so the quote is made from the HTML. The
        // contents of style and script go along with their tags.
        QTest::newRow("HTML only, script never quoted")
            << true << "ana@x.com"
            << " \r\n "
            << "<style>p{}</style><p>Primeiro</p><p>Segundo</p><script>alert('x')</script>"
            << "\n\nEm 07/03/2024 14:30, ana@x.com escreveu:\n> Primeiro\n> Segundo";
        // Only a truly empty line gets the bare mark. Three spaces inside the body are kept after
        // the mark and its own space.
        QTest::newRow("lines of spaces are not empty") << false << "ana@x.com"
                                                       << "a\n   \nb"
                                                       << ""
                                                       << "\n\nana@x.com escreveu:\n> a\n>    \n> b";
    }
    void quotedText()
    {
        QFETCH(bool, dated);
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        Message m = received();
        if (!dated)
            m.date.reset();
        m.from = addrs(from);
        m.text = text;
        m.html = html;
        // Both reply modes must quote alike. The own address is left empty because it has no
        // bearing on the text.
        QCOMPARE(prepareDraft(ComposeMode::reply, m, QString()).text, expected);
        QCOMPARE(prepareDraft(ComposeMode::replyAll, m, QString()).text, expected);
    }

    void forward()
    {
        Message m = received();
        m.cc = addrs(QStringLiteral("Dora:dora@x.com"));
        // The three entries differ in type, size and flag, one with no type at all, yet all must
        // be forwarded in this order.
        m.attachments = {Attachment{0, QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), 10, false, {}},
                         Attachment{1, QStringLiteral("logo.png"), QStringLiteral("image/png"), 20, true, {}},
                         Attachment{2, QStringLiteral("b.xlsx"), QString(), 30, false, {}}};
        const Draft draft = prepareDraft(ComposeMode::forward, m, QStringLiteral("bruno@kestrim.com.br"));
        // Unlike a reply, a forward adds no quote marks and keeps the trailing blank line; only
        // CRLF becomes LF. Recipients are joined by a comma and a space, and one without a name
        // shows just the address.
        QCOMPARE(draft.text,
                 QStringLiteral("\n\n---------- Mensagem encaminhada ----------\n"
                                "De: Ana Souza <ana@kestrim.com.br>\n"
                                "Data: 07/03/2024 14:30\n"
                                "Assunto: Relatório\n"
                                "Para: Bruno <bruno@kestrim.com.br>, carla@kestrim.com.br\n"
                                "Cc: Dora <dora@x.com>\n"
                                "\n"
                                "Oi,\n\nsegue o relatório.\n\n"));
        // Forwarded files travel as names only, apart from the draft's own attachments, which stay
        // empty.
        QCOMPARE(draft.forwardedAttachments, (QStringList{"a.pdf", "logo.png", "b.xlsx"}));
        QVERIFY(draft.attachments.isEmpty());
        QVERIFY(draft.recipients().isEmpty());
        QVERIFY(!draft.from);
        QVERIFY((draft.ref == MessageRef{QStringLiteral("INBOX"), 42}));
        QCOMPARE(draft.mode, ComposeMode::forward);
        // The forwarded text alone makes the draft non-empty; the attachment names would not, as
        // the last test shows.
        QVERIFY(!draft.isEmpty());

        // Only the separator and the subject are always there.
        Message bare;
        // With no text part set, the body comes from the HTML, and the line break made by the
        // closing tag is trimmed from the end.
        bare.html = QStringLiteral("<div>Corpo</div>");
        QCOMPARE(prepareDraft(ComposeMode::forward, bare, QString()).text,
                 QStringLiteral("\n\n---------- Mensagem encaminhada ----------\nAssunto: \n\nCorpo"));
    }

    // A full message and an own address are passed on purpose: in this mode none of it may leak
    // into the draft.
    void newMessageIsTheEmptyDraft()
    {
        QCOMPARE(prepareDraft(ComposeMode::newMessage, received(), QStringLiteral("me@x.com")), Draft::empty());
    }

    void htmlToText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Opening and closing tags may differ in case, and the script spans lines and holds markup
        // in a string. Everything between the tags must go, not just the tags.
        QTest::newRow("style and script with content, any case")
            << "<STYLE type=\"text/css\">p { color: red }</style>Olá<script>\nvar a = '<p>x</p>';\n</SCRIPT> mundo"
            << "Olá mundo";
        QTest::newRow("line breaks") << "a<br>b<BR/>c<br />d<br\n>e"
                                     << "a\nb\nc\nd\ne";
        // Closing a block ends the line, but nested closings such as a list item and its list give
        // one break here, not a blank line.
        QTest::newRow("block ends")
            << "<div>um</div><H2>dois</H2><ul><li>três</li></ul><table><tr><td>q</td></tr></table>"
               "<blockquote>c</blockquote>fim"
            << "um\ndois\ntrês\nq\nc\nfim";
        QTest::newRow("tag over several lines") << "<a\nhref=\"x\">link</a>"
                                                << "link";
        QTest::newRow("entities") << "a&nbsp;b &lt;tag&gt; &quot;x&quot; &#39;y&apos;"
                                  << "a b <tag> \"x\" 'y'";
        // One decoding pass turns the escaped ampersand into a plain one and stops. Replacing
        // ampersands first and the other entities afterwards would decode twice and yield real
        // angle brackets.
        QTest::newRow("escaped twice is decoded once") << "&amp;lt;b&amp;gt; &amp;amp;"
                                                       << "&lt;b&gt; &amp;";
        // Tags have to be removed before entities are decoded; the other way round this text would
        // turn into tags and vanish.
        QTest::newRow("escaped markup stays text") << "&lt;p&gt;texto&lt;/p&gt;"
                                                   << "<p>texto</p>";
        // Decoding covers a short fixed set. The numeric apostrophe in an earlier row is in it,
        // other numeric entities are not.
        QTest::newRow("other entities untouched") << "&eacute; &#233; &copy;"
                                                  << "&eacute; &#233; &copy;";
        // Spaces at line ends are cut, non-breaking ones included, while the indent of the second
        // paragraph stays. Several breaks in a row shrink to a single blank line, and those at the
        // very end disappear.
        QTest::newRow("line ends trimmed, blank runs collapsed") << "<p>um &nbsp; </p>\r\n\r\n\r\n<p>  dois</p>\n\n"
                                                                 << "um\n\n  dois";
        // An empty pair of brackets is no tag, and an opening bracket with no closing one after it
        // is plain text.
        QTest::newRow("stray angle brackets") << "1 <> 2 < 3"
                                              << "1 <> 2 < 3";
        // Removal starts at the first opening bracket and ends at the first closing one, so the
        // letter b is lost with the tag. The spaces on both sides remain, hence two in the result.
        QTest::newRow("a tag runs to the first closing bracket") << "a < b <i> c"
                                                                 << "a  c";
        // An entity needs its semicolon, so the unfinished one stays as it is. The last group is a
        // literal ampersand followed by a real entity.
        QTest::newRow("ampersands that are no entity") << "A&B && &amp &&lt;"
                                                       << "A&B && &amp &<";
        // Four breaks with only spaces, a tab or a non-breaking space between them shrink to one
        // blank line, so blank lines have to be judged after their spaces are dropped.
        QTest::newRow("blank lines of spaces count as blank") << "um<br> \t <br>&nbsp;<br><br>dois<br><br>tr\u00eas"
                                                              << "um\n\ndois\n\ntr\u00eas";
        QTest::newRow("only markup") << "<html><head><title></title></head><body></body></html>"
                                     << "";
    }
    void htmlToText()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(::htmlToText(html), expected);
    }

    void bodyAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Any visible text makes the HTML irrelevant. Leading spaces and the final line break
        // survive, so callers that want trimmed text must trim it themselves.
        QTest::newRow("text wins, CRLF made LF, not trimmed") << "  Oi\r\nTchau\r\n"
                                                              << "<p>html</p>"
                                                              << "  Oi\nTchau\n";
        QTest::newRow("blank text falls back to HTML") << " \r\n\t"
                                                       << "<p>html</p>"
                                                       << "html";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void bodyAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        Message m;
        m.text = text;
        m.html = html;
        QCOMPARE(::bodyAsText(m), expected);
    }

    // A draft counts as empty when it has no recipient, no attachment, and only white space in
    // subject and body.
    void draftIsEmpty_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("attachmentBytes"); // -1: none
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << -1 << true;
        QTest::newRow("only white space") << ""
                                          << "  "
                                          << "\n\t " << -1 << true;
        QTest::newRow("a recipient and a blank subject") << "a@x.com"
                                                         << " "
                                                         << "" << -1 << false;
        QTest::newRow("a subject") << ""
                                   << "x"
                                   << "" << -1 << false;
        QTest::newRow("a body") << ""
                                << ""
                                << " x " << -1 << false;
        // Zero differs from the -1 marker: a file is attached but has no bytes. Its presence
        // counts, not its size.
        QTest::newRow("an empty file") << ""
                                       << ""
                                       << "" << 0 << false;
    }
    void draftIsEmpty()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(int, attachmentBytes);
        QFETCH(bool, empty);
        Draft draft;
        draft.to = addrs(to);
        draft.subject = subject;
        draft.text = text;
        // A size of zero still adds an entry to the list, with empty content, which is what the
        // last row relies on.
        if (attachmentBytes >= 0)
            draft.attachments = {
                {QStringLiteral("a.txt"), QStringLiteral("text/plain"), QByteArray(attachmentBytes, 'x')}};
        // Sender, original and forwarded names are nothing the user would lose.
        draft.from = QStringLiteral("me@x.com");
        // Sender and forwarded name are set for every row, so the rows that expect an empty draft
        // also prove that these fields do not count.
        draft.forwardedAttachments = {QStringLiteral("a.pdf")};
        QCOMPARE(draft.isEmpty(), empty);
    }
};

// Runs the tests with a core application and no GUI, so no display is needed. The moc include that
// follows is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestComposeDrafts)
#include "tst_compose_drafts.moc"
