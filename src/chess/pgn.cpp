// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/pgn.h"

#include <QCoreApplication>

#include <iterator>
#include <utility>

#include "chess/fen.h"
#include "chess/markcommands.h"
#include "chess/messages.h"
#include "chess/pgnboundary.h"
#include "chess/san.h"

namespace {

using namespace Chess;

QString tr(const char *text) { return QCoreApplication::translate("Pgn", text); }

constexpr char16_t standardStart[] = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// How much of a move or a tag's value a problem shows.
constexpr qsizetype shownCharacters = 24;

QString shown(QStringView text) { return shortened(text, shownCharacters); }

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// The pieces of PGN text.
enum class TokenType {
    End,
    Tag, // [Name "value"]
    Comment, // {…} or ; to the end of the line
    VariationStart,
    VariationEnd,
    Nag, // $1, or an annotation standing alone: !, ?, !!, !?, ?!, ??
    MoveNumber, // 12. or 12... or 12
    Result, // 1-0, 0-1, 1/2-1/2, *
    Symbol, // a move, or something that should be one
};

struct Token
{
    TokenType type = TokenType::End;
    QStringView text; // as written; a tag's name, a comment's words
    QString value; // a tag's value, its escapes undone
};

// Cuts PGN text into tokens, one after another. Lenient where real PGN is: a byte order mark,
// CR LF line ends, lines escaped with % at their start, a tag's value with quotes left unescaped,
// and a move number joined to its move ("12.Nf3").
class Scanner
{
public:
    explicit Scanner(QStringView text) : text(text) { }
    qsizetype position() const { return at; }
    Token next();
    // Whether the last comment ran to the end of the text without its closing brace.
    bool commentLeftOpen() const { return openComment; }

private:
    void skipSpace();
    qsizetype lineEnd(qsizetype from) const;
    Token tag();
    Token symbol();
    static bool endsSymbol(QChar c) { return c.isSpace() || QStringView(u"[]{}();$*").contains(c); }

    QStringView text;
    qsizetype at = 0;
    bool openComment = false;
    // The end of the line last sought: the tags of one long line share it, and so each tag's
    // search does not run along the line again.
    mutable qsizetype knownLineEnd = -1;
};

void Scanner::skipSpace()
{
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == u'%' && (at == 0 || isLineBreak(text.at(at - 1)))) {
            at = lineEnd(at);
        } else if (c.isSpace() || c == QChar::ByteOrderMark) {
            ++at;
        } else {
            return;
        }
    }
}

qsizetype Scanner::lineEnd(qsizetype from) const
{
    // No line break lies between a position and the line end found from before it.
    if (from <= knownLineEnd)
        return knownLineEnd;
    while (from < text.size() && !isLineBreak(text.at(from)))
        ++from;
    knownLineEnd = from;
    return from;
}

Token Scanner::next()
{
    for (;;) {
        skipSpace();
        if (at >= text.size())
            return {};
        const qsizetype start = at;
        switch (text.at(at).unicode()) {
        case u'[':
            // A bracket without a tag's name is passed over.
            if (Token token = tag(); token.type != TokenType::End)
                return token;
            continue;
        case u'{': {
            const qsizetype close = text.indexOf(u'}', at + 1);
            const qsizetype textEnd = close < 0 ? text.size() : close;
            at = close < 0 ? text.size() : close + 1;
            openComment = close < 0;
            return {TokenType::Comment, text.mid(start + 1, textEnd - start - 1), {}};
        }
        case u';':
            at = lineEnd(at);
            return {TokenType::Comment, text.mid(start + 1, at - start - 1), {}};
        case u'(':
            ++at;
            return {TokenType::VariationStart, text.mid(start, 1), {}};
        case u')':
            ++at;
            return {TokenType::VariationEnd, text.mid(start, 1), {}};
        case u'*':
            ++at;
            return {TokenType::Result, text.mid(start, 1), {}};
        case u'$':
            ++at;
            while (at < text.size() && text.at(at).isDigit())
                ++at;
            return {TokenType::Nag, text.mid(start, at - start), {}};
        default:
            return symbol();
        }
    }
}

Token Scanner::tag()
{
    // [Name "value"], on one line: no search goes past its end, nor further than it needs, so
    // that the tags and games of one long line are each read once. The value ends at the last
    // quote before the closing bracket, so that quotes a program forgot to escape stay in it. A
    // bracket without a name and a quoted value is no tag, and is passed over to the line's end
    // or its closing bracket.
    const auto atLineEnd = [this](qsizetype i) {
        return i >= text.size() || isLineBreak(text.at(i));
    };
    const auto skipSpaceFrom = [this, &atLineEnd](qsizetype from) {
        while (!atLineEnd(from) && text.at(from).isSpace())
            ++from;
        return from;
    };
    const auto bracketFrom = [this, &atLineEnd](qsizetype from) {
        while (!atLineEnd(from) && text.at(from) != u']')
            ++from;
        return atLineEnd(from) ? from : from + 1;
    };
    at = skipSpaceFrom(at + 1);
    const qsizetype nameStart = at;
    while (!atLineEnd(at) && (text.at(at).isLetterOrNumber() || text.at(at) == u'_'))
        ++at;
    const QStringView name = text.mid(nameStart, at - nameStart);
    const qsizetype open = skipSpaceFrom(at);
    if (name.isEmpty() || atLineEnd(open) || text.at(open) != u'"') {
        at = bracketFrom(at);
        return {};
    }
    qsizetype close = -1;
    qsizetype i = open + 1;
    while (!atLineEnd(i)) {
        if (text.at(i) == u'\\') {
            i += atLineEnd(i + 1) ? 1 : 2;
            continue;
        }
        if (text.at(i) == u'"') {
            const qsizetype after = skipSpaceFrom(i + 1);
            if (atLineEnd(after) || text.at(after) == u']') {
                close = i;
                break;
            }
            // Only the spaces up to the next quote are passed over again.
            i = after;
            continue;
        }
        ++i;
    }
    if (close < 0)
        close = i; // the line's end
    QString value;
    for (qsizetype k = open + 1; k < close; ++k) {
        if (text.at(k) == u'\\' && k + 1 < close)
            ++k;
        value += text.at(k);
    }
    at = bracketFrom(close);
    return {TokenType::Tag, name, value};
}

Token Scanner::symbol()
{
    const qsizetype start = at;
    // A move number, with its dots, ends at its last dot: a move joined to it is the next token.
    // Looking no further keeps a run of numbers without spaces, "1.1.1.", linear.
    qsizetype digits = start;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    if (digits > start) {
        qsizetype dots = digits;
        while (dots < text.size() && text.at(dots) == u'.')
            ++dots;
        if (dots > digits || dots == text.size() || endsSymbol(text.at(dots))) {
            at = dots;
            return {TokenType::MoveNumber, text.mid(start, dots - start), {}};
        }
    }
    while (at < text.size() && !endsSymbol(text.at(at)))
        ++at;
    // A character that starts no token, such as a stray closing bracket, is one of its own.
    if (at == start)
        ++at;
    const QStringView symbol = text.mid(start, at - start);
    static const QStringView results[] = {u"1-0", u"0-1", u"1/2-1/2", u"½-½"};
    for (const QStringView result : results) {
        if (symbol == result)
            return {TokenType::Result, symbol, {}};
    }
    static const QStringView annotations[] = {u"!", u"?", u"!!", u"!?", u"?!", u"??"};
    for (const QStringView annotation : annotations) {
        if (symbol == annotation)
            return {TokenType::Nag, symbol, {}};
    }
    return {TokenType::Symbol, symbol, {}};
}

// What of a token the game's boundary looks at.
Pgn::BoundaryToken boundaryOf(TokenType type)
{
    switch (type) {
    case TokenType::End:
        return Pgn::BoundaryToken::End;
    case TokenType::Tag:
        return Pgn::BoundaryToken::Tag;
    case TokenType::Comment:
        return Pgn::BoundaryToken::Comment;
    case TokenType::Result:
        return Pgn::BoundaryToken::Result;
    case TokenType::VariationStart:
        return Pgn::BoundaryToken::VariationStart;
    case TokenType::VariationEnd:
        return Pgn::BoundaryToken::VariationEnd;
    default:
        return Pgn::BoundaryToken::Other;
    }
}

// A NAG as PGN writes it: "$14" as it is, and a suffix annotation standing alone as its number.
QString nagOf(QStringView token)
{
    static const QStringView suffixes[] = {u"!", u"?", u"!!", u"??", u"!?", u"?!"};
    for (int i = 0; i < int(std::size(suffixes)); ++i) {
        if (token == suffixes[i])
            return u'$' + QString::number(i + 1);
    }
    return token.toString();
}

// Whether the Variant tag names standard chess: as servers write it for a game from the
// starting position, and for one from a position set up.
bool isStandard(const QString &variant)
{
    const QString name = variant.trimmed();
    return name.isEmpty() || name.compare(u"Standard", Qt::CaseInsensitive) == 0 ||
        name.compare(u"From Position", Qt::CaseInsensitive) == 0;
}

// Reads one game: its tags, then its movetext, then what both give, the position it starts
// from, the marks and the words of its comments.
class GameReader
{
public:
    explicit GameReader(QStringView text) : text(text), scanner(text) { }
    Pgn::Reading read();

private:
    // The next token of the game, or none once the game has ended; where it ends is then known.
    std::optional<Token> next();
    void readTags();
    void setUp();
    void readMovetext();
    void play(QStringView move);
    Pgn::Reading finish();

    QStringView text;
    Scanner scanner;
    Pgn::GameBoundary boundary;
    std::optional<Token> pending; // read ahead by the tags
    Pgn::Game game;
    Position position;
    QString problem;
    bool holdsGame = false; // a tag, a move or a result
    bool leftOpen = false; // a comment or a variation still open where the game ends
    bool ended = false; // once it has, where is known, and nothing more is read
    // The comments and NAGs of the main line: before the first move, then after each move.
    struct Notes
    {
        QList<QStringView> comments;
        QStringList nags;
    };
    QList<Notes> notes {Notes()};
    qsizetype end = 0;
};

std::optional<Token> GameReader::next()
{
    if (pending)
        return std::exchange(pending, std::nullopt);
    if (ended)
        return std::nullopt;
    const qsizetype before = scanner.position();
    const Token token = scanner.next();
    const Pgn::GameBoundary::Verdict verdict = boundary.take(boundaryOf(token.type));
    ended = verdict != Pgn::GameBoundary::Within;
    switch (verdict) {
    case Pgn::GameBoundary::EndsBefore:
        end = token.type == TokenType::End ? text.size() : before;
        leftOpen = scanner.commentLeftOpen() || boundary.variationDepth() > 0;
        return std::nullopt;
    case Pgn::GameBoundary::EndsAfter:
        end = scanner.position();
        holdsGame = true;
        game.result = token.text == u"½-½" ? QStringLiteral("1/2-1/2") : token.text.toString();
        return std::nullopt;
    case Pgn::GameBoundary::Within:
        break;
    }
    return token;
}

void GameReader::readTags()
{
    while (std::optional<Token> token = next()) {
        if (token->type == TokenType::Comment) {
            // Before the first move: the game's opening words, wherever among its tags.
            notes.first().comments << token->text;
            continue;
        }
        if (token->type != TokenType::Tag) {
            pending = token;
            return;
        }
        game.tags << Pgn::Tag {token->text.toString(), token->value};
        holdsGame = true;
    }
}

void GameReader::setUp()
{
    const QString variant = game.tag(QLatin1String("Variant"));
    if (!isStandard(variant)) {
        problem =
            tr("the game is of the variant \"%1\", not of standard chess").arg(shown(variant));
        return;
    }
    const QString fen = game.tag(QLatin1String("FEN"));
    const Fen::Reading start = Fen::read(fen.isNull() ? QStringView(standardStart) : fen);
    if (!start.position) {
        problem = tr("the FEN tag holds no position: %1").arg(start.problem);
        return;
    }
    position = *start.position;
    position.fit();
    game.start = position;
}

void GameReader::readMovetext()
{
    while (std::optional<Token> token = next()) {
        const bool mainLine = boundary.variationDepth() == 0;
        switch (token->type) {
        case TokenType::Tag: // comes only before the movetext
            break;
        case TokenType::Comment:
            if (mainLine)
                notes.last().comments << token->text;
            break;
        case TokenType::Nag:
            if (mainLine)
                notes.last().nags << nagOf(token->text);
            break;
        case TokenType::Symbol:
            if (mainLine && token->text != u"e.p.") {
                holdsGame = true;
                // After a problem the rest is read only to find where the game ends.
                if (problem.isEmpty())
                    play(token->text);
            }
            break;
        default:
            break;
        }
    }
}

void GameReader::play(QStringView move)
{
    const San::Reading reading = San::read(position, move);
    if (!reading.move) {
        problem = (position.sideToMove() == Side::White ? tr("Move %1 for White, %2: %3")
                                                        : tr("Move %1 for Black, %2: %3"))
                      .arg(position.moveNumber())
                      .arg(shown(move), reading.problem);
        return;
    }
    game.moves << *reading.move;
    position = position.after(*reading.move);
    notes << Notes();
    // A suffix annotation written onto its move, "Nf3!", is the move's NAG, as it is standing
    // apart.
    qsizetype suffix = move.size();
    while (suffix > 0 && (move.at(suffix - 1) == u'!' || move.at(suffix - 1) == u'?'))
        --suffix;
    const QStringView annotation = move.mid(suffix);
    if (const QString nag = nagOf(annotation); !annotation.isEmpty() && nag != annotation)
        notes.last().nags << nag;
}

Pgn::Reading GameReader::finish()
{
    Pgn::Reading reading;
    reading.end = end;
    reading.holdsGame = holdsGame;
    if (!holdsGame) {
        reading.problem = tr("it holds no tag, no move and no result of a game");
        return reading;
    }
    if (!problem.isEmpty()) {
        reading.problem = problem;
        return reading;
    }
    game.position = position;
    for (const Notes &note : std::as_const(notes)) {
        Pgn::Annotation annotation;
        for (const QStringView comment : note.comments) {
            MarkCommands::read(comment, annotation.marks);
            const QString words = MarkCommands::textOf(comment);
            if (!words.isEmpty())
                annotation.comments << words;
        }
        annotation.nags = note.nags;
        game.annotations << annotation;
    }
    game.opening = game.annotations.takeFirst();
    const QString orientation = game.tag(QLatin1String("Orientation")).trimmed();
    if (orientation.compare(u"black", Qt::CaseInsensitive) == 0)
        game.orientation = Side::Black;
    else if (orientation.compare(u"white", Qt::CaseInsensitive) == 0)
        game.orientation = Side::White;
    if (leftOpen)
        reading.warning = scanner.commentLeftOpen()
            ? tr("the text ends inside a comment, as a text cut short does")
            : tr("the text ends inside a variation, as a text cut short does");
    reading.game = game;
    return reading;
}

Pgn::Reading GameReader::read()
{
    readTags();
    setUp();
    readMovetext();
    return finish();
}

} // namespace

namespace Chess::Pgn {

QString Game::tag(QLatin1String name) const
{
    const Tag *found = findNamed(tags, &Tag::name, name);
    return found ? found->value : QString();
}

QStringList Game::sanMoves() const
{
    QStringList written;
    Position at = start;
    for (const Move &move : moves) {
        written << San::write(at, move);
        at = at.after(move);
    }
    return written;
}

namespace {

// A tag as PGN writes it, its value's backslashes and quotes escaped.
QString tagLine(const QString &name, const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'[' + name + QLatin1String(" \"") + escaped + QLatin1String("\"]\n");
}

// What PGN writes of an annotation: its NAGs, its comments, and its marks' commands in a comment
// of their own. A comment's words never hold a closing brace.
QStringList wordsOf(const Annotation &annotation)
{
    QStringList words = annotation.nags;
    for (QString comment : annotation.comments)
        words << QLatin1String("{ ") + comment.replace(u'}', u')') + QLatin1String(" }");
    const QString commands = MarkCommands::write(annotation.marks);
    if (!commands.isEmpty())
        words << QLatin1String("{ ") + commands + QLatin1String(" }");
    return words;
}

// The words joined into lines of at most 79 characters, as PGN's export format keeps them.
QString wrapped(const QStringList &words)
{
    constexpr qsizetype lineLength = 79;
    QString text, line;
    for (const QString &word : words) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > lineLength) {
            text += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line + u'\n';
}

} // namespace

QString writeGame(const Game &game)
{
    QString pgn;
    for (const Tag &tag : game.tags)
        pgn += tagLine(tag.name, tag.value);
    pgn += u'\n';
    QStringList words = wordsOf(game.opening);
    bool follows = false; // whether Black's move follows White's with nothing between
    Position at = game.start;
    for (qsizetype i = 0; i < game.moves.size(); ++i) {
        const Side side = at.sideToMove();
        if (side == Side::White)
            words << QString::number(at.moveNumber()) + u'.';
        else if (!follows)
            words << QString::number(at.moveNumber()) + QLatin1String("...");
        words << San::write(at, game.moves.at(i));
        at = at.after(game.moves.at(i));
        const QStringList notes =
            i < game.annotations.size() ? wordsOf(game.annotations.at(i)) : QStringList();
        words << notes;
        follows = side == Side::White && notes.isEmpty();
    }
    words << game.result;
    return pgn + wrapped(words);
}

QString movetext(const Position &start, const QList<Move> &moves)
{
    quint32 number = start.moveNumber();
    Position at = start;
    QStringList words;
    for (const Move &move : moves) {
        const Side side = at.sideToMove();
        if (side == Side::White)
            words << QString::number(number) + u'.';
        else if (words.isEmpty())
            words << QString::number(number) + QLatin1String("...");
        words << San::write(at, move);
        if (side == Side::Black)
            ++number;
        at = at.after(move);
    }
    return words.join(u' ');
}

Reading read(QStringView text) { return GameReader(text).read(); }

qsizetype firstGameEnd(QStringView text)
{
    Scanner scanner(text);
    Pgn::GameBoundary boundary;
    for (;;) {
        const qsizetype before = scanner.position();
        const Token token = scanner.next();
        switch (boundary.take(boundaryOf(token.type))) {
        case Pgn::GameBoundary::EndsBefore:
            return token.type == TokenType::End ? -1 : before;
        case Pgn::GameBoundary::EndsAfter:
            return scanner.position();
        case Pgn::GameBoundary::Within:
            break;
        }
    }
}

bool looksLikePgn(QStringView text)
{
    const Token token = Scanner(text).next();
    switch (token.type) {
    case TokenType::End:
        return false;
    case TokenType::Symbol:
        return San::looksLikeMove(token.text);
    default:
        return true;
    }
}

QString write(const Position &position, const Marks &marks, Side orientation,
              const QString &caption)
{
    QString pgn;
    const auto addTag = [&pgn](QLatin1String name, const QString &value) {
        pgn += tagLine(name, value);
    };
    // The seven tags of the standard's roster, in its order, then the position's.
    addTag(QLatin1String("Event"), QStringLiteral("?"));
    addTag(QLatin1String("Site"), QStringLiteral("?"));
    addTag(QLatin1String("Date"), QStringLiteral("????.??.??"));
    addTag(QLatin1String("Round"), QStringLiteral("?"));
    addTag(QLatin1String("White"), QStringLiteral("?"));
    addTag(QLatin1String("Black"), QStringLiteral("?"));
    addTag(QLatin1String("Result"), QStringLiteral("*"));
    addTag(QLatin1String("SetUp"), QStringLiteral("1"));
    addTag(QLatin1String("FEN"), Fen::write(position));
    if (orientation == Side::Black)
        addTag(QLatin1String("Orientation"), QStringLiteral("black"));
    pgn += u'\n';
    // The caption on a line of its own, its words as a comment holds them.
    Annotation opening;
    opening.marks = marks;
    if (const QString words = caption.simplified(); !words.isEmpty())
        opening.comments << words;
    const QStringList words = wordsOf(opening);
    return pgn + (words.isEmpty() ? QString() : words.join(u' ') + u' ') + QLatin1String("*\n");
}

} // namespace Chess::Pgn
