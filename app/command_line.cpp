// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>

namespace {

// Turns the arguments into one CommandLine, which holds either values to run with or a text to
// print and an exit action. parseCommandLine lets Qt split the line, then answers in a fixed
// order: help, version, parse errors, option values, and last the positional links. The first
// problem found ends the work through refused(), so later ones are not reported.
const QStringList kThemes = {QStringLiteral("light"), QStringLiteral("dark")};
const QStringList kRenderers = {QStringLiteral("auto"), QStringLiteral("software"), QStringLiteral("gpu")};

// Written by hand: QCommandLineParser's own help has English headings.
QString helpText()
{
    // Nothing ties this text to parseCommandLine: an option or accepted value added there has to
    // be added here by hand.
    return QStringLiteral("Uso: kestrim-mail [opções] [mailto:endereço]\n"
                          "\n"
                          "Kestrim Mail, o cliente de e-mail da Kestrim.\n"
                          "Se o Kestrim Mail já estiver aberto, a janela aberta é trazida à frente\n"
                          "e recebe o link mailto:, em vez de abrir uma segunda cópia.\n"
                          "\n"
                          "Opções:\n"
                          "  -h, --help                    Mostra esta ajuda e sai.\n"
                          "  -v, --version                 Mostra a versão e sai.\n"
                          "  --service URL                 Endereço do serviço (https, ou http para este computador).\n"
                          "  --theme light|dark            Força o tema claro ou escuro.\n"
                          "  --renderer auto|software|gpu  Como a janela é desenhada (padrão: auto).\n"
                          "  --compose                     Abre uma nova mensagem.\n"
                          "\n"
                          "Argumentos:\n"
                          "  mailto:endereço               Abre uma nova mensagem para o endereço do link.\n");
}

// Starts from a fresh CommandLine, so values already read from a refused line do not reach the
// caller.
CommandLine refused(const QString &why)
{
    CommandLine line;
    line.action = CommandLine::Action::Refused;
    line.text = why + QStringLiteral("\nUse \"kestrim-mail --help\" para ver as opções.");
    return line;
}

} // namespace

QString versionText()
{
    // KESTRIM_VERSION must expand to a string literal, since QStringLiteral builds its data at
    // compile time.
    return QStringLiteral("Kestrim Mail %1").arg(QStringLiteral(KESTRIM_VERSION));
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Makes `-compose` mean `--compose`; by default Qt would read it as a bundle of one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    // The third argument, a value name, is what makes an option take a value. Without one, as for
    // `--compose`, it is a plain flag.
    const QCommandLineOption service(QStringLiteral("service"), QString(), QStringLiteral("URL"));
    const QCommandLineOption theme(QStringLiteral("theme"), QString(), QStringLiteral("tema"));
    const QCommandLineOption renderer(QStringLiteral("renderer"), QString(), QStringLiteral("modo"));
    const QCommandLineOption compose(QStringLiteral("compose"), QString());
    parser.addOptions({help, version, service, theme, renderer, compose});

    // The parser expects the program's name first.
    const bool parsed = parser.parse(QStringList{QStringLiteral("kestrim-mail")} + arguments);
    CommandLine line;
    // Checked before `parsed`, because the parser still records the options it knows when another
    // one fails. With both help and version given, help wins.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = versionText() + QLatin1Char('\n');
        return line;
    }
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // As the user typed it, dashes included.
            QString shown = unknown.first();
            for (const QString &argument : arguments) {
                // Cuts off an attached value, so `--colour=red` is compared and shown as
                // `--colour`. The parser reports the bare name, hence the dashes are skipped in
                // the comparison.
                const QString written = argument.section(QLatin1Char('='), 0, 0);
                if (written.startsWith(QLatin1Char('-'))
                    && QStringView(written).mid(written.startsWith(QLatin1String("--")) ? 2 : 1) == shown) {
                    shown = written;
                    break;
                }
            }
            return refused(QStringLiteral("Opção desconhecida: %1").arg(shown));
        }
        // The parser's only other complaint is an option given last without its value.
        return refused(
            QStringLiteral("Falta o valor da opção %1.").arg(arguments.isEmpty() ? QString() : arguments.last()));
    }

    if (parser.isSet(service))
        line.service = parser.value(service);
    // For a repeated option, value() gives the last one: `--theme light --theme dark` yields dark,
    // and only that value is checked.
    if (parser.isSet(theme)) {
        const QString value = parser.value(theme);
        if (!kThemes.contains(value))
            return refused(QStringLiteral("--theme aceita light ou dark, não \"%1\".").arg(value));
        line.theme = value;
    }
    if (parser.isSet(renderer)) {
        // Without the option, the renderer keeps the "auto" it has by default in CommandLine.
        line.renderer = parser.value(renderer);
        if (!kRenderers.contains(line.renderer))
            return refused(QStringLiteral("--renderer aceita auto, software ou gpu, não \"%1\".").arg(line.renderer));
    }
    line.compose = parser.isSet(compose);
    for (const QString &argument : parser.positionalArguments()) {
        // Only the scheme is tested, in either case; the rest of the link is passed on as typed.
        if (!argument.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            return refused(
                QStringLiteral("Argumento não reconhecido: %1 (só links mailto: são aceitos).").arg(argument));
        line.mailto.append(argument);
    }
    return line;
}
