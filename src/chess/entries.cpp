// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/entries.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "chess/epd.h"
#include "chess/fen.h"
#include "chess/gamefile.h"
#include "chess/pgn.h"

namespace {

using namespace Chess;
using Chess::Entries::Format;
using Chess::Entries::GamePosition;
using Chess::Entries::Reading;

// Turns text in FEN, EPD or PGN into readings, each with an entry or the problem that prevented
// one. For many entries, readAll() settles on one format, splits the text into a part for each
// game or line, and passes each part to fromGame() or fromLine(). readText() takes its text as a
// single entry and tries the notations in turn, while readFirst() has a GameFile find and read a
// file's first entry.
QString tr(const char *text) { return QCoreApplication::translate("Entries", text); }

// The fields of a position in EPD, the first four of a FEN.
constexpr qsizetype epdFields = 4;

// Without a game, the last value tells text that holds no game at all from a game that could not
// be read; readFirst() treats the two differently.
Reading fromGame(const Pgn::Reading &reading, GamePosition shown = GamePosition::End)
{
    if (!reading.game)
        return {std::nullopt, reading.problem, Reading::Notation::Pgn, {}, {}, !reading.holdsGame};
    const Pgn::Game &game = *reading.game;
    const bool start = shown == GamePosition::Start;
    // The marks have to match the position: the opening's with the start, the final ones with the
    // end.
    Entry entry {start ? game.start : game.position, start ? game.opening.marks : game.finalMarks(),
                 game.orientation, game, std::nullopt};
    return {entry, {}, Reading::Notation::Pgn, {}, reading.warning};
}

Reading fromLine(QStringView line)
{
    const Fen::Reading fen = Fen::read(line);
    if (fen.position)
        return {Entry {*fen.position, {}, {}, {}, {}}, {}, Reading::Notation::Fen, {}, {}};
    const Epd::Reading epd = Epd::read(line);
    if (!epd.line) {
        // The problem of the reading the line is nearest to.
        // EPD's operations start where a FEN has its counters.
        const QList<QStringView> words = line.split(u' ', Qt::SkipEmptyParts);
        // A number as the fifth word is a FEN's counter, as in "w - - 0 1" after the placement,
        // and the FEN's problem is reported. Another word there, as in "w - - bm Qg7;", makes it
        // EPD's. Lines of four words or fewer count as FEN.
        bool counter = false;
        if (words.size() > epdFields)
            (void)words.at(epdFields).toUInt(&counter);
        const bool operations = words.size() > epdFields && !counter;
        return {std::nullopt,
                operations ? epd.problem : fen.problem,
                operations ? Reading::Notation::Epd : Reading::Notation::Fen,
                {},
                {}};
    }
    return {Entry {epd.line->position, {}, {}, std::nullopt, epd.line},
            {},
            Reading::Notation::Epd,
            {},
            {}};
}

bool holdsEntry(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#');
}

bool isBlank(QStringView text)
{
    // isSpace() does not cover the byte order mark, so text with nothing else in it would
    // otherwise pass for a game.
    for (const QChar c : text) {
        if (!c.isSpace() && c != QChar::ByteOrderMark)
            return false;
    }
    return true;
}

Format detected(QStringView text, Format format)
{
    if (format != Format::Detect)
        return format;
    return Pgn::looksLikePgn(text) ? Format::Pgn : Format::Lines;
}

// The parts of the text that hold an entry each, with where they are.
struct Part
{
    QStringView text;
    QString where;
};

// At most `limit` parts and one more.
QList<Part> split(QStringView text, Format format, qsizetype limit)
{
    QList<Part> parts;
    if (format == Format::Pgn) {
        qsizetype at = 0;
        // One part past the limit is enough for readAll() to see that there are too many, and the
        // rest of a long text is not searched.
        while (parts.size() <= limit) {
            const QStringView rest = text.mid(at);
            if (isBlank(rest))
                break;
            qsizetype end = Pgn::firstGameEnd(rest);
            // No end found means that the last game runs to the end of the text.
            if (end < 0)
                end = rest.size();
            parts << Part {rest.left(end), tr("game %1").arg(parts.size() + 1)};
            at += end;
        }
        return parts;
    }
    qsizetype number = 0;
    for (const QStringView line : text.tokenize(u'\n')) {
        // Skipped lines count too, so that the number is the line's place in the text.
        ++number;
        if (!holdsEntry(line))
            continue;
        if (parts.size() > limit)
            break;
        parts << Part {line, tr("line %1").arg(number)};
    }
    return parts;
}

} // namespace

namespace Chess::Entries {

Format formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"pgn")
        return Format::Pgn;
    if (suffix == u"fen" || suffix == u"epd")
        return Format::Lines;
    // Any other suffix leaves the choice to detected(), which looks at the text itself.
    return Format::Detect;
}

Reading readText(QStringView text)
{
    const Fen::Reading fen = Fen::read(text);
    if (fen.position)
        return {Entry {*fen.position, {}, {}, {}, {}}, {}, Reading::Notation::Fen, {}, {}};
    const QStringView trimmed = text.trimmed();
    if (!trimmed.contains(u'\n') && !trimmed.contains(u'\r')) {
        // A placement with operations after it is EPD, and its problem is EPD's; other text
        // keeps a FEN's problem.
        constexpr qsizetype ranks = 8;
        // Seven slashes in the first word mark a placement of eight ranks. Without them, a single
        // line of PGN, whose fifth word may be no number either, goes on to the PGN check below.
        const Reading line = fromLine(trimmed);
        if (line.entry ||
            (line.notation == Reading::Notation::Epd &&
             trimmed.left(trimmed.indexOf(u' ')).count(u'/') == ranks - 1))
            return line;
    }
    if (Pgn::looksLikePgn(text))
        return fromGame(Pgn::read(text));
    return {std::nullopt, fen.problem, Reading::Notation::Fen, {}, {}};
}

// No value means more than `limit` entries, while an empty list means none. A part that cannot be
// read stays in the list with its problem.
std::optional<QList<Reading>> readAll(QStringView text, Format format, qsizetype limit,
                                      GamePosition shown)
{
    format = detected(text, format);
    const QList<Part> parts = split(text, format, limit);
    if (parts.size() > limit)
        return std::nullopt;
    QList<Reading> readings;
    for (const Part &part : parts) {
        Reading reading =
            format == Format::Pgn ? fromGame(Pgn::read(part.text), shown) : fromLine(part.text);
        reading.where = part.where;
        readings << reading;
    }
    return readings;
}

Reading readEntry(QStringView text, Format format, GamePosition shown)
{
    return format == Format::Pgn ? fromGame(Pgn::read(text), shown) : fromLine(text);
}

Reading readFirst(const QString &fileName)
{
    GameFile file(fileName);
    if (!file.open())
        return {std::nullopt, file.problem(), Reading::Notation::Fen, {}, {}};
    file.indexPast(0);
    const Reading first = file.entries().isEmpty() ? Reading() : file.read(0);
    // An entry, or a problem with something that is there, is the answer. An empty file or a
    // reading that holds nothing gets the message below, where the file's own problem comes first.
    if (first.entry || (!first.problem.isEmpty() && !first.holdsNothing))
        return first;
    const QString problem = file.problem().isEmpty() ? tr("it holds no position") : file.problem();
    return {std::nullopt, problem, Reading::Notation::Fen, {}, {}};
}

} // namespace Chess::Entries
