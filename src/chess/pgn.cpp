// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/pgn.h"

#include <QCoreApplication>

#include "chess/markcommands.h"
#include "chess/position.h"
#include "chess/san.h"

namespace {

using namespace Chess;

QString tr(const char *text) { return QCoreApplication::translate("Pgn", text); }

constexpr char16_t standardStart[] = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// How much of a move or a tag's value a problem shows.
constexpr qsizetype shownCharacters = 24;

// A piece of the text as a problem shows it: on one line, visible, and short.
QString shown(QStringView text)
{
    QString start = text.left(shownCharacters).toString();
    for (QChar &c : start) {
        if (!c.isPrint() || c.isSpace())
            c = u'?';
    }
    return text.size() > shownCharacters ? start + u'…' : start;
}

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

private:
    void skipSpace();
    qsizetype lineEnd(qsizetype from) const;
    Token tag();
    Token symbol();

    QStringView text;
    qsizetype at = 0;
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
    while (from < text.size() && !isLineBreak(text.at(from)))
        ++from;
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
    // [Name "value"], on one line. The value ends at the last quote before the closing bracket,
    // so that quotes a program forgot to escape stay in it.
    const qsizetype end = lineEnd(at);
    ++at;
    while (at < end && text.at(at).isSpace())
        ++at;
    const qsizetype nameStart = at;
    while (at < end && (text.at(at).isLetterOrNumber() || text.at(at) == u'_'))
        ++at;
    const QStringView name = text.mid(nameStart, at - nameStart);
    QString value;
    const qsizetype open = text.indexOf(u'"', at);
    if (open >= 0 && open < end) {
        qsizetype close = -1;
        for (qsizetype i = open + 1; i < end; ++i) {
            if (text.at(i) == u'\\' && i + 1 < end) {
                ++i;
                continue;
            }
            if (text.at(i) == u'"') {
                qsizetype after = i + 1;
                while (after < end && text.at(after).isSpace())
                    ++after;
                if (after == end || text.at(after) == u']') {
                    close = i;
                    break;
                }
            }
        }
        const qsizetype valueEnd = close < 0 ? end : close;
        for (qsizetype i = open + 1; i < valueEnd; ++i) {
            if (text.at(i) == u'\\' && i + 1 < valueEnd)
                ++i;
            value += text.at(i);
        }
        at = valueEnd;
    }
    const qsizetype bracket = text.indexOf(u']', at);
    at = bracket >= 0 && bracket < end ? bracket + 1 : end;
    if (name.isEmpty())
        return {};
    return {TokenType::Tag, name, value};
}

Token Scanner::symbol()
{
    const qsizetype start = at;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c.isSpace() || QStringView(u"[]{}();$*").contains(c))
            break;
        ++at;
    }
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
    // A move number, with its dots; a move joined to it is the next token.
    qsizetype digits = 0;
    while (digits < symbol.size() && symbol.at(digits).isDigit())
        ++digits;
    if (digits > 0 && (digits == symbol.size() || symbol.at(digits) == u'.')) {
        qsizetype dots = digits;
        while (dots < symbol.size() && symbol.at(dots) == u'.')
            ++dots;
        at = start + dots;
        return {TokenType::MoveNumber, symbol.left(dots), {}};
    }
    return {TokenType::Symbol, symbol, {}};
}

// Follows the tokens of a game and tells where it ends: past its result, outside the variations,
// or before the next game's tags, once its moves have started.
class GameBoundary
{
public:
    enum Verdict { Within, EndsBefore, EndsAfter };

    Verdict take(const Token &token)
    {
        switch (token.type) {
        case TokenType::End:
            return EndsBefore;
        case TokenType::Tag:
            return inMovetext ? EndsBefore : Within;
        case TokenType::Comment:
            return Within;
        case TokenType::Result:
            return depth == 0 ? EndsAfter : Within;
        case TokenType::VariationStart:
            ++depth;
            break;
        case TokenType::VariationEnd:
            depth = qMax(0, depth - 1);
            break;
        default:
            break;
        }
        inMovetext = true;
        return Within;
    }
    // How deep in variations the last token is: 0 in the main line.
    int variationDepth() const { return depth; }

private:
    bool inMovetext = false;
    int depth = 0;
};

QString sideName(Side side) { return side == Side::White ? tr("White") : tr("Black"); }

// Whether the Variant tag names standard chess: as servers write it for a game from the
// starting position, and for one from a position set up.
bool isStandard(const QString &variant)
{
    const QString name = variant.trimmed();
    return name.isEmpty() || name.compare(u"Standard", Qt::CaseInsensitive) == 0 ||
        name.compare(u"From Position", Qt::CaseInsensitive) == 0;
}

} // namespace

namespace Chess::Pgn {

QString Game::tag(QLatin1String name) const
{
    for (const Tag &tag : tags) {
        if (tag.name == name)
            return tag.value;
    }
    return {};
}

Reading read(QStringView text)
{
    Scanner scanner(text);
    GameBoundary boundary;
    Game game;
    QString problem;
    std::optional<Position> position; // once the tags are read
    bool seen = false; // anything that belongs to a game
    QList<QStringView> openingComments, lastComments;
    qsizetype end = text.size();

    // The position the game starts from, once its tags are read.
    const auto setUp = [&] {
        if (position)
            return;
        const QString variant = game.tag(QLatin1String("Variant"));
        if (!isStandard(variant)) {
            problem =
                tr("the game is of the variant \"%1\", not of standard chess").arg(shown(variant));
            position.emplace();
            return;
        }
        const QString fen = game.tag(QLatin1String("FEN"));
        const Fen::Reading start =
            Fen::read(fen.isNull() ? QString::fromUtf16(standardStart) : fen);
        if (!start.position) {
            problem = tr("the FEN tag holds no position: %1").arg(start.problem);
            position.emplace();
            return;
        }
        position.emplace(*start.position);
        game.start = position->fen();
    };

    for (;;) {
        const qsizetype before = scanner.position();
        const Token token = scanner.next();
        const GameBoundary::Verdict verdict = boundary.take(token);
        if (verdict == GameBoundary::EndsBefore) {
            end = token.type == TokenType::End ? text.size() : before;
            break;
        }
        seen = true;
        if (verdict == GameBoundary::EndsAfter) {
            end = scanner.position();
            break;
        }
        if (token.type == TokenType::Tag) {
            game.tags << Tag {token.text.toString(), token.value};
            continue;
        }
        const bool mainLine = boundary.variationDepth() == 0;
        if (token.type == TokenType::Comment) {
            if (mainLine)
                (game.moves.isEmpty() ? openingComments : lastComments) << token.text;
            continue;
        }
        setUp();
        if (token.type != TokenType::Symbol || !mainLine || !problem.isEmpty() ||
            token.text == u"e.p.")
            continue;

        const San::Reading move = San::read(*position, token.text);
        if (!move.move) {
            // The rest is read only to find where the game ends.
            problem = tr("Move %1 for %2, %3: %4")
                          .arg(position->moveNumber())
                          .arg(sideName(position->sideToMove()), shown(token.text), move.problem);
            continue;
        }
        game.moves << San::write(*position, *move.move);
        *position = position->after(*move.move);
        lastComments.clear();
    }

    if (!seen)
        return {std::nullopt, tr("no game"), end};
    setUp();
    if (!problem.isEmpty())
        return {std::nullopt, problem, end};

    game.position = position->fen();
    for (const QStringView comment : openingComments)
        MarkCommands::read(comment, game.openingMarks);
    if (game.moves.isEmpty())
        game.marks = game.openingMarks;
    for (const QStringView comment : lastComments)
        MarkCommands::read(comment, game.marks);
    QStringList words;
    for (const QStringView comment : openingComments) {
        const QString text = MarkCommands::textOf(comment);
        if (!text.isEmpty())
            words << text;
    }
    game.openingComment = words.join(u' ');
    const QString orientation = game.tag(QLatin1String("Orientation")).trimmed();
    if (orientation.compare(u"black", Qt::CaseInsensitive) == 0)
        game.orientation = Side::Black;
    else if (orientation.compare(u"white", Qt::CaseInsensitive) == 0)
        game.orientation = Side::White;
    return {game, {}, end};
}

qsizetype firstGameEnd(QStringView text)
{
    Scanner scanner(text);
    GameBoundary boundary;
    for (;;) {
        const qsizetype before = scanner.position();
        const Token token = scanner.next();
        switch (boundary.take(token)) {
        case GameBoundary::EndsBefore:
            return token.type == TokenType::End ? -1 : before;
        case GameBoundary::EndsAfter:
            return scanner.position();
        case GameBoundary::Within:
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

QString write(const Fen::Position &position, const Marks &marks, Side orientation)
{
    QString pgn;
    const auto addTag = [&pgn](QLatin1String name, const QString &value) {
        QString escaped = value;
        escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
        pgn += u'[' + name + QLatin1String(" \"") + escaped + QLatin1String("\"]\n");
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
    const QString commands = MarkCommands::write(marks);
    if (!commands.isEmpty())
        pgn += QLatin1String("{ ") + commands + QLatin1String(" } ");
    return pgn + QLatin1String("*\n");
}

} // namespace Chess::Pgn
