// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <variant>

#include "app/diagramexport.h"
#include "app/mainwindow.h"
#include "app/safefile.h"
#include "app/worksheetexport.h"
#include "board/worksheet.h"
#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/gamefile.h"
#include "chess/gamemodel.h"
#include "chess/pgn.h"
#include "vision/picturereader.h"

namespace {

// Turns the program's arguments into a diagram or a worksheet written without the window, or into
// what the window is to open. run parses them, has misused and styleOf refuse wrong options, then
// hands a Run to runExport or runWorksheet, which check the remaining values before any input is
// read. exportDiagram and writeWorksheet then read the entries and write the output. A helper that
// gives no entry has already complained on standard error, so its caller only returns BadInput,
// while a wrong option ends in UsageError. The result -1 means that the window should open.
QString tr(const char *text) { return QCoreApplication::translate("CommandLine", text); }

// Serves twice in worksheetEntries: as the most entries a worksheet takes, and as how far an input
// is indexed when no list is given.
constexpr int MaximumPositions = WorksheetExport::MaximumEntries;

// The options that mean a run without the window.
constexpr const char *windowlessOptions[] = {"--export", "--worksheet", "--help",    "--help-all",
                                             "-h",       "-?",          "--version", "-v"};

// Made at its first use and shared by complain and usageError, so that their messages go through
// one buffer and keep their order. Each message ends with Qt::endl, which flushes it.
QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

// A message about the input or the output, on standard error.
void complain(const QString &message) { errors() << message << Qt::endl; }

// Gives the exit code back, so that a check can print its message and leave in one statement.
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
    // toInt gives 0 for text that is no number, for empty text and for a value too large for an
    // int, so only this flag tells a failure from a real 0. "12x" gives none, and so does the
    // empty value of an option that is not set.
    bool number = false;
    const int value = text.toInt(&number);
    if (!number || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Debug lines are the window's own; a run without the window keeps its output to its messages.
void quietDebugOutput()
{
    // Static for two reasons: a lambda that captures nothing, as a message handler must be, can
    // still reach it, and a second call keeps the first handler. Fetched again, it would be the
    // lambda below, which would then call itself without end.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Warnings and worse still reach the handler that was there before; debug and info
            // lines are dropped.
            if (type != QtDebugMsg && type != QtInfoMsg)
                previous(type, context, text);
        });
}

// Where the input is named in a message: "-" is standard input.
QString inputName(const QString &input)
{
    // Only for messages: the files are opened by the name as it was given.
    return input == u"-" ? tr("standard input") : QDir::toNativeSeparators(input);
}

// "the file holds 120 games", or positions, for a message about an entry it does not hold.
QString holds(const Chess::GameFile &file)
{
    // Counts the entries indexed so far, which is the file's whole count only once indexing has
    // reached the end. The callers keep to that: they ask after indexPast has failed to reach the
    // entry wanted.
    const qsizetype count = file.entries().size();
    const bool games = file.format() == Chess::Entries::Format::Pgn;
    if (count == 1)
        return games ? tr("the file holds 1 game") : tr("the file holds 1 position");
    return (games ? tr("the file holds %1 games") : tr("the file holds %1 positions")).arg(count);
}

// The entries a worksheet takes: "1-12,15" is the first twelve, then the fifteenth, each counted
// from 1 and in the order given. None when the list is not of that form.
std::optional<QList<int>> entryList(const QString &text)
{
    // "1-12,15" splits into "1-12" and "15", and gives 1 to 12, then 15: thirteen numbers. Order
    // and repeats are kept. Empty text splits into one empty item, which is refused, so a list
    // that is returned is never empty; worksheetEntries relies on that when it takes the largest
    // number.
    constexpr int largest = std::numeric_limits<int>::max();
    QList<int> numbers;
    for (const QString &item : text.split(u',')) {
        // A single number splits into one part, which is then both first and last, a range of one.
        // "5-" and "-5" leave an empty part, which numberIn refuses.
        const QStringList ends = item.trimmed().split(u'-');
        if (ends.size() > 2)
            return std::nullopt;
        // Blanks round the commas and hyphens are trimmed, so "1 - 12, 15" reads the same as
        // "1-12,15".
        const std::optional<int> first = numberIn(ends.first().trimmed(), 1, largest);
        const std::optional<int> last = numberIn(ends.last().trimmed(), 1, largest);
        if (!first || !last || *last < *first)
            return std::nullopt;
        // A range is as long as the file it is of at the most: that is checked once it is read.
        constexpr int longestRange = 1000000;
        // Tested before the loop, so that a mistyped range does not fill memory. "1-1000000"
        // differs by 999999 and passes; "1-1000001" is refused. Both ends are at least 1, so the
        // subtraction cannot overflow.
        if (*last - *first >= longestRange)
            return std::nullopt;
        for (int number = *first; number <= *last; ++number)
            numbers << number;
    }
    return numbers;
}

// What a run without the window works from. input and output stand first because run fills them by
// position; runExport sets the others from its options. A worksheet reads only the input, the
// output and the style from here, and takes the rest from its Choices.
struct Run
{
    // A file name or "-", or for --export also the text of a position itself.
    QString input;
    // A file name, whose suffix chooses what is written, or for --export "-", which is standard
    // output.
    QString output;
    int entry = 1; // the entry of the input that --export draws, counted from 1
    // Takes effect in text output only where the entry has no orientation of its own.
    Side side = Side::White;
    bool mover = false;
    // Kept as text, since which half-move it means depends on the game, which is read later.
    QString move = QStringLiteral("end"); // the half-move of a game that --export draws
    bool lastMove = false; // whether the move that led there is tinted
    DiagramStyle style {};
};

// What a diagram shows: an entry, and the move that led to its position in its game, if any.
struct Shown
{
    // A copy of the entry read, whose position and marks atMove replaces with those after the
    // half-move.
    Chess::Entry entry;
    std::optional<Chess::Move> lastMove;
};

// The entry at the half-move that --move names: the position and marks after it. Complains and
// gives none when the game has no such half-move, or the input is a position and no game.
std::optional<Shown> atMove(const Run &run, const Chess::Entries::Reading &reading)
{
    // The caller must have checked that the reading has an entry; exportDiagram does so just
    // before.
    const Chess::Entry &entry = *reading.entry;
    // Asking a game without moves lets plyNamed judge the name by the same rules as for a real
    // game. The default "end" passes, so a FEN needs no --move, while a move such as 23 is
    // refused.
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
        // Made into text so that one arg call takes all four values. That call replaces them in a
        // single pass, so a "%2" within a file name is left as it is.
        const QString count = QString::number(game.plyCount());
        complain((game.plyCount() == 1 ? tr("%1: %2 has %3 half-move; %4 is not one of them.")
                                       : tr("%1: %2 has %3 half-moves; %4 is not one of them."))
                     .arg(inputName(run.input), reading.where, count, run.move.trimmed()));
        return std::nullopt;
    }
    // Has to come before the last move, the position and the marks are asked for, as they are
    // those of the half-move the model stands at.
    game.setPly(*ply);
    Shown shown {entry, game.lastMove()};
    // Only the position and the marks change; the rest of the entry, such as the side it is seen
    // from, stays as the input gave it.
    shown.entry.position = game.position();
    shown.entry.marks = game.marks();
    return shown;
}

// The entry --game names of a file, reading the file only as far as that entry. Complains and
// gives none when the file cannot be read or does not hold it.
std::optional<Chess::Entries::Reading> entryOfFile(const Run &run)
{
    Chess::GameFile file(run.input);
    if (!file.open()) {
        complain(tr("%1: %2.").arg(inputName(run.input), file.problem()));
        return std::nullopt;
    }
    const qsizetype index = run.entry - 1;
    // Indexes count from 0 and --game from 1, so --game 1 asks for index 0. Indexing may end
    // sooner, at the end of the file or at a problem, hence the test that follows.
    file.indexPast(index);
    // Looked at before the file's problem, so that an entry already found is used whatever problem
    // the file has.
    if (index < file.entries().size()) {
        Chess::Entries::Reading reading = file.read(index);
        // Text with nothing of a game in it is no game, nor anything else.
        if (!reading.entry && reading.holdsNothing && file.entries().size() == 1) {
            complain(tr("%1: it holds no position.").arg(inputName(run.input)));
            return std::nullopt;
        }
        // May still lack an entry, with the reason in its problem: a value here means that the
        // file holds the entry, not that it could be read. exportDiagram tests for that.
        return reading;
    }
    // A problem goes before the counts, since a file that was not read to its end would be said to
    // hold too few.
    if (!file.problem().isEmpty())
        complain(tr("%1: %2.").arg(inputName(run.input), file.problem()));
    else if (file.entries().isEmpty())
        complain(tr("%1: it holds no position.").arg(inputName(run.input)));
    else
        complain(tr("%1: %2; %3 is not one of them.")
                     .arg(inputName(run.input), holds(file))
                     .arg(run.entry));
    return std::nullopt;
}

// The board --game names of a picture, read as a position. Complains and gives none when the
// picture cannot be read, has no board or not that one; says which squares to check, if any.
std::optional<Chess::Entries::Reading> entryOfPicture(const Run &run)
{
    const Vision::PictureReading picture = Vision::PictureReader::readFile(run.input);
    if (picture.boards.isEmpty()) {
        complain(tr("%1: %2.").arg(inputName(run.input), picture.problem));
        return std::nullopt;
    }
    // runExport lets no number below 1 through, so this is the only bound to test before the board
    // is taken by index.
    if (run.entry > picture.boards.size()) {
        complain(tr("%1: %2; %3 is not one of them.")
                     .arg(inputName(run.input), Vision::PictureReader::boardsHeld(picture))
                     .arg(run.entry));
        return std::nullopt;
    }
    const Vision::BoardReading &board = picture.boards.at(run.entry - 1);
    // Only a notice: the diagram is still written, and the run can still end in success.
    if (!board.unsure.isEmpty())
        complain(tr("%1: %2.").arg(inputName(run.input), Vision::PictureReader::statusOf(board)));
    // Only the entry is filled in. With no warning and no place named, exportDiagram treats it
    // like an entry of a file that was read without remark.
    Chess::Entries::Reading reading;
    reading.entry = board.entry;
    return reading;
}

// The diagram as a file of text: PGN with its marks and the side it is seen from, as Save Diagram
// As writes it; or its FEN on a line, to standard output for "-".
bool writeText(const Run &run, const Chess::Entry &entry)
{
    // "-" has no suffix, so standard output gets the FEN.
    const bool pgn = QFileInfo(run.output).suffix().toLower() == u"pgn";
    // The orientation of the entry goes before --flip. The FEN is written from the position alone,
    // so marks and orientation do not reach it.
    const QString text = pgn
        ? Chess::Pgn::write(entry.position, entry.marks, entry.orientation.value_or(run.side))
        : Chess::Fen::write(entry.position) + u'\n';
    if (run.output == u"-") {
        QTextStream out(stdout);
        out << text;
        // The text waits in the stream's buffer until it is flushed, so a failure to write it
        // shows in the status only after this.
        out.flush();
        return out.status() == QTextStream::Ok;
    }
    // write gives the number of bytes taken, or -1, so a short write counts as a failure as well.
    // The comparison is with the UTF-8 bytes, which can be more than the characters of the text.
    return SafeFile::write(run.output, [&text](QIODevice *device) {
        const QByteArray bytes = text.toUtf8();
        return device->write(bytes) == bytes.size();
    });
}

// No format means an output of text, which writeText makes; width is then not used. Steps that
// depend on what the input holds end in BadInput, since the options have been checked by now.
int exportDiagram(const Run &run, std::optional<DiagramExport::Format> format, int width)
{
    // A file of that name, standard input, or else the text itself: a FEN.
    Chess::Entries::Reading reading;
    // Comes first, because a picture is also a file that exists and the next branch would read it
    // as text. A picture's name without such a file falls through to the last branch, whose
    // message says that it is neither file nor position.
    if (Vision::PictureReader::isPictureName(run.input) && QFileInfo::exists(run.input)) {
        std::optional<Chess::Entries::Reading> read = entryOfPicture(run);
        if (!read)
            return CommandLine::BadInput;
        reading = *read;
    } else if (run.input == u"-" || QFileInfo::exists(run.input)) {
        // Standard input always comes this way, so it is read as games or positions and not as a
        // picture.
        std::optional<Chess::Entries::Reading> read = entryOfFile(run);
        if (!read)
            return CommandLine::BadInput;
        reading = *read;
    } else {
        reading = Chess::Entries::readText(run.input);
        if (!reading.entry) {
            complain(
                tr("\"%1\" is neither a file nor a position: %2.").arg(run.input, reading.problem));
            return CommandLine::BadInput;
        }
        // --game 1 is the default and fits a single position; a higher number is refused rather
        // than ignored.
        if (run.entry != 1) {
            complain(
                tr("\"%1\" is one position; %2 is not one of them.").arg(run.input).arg(run.entry));
            return CommandLine::BadInput;
        }
    }
    // Catches an entry that its file holds but that could not be read. The branch for text has
    // already returned in that case.
    if (!reading.entry) {
        // The colon goes with the place, so that a reading without one leaves no stray colon in
        // the message.
        const QString where =
            reading.where.isEmpty() ? QString() : reading.where + QStringLiteral(": ");
        complain(tr("%1: %2%3.").arg(inputName(run.input), where, reading.problem));
        return CommandLine::BadInput;
    }
    // A game read only in part is still drawn: this line is a notice and the export goes on.
    if (!reading.warning.isEmpty())
        complain(tr("%1: the diagram is of the game as far as it goes, but %2.")
                     .arg(inputName(run.input), reading.warning));
    const std::optional<Shown> shown = atMove(run, reading);
    if (!shown)
        return CommandLine::BadInput;
    // Text needs no window, so none is made for it.
    if (!format) {
        if (!writeText(run, shown->entry)) {
            complain(tr("%1 cannot be written.").arg(QDir::toNativeSeparators(run.output)));
            return CommandLine::BadInput;
        }
        return CommandLine::Written;
    }
    // Never shown: it is made because diagramOf, which builds the diagram, is a method of the
    // window. As a widget it needs the QApplication to exist already.
    MainWindow window;
    // Neither diagramOf nor the export is handed the style, so the window must have it before the
    // diagram is made.
    window.setDiagramStyle(run.style);
    // atMove finds the last move whether or not it is wanted; it is passed on only with
    // --last-move.
    Diagram diagram = window.diagramOf(shown->entry, run.side, run.mover,
                                       run.lastMove ? shown->lastMove : std::nullopt);
    if (!DiagramExport::write(diagram, {run.output, *format}, width)) {
        complain(tr("%1 cannot be written.").arg(QDir::toNativeSeparators(run.output)));
        return CommandLine::BadInput;
    }
    return CommandLine::Written;
}

// The entries of the input a worksheet takes, read: those of the list, or all of them. Complains
// and gives none when the input cannot be read, holds too many or not those asked for, or one of
// them cannot be read.
std::optional<QList<Chess::Entries::Reading>>
worksheetEntries(const Run &run, const std::optional<QList<int>> &list,
                 Chess::Entries::GamePosition shown)
{
    Chess::GameFile file(run.input);
    if (!file.open()) {
        complain(tr("%1: %2.").arg(inputName(run.input), file.problem()));
        return std::nullopt;
    }
    // Counted before any is read, so that an input of too many is refused at once.
    const int wanted = list ? *std::max_element(list->cbegin(), list->cend()) : MaximumPositions;
    // The number is used as an index from 0, so indexing goes one entry beyond it. Without a list
    // that is the one entry over the limit which shows that there are too many, without reading a
    // huge file to its end. For "1-12,15" indexing goes only as far as 15 needs.
    file.indexPast(wanted);
    // Stricter than entryOfFile: a problem met while indexing refuses the worksheet, even if the
    // entries wanted were found before it.
    if (!file.problem().isEmpty()) {
        complain(tr("%1: %2.").arg(inputName(run.input), file.problem()));
        return std::nullopt;
    }
    const qsizetype count = file.entries().size();
    // With a list, its own length counts, repeats included, so a few entries can be taken from a
    // file that holds more than the limit.
    if ((list ? list->size() : count) > MaximumPositions) {
        // The C locale leaves out group separators by default; the default options bring them
        // back, so that 1000 would read 1,000.
        QLocale numbers = QLocale::c();
        numbers.setNumberOptions(QLocale::DefaultNumberOptions);
        complain(tr("%1 holds more than %2 positions; a worksheet takes at most %2.")
                     .arg(inputName(run.input), numbers.toString(MaximumPositions)));
        return std::nullopt;
    }
    // Before the list is looked at, so that an empty input is called empty rather than short of
    // the first number asked for.
    if (count == 0) {
        complain(tr("%1 holds no position.").arg(inputName(run.input)));
        return std::nullopt;
    }
    QList<int> numbers;
    if (list) {
        numbers = *list;
    } else {
        for (int number = 1; number <= count; ++number)
            numbers << number;
    }
    QList<Chess::Entries::Reading> readings;
    // An entry that cannot be read does not end the loop, so one run names every such entry it
    // meets. A number beyond the file ends it at once.
    bool bad = false;
    for (const int number : std::as_const(numbers)) {
        if (number > count) {
            complain(tr("%1: %2; %3 is not one of them.")
                         .arg(inputName(run.input), holds(file))
                         .arg(number));
            return std::nullopt;
        }
        // The list counts from 1 and the file from 0, so 15 reads index 14. `shown` chooses the
        // start or the end of each game.
        readings << file.read(number - 1, shown);
        if (!readings.last().entry) {
            complain(
                tr("%1: %2: %3.")
                    .arg(inputName(run.input), readings.last().where, readings.last().problem));
            bad = true;
        }
    }
    if (bad)
        return std::nullopt;
    return readings;
}

// The list is none when --games is not given, which takes every entry of the input.
int writeWorksheet(const Run &run, const WorksheetExport::Choices &choices,
                   const std::optional<QList<int>> &list)
{
    const std::optional<QList<Chess::Entries::Reading>> readings =
        worksheetEntries(run, list, choices.shown);
    if (!readings)
        return CommandLine::BadInput;
    // worksheetEntries gives nothing at all if one entry could not be read, so each reading here
    // has one to take.
    QList<Chess::Entry> entries;
    for (const Chess::Entries::Reading &reading : *readings)
        entries << *reading.entry;
    // The style is the Run's, as for a diagram, and is put into a copy because the choices are
    // constant here.
    WorksheetExport::Choices styled = choices;
    styled.style = run.style;
    if (!WorksheetExport::write(run.output, entries, styled)) {
        complain(tr("%1 cannot be written.").arg(QDir::toNativeSeparators(run.output)));
        return CommandLine::BadInput;
    }
    return CommandLine::Written;
}

// The program's options, each made once and added to the parser.
struct Options
{
    // An option with a value name, the last argument here, takes a value; one without, such as
    // --flip, is a switch. The texts are translated as the members are made, so a translator must
    // be installed before an Options is made.
    QCommandLineOption exportTo {QStringLiteral("export"),
                                 tr("Write the diagram of INPUT to OUTPUT, an .svg, .pdf or .png "
                                    "file, a .pgn file, or a .fen file of its FEN, without the "
                                    "window; - writes the FEN to standard output."),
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
    // The default is the one in Run: the option itself has none, and runExport leaves Run's "end"
    // alone when --move is not set.
    QCommandLineOption move {QStringLiteral("move"),
                             tr("The position of a game to draw: after M, which is start, end "
                                "(the default), 23 (after White's 23rd move), 23... (after "
                                "Black's) or ply:45 (after 45 half-moves)."),
                             QStringLiteral("M")};
    // The default here is only text. The number in force is that of Worksheet::Options, which
    // runWorksheet keeps when the option is not set, so the two have to be changed together; the
    // same goes for the rows.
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

    // Grouped with the options of --export, but the window takes it too when a file is given;
    // misused makes that exception.
    QCommandLineOption game {
        QStringLiteral("game"),
        tr("The game or position of INPUT that --export draws, or of FILE that "
           "the window shows: N, counted from 1 (default 1)."),
        QStringLiteral("N")};
    QCommandLineOption games {QStringLiteral("games"),
                              tr("The games or positions of INPUT that a worksheet takes, in "
                                 "their order: a list such as 1-12,15 (default all)."),
                              QStringLiteral("LIST")};

    // The names come from the table itself, so a set added there appears in the help. The first is
    // named as the default, while styleOf starts from a default DiagramStyle, so the two must
    // agree.
    QCommandLineOption pieces {
        QStringLiteral("pieces"),
        tr("The diagram's pieces: %1 (default %2).")
            .arg(names(DiagramStyle::pieceSets()), DiagramStyle::pieceSets().first().name),
        QStringLiteral("NAME")};
    QCommandLineOption board {
        QStringLiteral("board"),
        tr("The diagram's board: %1 (default %2).")
            .arg(names(DiagramStyle::boardThemes()), DiagramStyle::boardThemes().first().name),
        QStringLiteral("NAME")};
    QCommandLineOption coordinates {
        QStringLiteral("coordinates"),
        tr("Where the diagram's coordinates stand: %1 (default %2).")
            .arg(DiagramStyle::coordinatesNames().join(QStringLiteral(", ")),
                 DiagramStyle::coordinatesNames().first()),
        QStringLiteral("WHERE")};
    QCommandLineOption frame {QStringLiteral("frame"), tr("Draw a frame round the board.")};

    // A template because piece sets and board themes are of different types; it needs nothing of
    // them but a `name`.
    template<typename Entry> static QString names(const QList<Entry> &table)
    {
        QStringList all;
        for (const Entry &entry : table)
            all << entry.name;
        return all.join(QStringLiteral(", "));
    }

    // setUp adds the options by these groups and misused judges by them which go together. A new
    // member has to join one of them: in none, the parser would refuse it as unknown.
    QList<QCommandLineOption> ofExport() const { return {width, flip, mover, move, game}; }
    QList<QCommandLineOption> ofWorksheet() const
    {
        return {columns, rows, paper, title, moverAtBottom, solutions, at, games};
    }
    // Those of both commands.
    QList<QCommandLineOption> ofBoth() const { return {lastMove}; }
    // Those of both commands and of the window.
    QList<QCommandLineOption> ofStyle() const { return {pieces, board, coordinates, frame}; }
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
    parser.addOptions(options.ofStyle());
    // FILE and INPUT are described only for the help, where the usage reads "[FILE] | INPUT". The
    // parser does not hold the user to them: misused and run count the arguments.
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        tr("The window: a .pgn, .fen or .epd file, or a picture of a board, to show."),
        QStringLiteral("[FILE]"));
    parser.addPositionalArgument(
        QStringLiteral("INPUT"),
        tr("--export: a FEN, or a .pgn, .fen or .epd file, or - for standard "
           "input, or a picture of boards (.png, .jpg, .bmp, .gif, .webp); its first game, "
           "position or board, or the one --game names. --worksheet: a file of games or "
           "positions, or -."),
        QStringLiteral("| INPUT"));
}

// The usage error of options that do not go together, or none.
std::optional<QString> misused(const QCommandLineParser &parser, const Options &options)
{
    const bool exporting = parser.isSet(options.exportTo);
    const bool worksheet = parser.isSet(options.worksheet);
    if (exporting && worksheet)
        return tr("--export and --worksheet cannot be used together.");
    // Only the other command's options are refused, such as --rows with --export; those of both
    // and of the style pass. The number of inputs is left to run.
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
    // Without a command only the style's options fit the window, so they are missing from this
    // sum. --game passes too, but only together with a file.
    for (const QCommandLineOption &option :
         options.ofExport() + options.ofWorksheet() + options.ofBoth()) {
        // The window shows the game of its file that --game names.
        if (parser.isSet(option) &&
            !(option.names() == options.game.names() && !parser.positionalArguments().isEmpty()))
            return tr("--%1 needs --export or --worksheet.").arg(option.names().first());
    }
    // Reached only when the window is to open; the commands have returned above.
    if (parser.positionalArguments().size() > 1)
        return tr("Only one file can be opened.");
    return std::nullopt;
}

// The style that --pieces, --board, --coordinates and --frame give, or the usage error of a name
// that is none of the names there are.
std::variant<DiagramStyle, QString> styleOf(const QCommandLineParser &parser,
                                            const Options &options)
{
    // What is not set keeps the default of DiagramStyle. The first name that is not known ends the
    // search, and its message lists the names there are.
    DiagramStyle style {};
    if (parser.isSet(options.pieces)) {
        const std::optional<int> set = DiagramStyle::pieceSetNamed(parser.value(options.pieces));
        if (!set)
            return tr("--pieces is one of %1.").arg(Options::names(DiagramStyle::pieceSets()));
        // The name becomes a number that stands for the set from here on.
        style.pieces = *set;
    }
    if (parser.isSet(options.board)) {
        const std::optional<int> theme = DiagramStyle::boardThemeNamed(parser.value(options.board));
        if (!theme)
            return tr("--board is one of %1.").arg(Options::names(DiagramStyle::boardThemes()));
        style.board = *theme;
    }
    if (parser.isSet(options.coordinates)) {
        const std::optional<DiagramStyle::Coordinates> where =
            DiagramStyle::coordinatesNamed(parser.value(options.coordinates));
        if (!where)
            return tr("--coordinates is one of %1.")
                .arg(DiagramStyle::coordinatesNames().join(QStringLiteral(", ")));
        style.coordinates = *where;
    }
    // A switch has no value to check: the frame is drawn if the option is there.
    style.frame = parser.isSet(options.frame);
    return style;
}

// The number --game gives, or none when it is no number from 1.
std::optional<int> entryNumber(const QCommandLineParser &parser, const Options &options)
{
    // Without the option there is no text to read, and numberIn would take the empty value for an
    // error.
    if (!parser.isSet(options.game))
        return 1;
    return numberIn(parser.value(options.game), 1, std::numeric_limits<int>::max());
}

int runExport(const QCommandLineParser &parser, const Options &options, Run run)
{
    // None for the outputs of text, which `text` covers; an output that is neither is refused
    // before the input is touched.
    const std::optional<DiagramExport::Format> format = DiagramExport::formatFor(run.output);
    const QString suffix = QFileInfo(run.output).suffix().toLower();
    const bool text = run.output == u"-" || suffix == u"pgn" || suffix == u"fen";
    if (!format && !text)
        return usageError(tr("OUTPUT must end in .svg, .pdf, .png, .pgn or .fen, or be -."));
    const std::optional<int> entry = entryNumber(parser, options);
    if (!entry)
        return usageError(tr("--game takes a number from 1."));
    run.entry = *entry;
    int width = DiagramExport::DefaultWidth;
    if (parser.isSet(options.width)) {
        // Out of range is an error rather than brought to the nearest limit: the message gives the
        // range.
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
        // `named` tells whether the text has a valid form, even where the game has no such
        // half-move, so an empty game will do. "23" passes here as a form; atMove refuses it
        // later, as bad input, if the game is shorter.
        run.move = parser.value(options.move);
        // Whether the game has that half-move is known once it is read; the form is known now.
        if (!Chess::GameModel(Chess::Pgn::Game()).plyNamed(run.move).named)
            return usageError(tr("--move takes start, end, a move such as 23 or 23..., or "
                                 "ply:N."));
    }
    return exportDiagram(run, format, width);
}

int runWorksheet(const QCommandLineParser &parser, const Options &options, Run run)
{
    if (QFileInfo(run.output).suffix().toLower() != u"pdf")
        return usageError(tr("OUTPUT must end in .pdf."));
    WorksheetExport::Choices choices;
    Worksheet::Options &sheet = choices.sheet;
    // An option that is not set has an empty value and also gives none. The isSet tests below tell
    // that from a wrong number, and value_or then keeps the default for it.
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
    // Case does not matter, so "LETTER" is taken. The value is empty when the option is not set,
    // and the default paper then stays.
    const QString paper = parser.value(options.paper).toLower();
    if (paper == u"letter")
        sheet.paper = QPageSize::Letter;
    else if (parser.isSet(options.paper) && paper != u"a4")
        return usageError(tr("--paper is A4 or Letter."));
    sheet.title = parser.value(options.title);
    sheet.solutions = parser.isSet(options.solutions);
    choices.lastMove = parser.isSet(options.lastMove);
    choices.moverAtBottom = parser.isSet(options.moverAtBottom);
    // Empty when not set, which the last step takes as the start; the test here is only for a
    // value that was given.
    const QString at = parser.value(options.at).toLower();
    if (parser.isSet(options.at) && at != u"start" && at != u"end")
        return usageError(tr("--at is start or end."));
    std::optional<QList<int>> list;
    // Without --games the list stays none, which means all entries and is not the same as an empty
    // list.
    if (parser.isSet(options.games)) {
        list = entryList(parser.value(options.games));
        if (!list)
            return usageError(tr("--games takes numbers from 1 and ranges, such as 1-12,15."));
    }
    choices.shown =
        at == u"end" ? Chess::Entries::GamePosition::End : Chess::Entries::GamePosition::Start;
    return writeWorksheet(run, choices, list);
}

} // namespace

namespace CommandLine {

// Looks at the raw arguments, so it needs neither a parser nor an application object. It only
// tells which kind of run is asked for: whether the options are right is for run to find.
bool runsWithoutWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // What follows "--" is positional by convention, so a file named "--export" after it does
        // not count.
        if (argument == "--")
            return false;
        for (const char *option : windowlessOptions) {
            // Matches the option alone or with its value attached: "--export" and "--export=a.svg"
            // do, "--exporting" does not.
            if (argument == option || argument.startsWith(QByteArray(option) + '='))
                return true;
        }
    }
    return false;
}

// Gives the exit code, or -1 when the window should open. `opening` is filled only in that last
// case and is left alone on an error.
int run(Opening *opening)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    // parse only reports an error, where process would print it and end the program itself. In
    // return, the help and the version have to be handled by hand below.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // showHelp ends the program and does not return, as showVersion does not either. Both come
    // before the other checks, so --help works beside options that do not go together.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Written);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (const std::optional<QString> problem = misused(parser, options))
        return usageError(*problem);

    // Before the commands and the window part, since all of them take a style.
    const std::variant<DiagramStyle, QString> style = styleOf(parser, options);
    if (const auto *problem = std::get_if<QString>(&style))
        return usageError(*problem);

    const bool exporting = parser.isSet(options.exportTo);
    const QStringList positional = parser.positionalArguments();
    if (!exporting && !parser.isSet(options.worksheet)) {
        // Only the window needs the number here; for --export, runExport reads it.
        const std::optional<int> entry = entryNumber(parser, options);
        if (!entry)
            return usageError(tr("--game takes a number from 1."));
        if (!positional.isEmpty())
            *opening = {positional.first(), *entry, {}};
        // After the assignment above, which replaces the whole Opening and would clear a style set
        // earlier. It is set without a file too, so the style options work on an empty start.
        opening->style = std::get<DiagramStyle>(style);
        return -1;
    }
    // Both commands take exactly one input; misused has checked the number only for the window.
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? tr("INPUT is missing.")
                                               : tr("Only one INPUT can be given."));
    // Only once it is certain that no window will open, so that the window's debug lines are left
    // alone.
    quietDebugOutput();
    // Filled by position: the input, then the output, which is the value of the command's own
    // option. The other members keep their defaults until the command sets them.
    Run run {positional.first(), parser.value(exporting ? options.exportTo : options.worksheet)};
    run.style = std::get<DiagramStyle>(style);
    return exporting ? runExport(parser, options, run) : runWorksheet(parser, options, run);
}

} // namespace CommandLine
