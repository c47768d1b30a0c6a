// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/diagramexport.h"
#include "app/mainwindow.h"
#include "app/safefile.h"
#include "board/worksheet.h"
#include "chess/entries.h"
#include "chess/gamemodel.h"
#include "chess/textfile.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("CommandLine", text); }

// More positions than this in a worksheet's input are refused, not slowly drawn.
constexpr qsizetype MaximumPositions = 10000;

// The options that mean a run without the window.
constexpr const char *windowlessOptions[] = {"--export", "--worksheet", "--help",    "--help-all",
                                             "-h",       "-?",          "--version", "-v"};

QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

// A message about the input or the output, on standard error.
void complain(const QString &message) { errors() << message << Qt::endl; }

int usageError(const QString &message)
{
    errors() << QCoreApplication::applicationName() << ": " << message << Qt::endl
             << tr("Try '%1 --help' for more information.").arg(QCoreApplication::applicationName())
             << Qt::endl;
    return CommandLine::UsageError;
}

// A number option's value within its range, or nullopt.
std::optional<int> numberIn(const QString &text, int lowest, int highest)
{
    bool number = false;
    const int value = text.toInt(&number);
    if (!number || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Debug lines are the window's own; a run without the window keeps its output to its messages.
void quietDebugOutput()
{
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                previous(type, context, text);
        });
}

// Where the input is named in a message: "-" is standard input.
QString inputName(const QString &input)
{
    return input == u"-" ? tr("standard input") : QDir::toNativeSeparators(input);
}

struct Run
{
    QString input;
    QString output;
    Side side = Side::White;
    bool mover = false;
    QString move = QStringLiteral("end"); // the half-move of a game that --export draws
    bool lastMove = false; // whether the move that led there is tinted
};

// What a diagram shows: an entry, and the move that led to its position in its game, if any.
struct Shown
{
    Chess::Entry entry;
    std::optional<Chess::Move> lastMove;
};

// The entry at the half-move that --move names: the position and marks after it. Complains and
// gives none when the game has no such half-move, or the input is a position and no game.
std::optional<Shown> atMove(const Run &run, const Chess::Entries::Reading &reading)
{
    const Chess::Entry &entry = *reading.entry;
    if (!entry.game) {
        // A position is a game of no moves: its start and its end are the position itself.
        if (Chess::GameModel(Chess::Pgn::Game()).plyNamed(run.move).ply)
            return Shown {entry, std::nullopt};
        complain(tr("%1 holds a position, not a game: --move %2 needs a game.")
                     .arg(inputName(run.input), run.move));
        return std::nullopt;
    }
    Chess::GameModel game(*entry.game);
    const std::optional<int> ply = game.plyNamed(run.move).ply;
    if (!ply) {
        const QString count = QString::number(game.plyCount());
        complain((game.plyCount() == 1 ? tr("%1: %2 has %3 half-move; %4 is not one of them.")
                                       : tr("%1: %2 has %3 half-moves; %4 is not one of them."))
                     .arg(inputName(run.input), reading.where, count, run.move.trimmed()));
        return std::nullopt;
    }
    game.setPly(*ply);
    Shown shown {entry, game.lastMove()};
    shown.entry.position = game.position();
    shown.entry.marks = game.marks();
    return shown;
}

int exportDiagram(const Run &run, DiagramExport::Format format, int width)
{
    // A file of that name, standard input, or else the text itself: a FEN.
    Chess::Entries::Reading reading;
    if (run.input == u"-" || QFileInfo::exists(run.input)) {
        reading = Chess::Entries::readFirst(run.input);
    } else {
        reading = Chess::Entries::readText(run.input);
        if (!reading.entry) {
            complain(
                tr("\"%1\" is neither a file nor a position: %2.").arg(run.input, reading.problem));
            return CommandLine::BadInput;
        }
    }
    if (!reading.entry) {
        const QString where =
            reading.where.isEmpty() ? QString() : reading.where + QStringLiteral(": ");
        complain(tr("%1: %2%3.").arg(inputName(run.input), where, reading.problem));
        return CommandLine::BadInput;
    }
    if (!reading.warning.isEmpty())
        complain(tr("%1: the diagram is of the game as far as it goes, but %2.")
                     .arg(inputName(run.input), reading.warning));
    const std::optional<Shown> shown = atMove(run, reading);
    if (!shown)
        return CommandLine::BadInput;
    MainWindow window;
    Diagram diagram = window.diagramOf(shown->entry, run.side, run.mover,
                                       run.lastMove ? shown->lastMove : std::nullopt);
    if (!DiagramExport::write(diagram, {run.output, format}, width)) {
        complain(tr("%1 cannot be written.").arg(QDir::toNativeSeparators(run.output)));
        return CommandLine::BadInput;
    }
    return CommandLine::Written;
}

int writeWorksheet(const Run &run, const Worksheet::Options &options, bool moverAtBottom,
                   Chess::Entries::GamePosition shown)
{
    TextFile file(run.input);
    if (!file.open() || !file.readAll()) {
        complain(tr("%1 cannot be read: %2.").arg(inputName(run.input), file.errorString()));
        return CommandLine::BadInput;
    }
    const std::optional<QList<Chess::Entries::Reading>> readings = Chess::Entries::readAll(
        file.text(), Chess::Entries::formatOf(run.input), MaximumPositions, shown);
    if (!readings) {
        QLocale numbers = QLocale::c();
        numbers.setNumberOptions(QLocale::DefaultNumberOptions);
        complain(tr("%1 holds more than %2 positions; a worksheet takes at most %2.")
                     .arg(inputName(run.input), numbers.toString(MaximumPositions)));
        return CommandLine::BadInput;
    }
    bool bad = false;
    for (const Chess::Entries::Reading &reading : *readings) {
        if (!reading.entry) {
            complain(tr("%1: %2: %3.").arg(inputName(run.input), reading.where, reading.problem));
            bad = true;
        }
    }
    if (bad)
        return CommandLine::BadInput;
    if (readings->isEmpty()) {
        complain(tr("%1 holds no position.").arg(inputName(run.input)));
        return CommandLine::BadInput;
    }

    // Each diagram is set up in the window when it is drawn; the first gives the shape of all.
    MainWindow window;
    const QRectF bounds = window.diagramOf(*readings->first().entry, Side::White, true).bounds();
    QList<Worksheet::Item> items;
    for (const Chess::Entries::Reading &reading : *readings) {
        const Chess::Entry &entry = *reading.entry;
        const Side mover = entry.position.sideToMove();
        const Side side = moverAtBottom ? mover : Side::White;
        // Where a game is shown at its end, the move that led there.
        const std::optional<Chess::Move> lastMove = run.lastMove &&
                shown == Chess::Entries::GamePosition::End && entry.game &&
                !entry.game->moves.isEmpty()
            ? std::optional<Chess::Move>(entry.game->moves.last())
            : std::nullopt;
        const auto draw = [&window, entry, side, lastMove](QPainter *painter, const QRectF &cell) {
            Diagram diagram = window.diagramOf(entry, side, true, lastMove);
            const QRectF drawn = diagram.bounds();
            diagram.render(painter, Worksheet::fitted(cell, drawn.width() / drawn.height()));
            // What the scene leaves for the event loop to do after each set-up, which no loop
            // runs here: left undone, it makes each set-up slower than the one before.
            QCoreApplication::sendPostedEvents();
        };
        items << Worksheet::Item {draw, Worksheet::captionOf(entry), mover == Side::White,
                                  Worksheet::solutionOf(entry)};
    }
    const bool written = SafeFile::write(run.output, [&](QIODevice *device) {
        return Worksheet::write(device, items, bounds.width() / bounds.height(), options);
    });
    if (!written) {
        complain(tr("%1 cannot be written.").arg(QDir::toNativeSeparators(run.output)));
        return CommandLine::BadInput;
    }
    return CommandLine::Written;
}

// The program's options, each made once and added to the parser.
struct Options
{
    QCommandLineOption exportTo {QStringLiteral("export"),
                                 tr("Write the diagram of INPUT to OUTPUT, an .svg, .pdf or .png "
                                    "file, without the window."),
                                 QStringLiteral("OUTPUT")};
    QCommandLineOption worksheet {QStringLiteral("worksheet"),
                                  tr("Write every position of INPUT as numbered diagrams on the "
                                     "pages of OUTPUT, a PDF."),
                                  QStringLiteral("OUTPUT")};
    QCommandLineOption width {
        QStringLiteral("width"),
        tr("The width of a PNG, in pixels (default %1).").arg(DiagramExport::DefaultWidth),
        QStringLiteral("N")};
    QCommandLineOption flip {QStringLiteral("flip"),
                             tr("See the board from Black's side, unless the input says.")};
    QCommandLineOption mover {QStringLiteral("mover"), tr("Show the side-to-move disc.")};
    QCommandLineOption lastMove {
        QStringLiteral("last-move"),
        tr("Tint the two squares of the move that led to a game's position shown.")};
    QCommandLineOption move {QStringLiteral("move"),
                             tr("The position of a game to draw: after M, which is start, end "
                                "(the default), 23 (after White's 23rd move), 23... (after "
                                "Black's) or ply:45 (after 45 half-moves)."),
                             QStringLiteral("M")};
    QCommandLineOption columns {QStringLiteral("columns"),
                                tr("Diagrams across a worksheet's page (default 2)."),
                                QStringLiteral("C")};
    QCommandLineOption rows {QStringLiteral("rows"),
                             tr("Diagrams down a worksheet's page (default 3)."),
                             QStringLiteral("R")};
    QCommandLineOption paper {QStringLiteral("paper"),
                              tr("A worksheet's paper: A4 (default) or Letter."),
                              QStringLiteral("A4|Letter")};
    QCommandLineOption title {QStringLiteral("title"),
                              tr("A title at the top of a worksheet's first page."),
                              QStringLiteral("TEXT")};
    QCommandLineOption moverAtBottom {
        QStringLiteral("mover-at-bottom"),
        tr("On a worksheet, see each board from the side to move, unless the input says.")};
    QCommandLineOption solutions {QStringLiteral("solutions"),
                                  tr("End a worksheet with pages of each position's solution.")};
    QCommandLineOption at {QStringLiteral("at"),
                           tr("Where a worksheet shows each game: at its start (the default), "
                              "with the marks before its first move, or at its end, with the "
                              "marks of its last move."),
                           QStringLiteral("start|end")};

    QList<QCommandLineOption> ofExport() const { return {width, flip, mover, move}; }
    QList<QCommandLineOption> ofWorksheet() const
    {
        return {columns, rows, paper, title, moverAtBottom, solutions, at};
    }
    // Those of both commands.
    QList<QCommandLineOption> ofBoth() const { return {lastMove}; }
};

void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        tr("Morvanta, an editor for chess diagrams. Without options, it opens its window, with the "
           "first game or position of FILE if given."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.exportTo);
    parser.addOption(options.worksheet);
    parser.addOptions(options.ofExport());
    parser.addOptions(options.ofWorksheet());
    parser.addOptions(options.ofBoth());
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 tr("The window: a .pgn, .fen or .epd file to show."),
                                 QStringLiteral("[FILE]"));
    parser.addPositionalArgument(
        QStringLiteral("INPUT"),
        tr("--export: a FEN, or a .pgn, .fen or .epd file, or - for standard "
           "input; its first game or position. --worksheet: a file of games "
           "or positions, or -."),
        QStringLiteral("| INPUT"));
}

// The usage error of options that do not go together, or none.
std::optional<QString> misused(const QCommandLineParser &parser, const Options &options)
{
    const bool exporting = parser.isSet(options.exportTo);
    const bool worksheet = parser.isSet(options.worksheet);
    if (exporting && worksheet)
        return tr("--export and --worksheet cannot be used together.");
    if (exporting || worksheet) {
        for (const QCommandLineOption &option :
             exporting ? options.ofWorksheet() : options.ofExport()) {
            if (parser.isSet(option))
                return tr("--%1 is not an option of --%2.")
                    .arg(option.names().first(),
                         exporting ? QStringLiteral("export") : QStringLiteral("worksheet"));
        }
        return std::nullopt;
    }
    for (const QCommandLineOption &option :
         options.ofExport() + options.ofWorksheet() + options.ofBoth()) {
        if (parser.isSet(option))
            return tr("--%1 needs --export or --worksheet.").arg(option.names().first());
    }
    if (parser.positionalArguments().size() > 1)
        return tr("Only one file can be opened.");
    return std::nullopt;
}

int runExport(const QCommandLineParser &parser, const Options &options, Run run)
{
    const std::optional<DiagramExport::Format> format = DiagramExport::formatFor(run.output);
    if (!format)
        return usageError(tr("OUTPUT must end in .svg, .pdf or .png."));
    int width = DiagramExport::DefaultWidth;
    if (parser.isSet(options.width)) {
        const std::optional<int> given = numberIn(
            parser.value(options.width), DiagramExport::MinimumWidth, DiagramExport::MaximumWidth);
        if (!given)
            return usageError(tr("--width takes a number from %1 to %2.")
                                  .arg(DiagramExport::MinimumWidth)
                                  .arg(DiagramExport::MaximumWidth));
        width = *given;
    }
    run.side = parser.isSet(options.flip) ? Side::Black : Side::White;
    run.mover = parser.isSet(options.mover);
    run.lastMove = parser.isSet(options.lastMove);
    if (parser.isSet(options.move)) {
        run.move = parser.value(options.move);
        // Whether the game has that half-move is known once it is read; the form is known now.
        if (!Chess::GameModel(Chess::Pgn::Game()).plyNamed(run.move).named)
            return usageError(tr("--move takes start, end, a move such as 23 or 23..., or "
                                 "ply:N."));
    }
    return exportDiagram(run, *format, width);
}

int runWorksheet(const QCommandLineParser &parser, const Options &options, Run run)
{
    if (QFileInfo(run.output).suffix().toLower() != u"pdf")
        return usageError(tr("OUTPUT must end in .pdf."));
    Worksheet::Options sheet;
    const std::optional<int> columns =
        numberIn(parser.value(options.columns), 1, Worksheet::MaximumColumns);
    const std::optional<int> rows = numberIn(parser.value(options.rows), 1, Worksheet::MaximumRows);
    if (parser.isSet(options.columns) && !columns)
        return usageError(
            tr("--columns takes a number from 1 to %1.").arg(Worksheet::MaximumColumns));
    if (parser.isSet(options.rows) && !rows)
        return usageError(tr("--rows takes a number from 1 to %1.").arg(Worksheet::MaximumRows));
    sheet.columns = columns.value_or(sheet.columns);
    sheet.rows = rows.value_or(sheet.rows);
    const QString paper = parser.value(options.paper).toLower();
    if (paper == u"letter")
        sheet.paper = QPageSize::Letter;
    else if (parser.isSet(options.paper) && paper != u"a4")
        return usageError(tr("--paper is A4 or Letter."));
    sheet.title = parser.value(options.title);
    sheet.solutions = parser.isSet(options.solutions);
    run.lastMove = parser.isSet(options.lastMove);
    const QString at = parser.value(options.at).toLower();
    if (parser.isSet(options.at) && at != u"start" && at != u"end")
        return usageError(tr("--at is start or end."));
    return writeWorksheet(run, sheet, parser.isSet(options.moverAtBottom),
                          at == u"end" ? Chess::Entries::GamePosition::End
                                       : Chess::Entries::GamePosition::Start);
}

} // namespace

namespace CommandLine {

bool runsWithoutWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        for (const char *option : windowlessOptions) {
            if (argument == option || argument.startsWith(QByteArray(option) + '='))
                return true;
        }
    }
    return false;
}

int run(QString *fileToOpen)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Written);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (const std::optional<QString> problem = misused(parser, options))
        return usageError(*problem);

    const bool exporting = parser.isSet(options.exportTo);
    const QStringList positional = parser.positionalArguments();
    if (!exporting && !parser.isSet(options.worksheet)) {
        if (!positional.isEmpty())
            *fileToOpen = positional.first();
        return -1;
    }
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? tr("INPUT is missing.")
                                               : tr("Only one INPUT can be given."));
    quietDebugOutput();
    const Run run {positional.first(),
                   parser.value(exporting ? options.exportTo : options.worksheet)};
    return exporting ? runExport(parser, options, run) : runWorksheet(parser, options, run);
}

} // namespace CommandLine
