// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/gameindex.h"

#include <QCoreApplication>

#include <cstring>
#include <optional>

#include "chess/epd.h"
#include "chess/messages.h"
#include "chess/pgnboundary.h"

namespace {

using namespace Chess;

QString tr(const char *text) { return QCoreApplication::translate("GameIndex", text); }

// How much of a damaged tag a note shows.
constexpr qsizetype shownCharacters = 24;

constexpr char32_t byteOrderMark = 0xFEFF;

// The tags listed, by the names PGN gives them, in the order of ListedTag.
constexpr const char *listedNames[ListedTagCount] = {"White", "Black", "Result",
                                                     "Event", "Date",  "ECO"};

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// The bytes of a game's text, read as the text reader reads their characters: the same tokens,
// the same spaces, the same ends, so that a game found here is the game that reading it gives.
// Anything but ASCII is decoded to tell a space, a letter or a digit; the rest of a game's bytes
// are passed over as bytes.
class ByteScanner
{
public:
    enum class Type {
        End,
        Incomplete,
        Tag,
        Comment,
        VariationStart,
        VariationEnd,
        Nag,
        MoveNumber,
        Result,
        Symbol
    };

    struct Token
    {
        Type type = Type::End;
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype valueStart = 0; // a tag's value, as written
        qsizetype valueEnd = 0;
        qsizetype nameStart = 0; // a tag's name
        qsizetype nameEnd = 0;
    };

    ByteScanner(QByteArrayView bytes, bool last, TextEncoding encoding)
        : bytes(bytes), last(last), encoding(encoding)
    { }

    qsizetype position() const { return at; }
    bool notUtf8() const { return invalid; }
    // The first bracket passed over as no tag, or -1.
    qsizetype damagedTag() const { return badBracket; }
    Token next();

private:
    // A character and how many bytes it takes.
    struct Character
    {
        char32_t code = 0;
        int size = 1;
    };
    Character characterAt(qsizetype i);
    // Whether the character at i is a space, or with `orMark` a byte order mark, which is passed
    // over between tokens but ends none.
    bool isSpace(qsizetype i, int *size, bool orMark = false);
    // False when the bytes end inside a line escaped with %, and more may follow.
    bool skipSpace();
    // Where the line ends: at a line break, or at the end of the bytes; -1 when the bytes end
    // first and more may follow.
    qsizetype lineEnd(qsizetype from);
    std::optional<Token> tag();
    Token symbol();
    bool endsSymbol(qsizetype i);
    bool isResult(QByteArrayView symbol) const;

    QByteArrayView bytes;
    bool last;
    TextEncoding encoding;
    qsizetype at = 0;
    qsizetype knownLineEnd = -2;
    qsizetype badBracket = -1;
    bool invalid = false;
};

ByteScanner::Character ByteScanner::characterAt(qsizetype i)
{
    const uchar first = uchar(bytes.at(i));
    if (first < 0x80 || encoding == TextEncoding::Latin1)
        return {first, 1};
    // UTF-8: the lead byte gives the length, each byte after carries six bits.
    int size = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (size == 0 || first > 0xF4) {
        invalid = true;
        return {QChar::ReplacementCharacter, 1};
    }
    if (i + size > bytes.size()) {
        // Cut by the end of the piece: whole in the next one, unless the file ends.
        invalid = last;
        return {QChar::ReplacementCharacter, int(bytes.size() - i)};
    }
    char32_t code = first & (0x7F >> size);
    for (int k = 1; k < size; ++k) {
        const uchar next = uchar(bytes.at(i + k));
        if ((next & 0xC0) != 0x80) {
            invalid = true;
            return {QChar::ReplacementCharacter, 1};
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        invalid = true;
    return {code, size};
}

bool ByteScanner::isSpace(qsizetype i, int *size, bool orMark)
{
    const uchar c = uchar(bytes.at(i));
    *size = 1;
    if (c < 0x80)
        return QChar::isSpace(c);
    const Character character = characterAt(i);
    *size = character.size;
    return QChar::isSpace(character.code) || (orMark && character.code == byteOrderMark);
}

bool ByteScanner::skipSpace()
{
    while (at < bytes.size()) {
        const char c = bytes.at(at);
        int size = 1;
        if (c == '%' && (at == 0 || isLineBreak(bytes.at(at - 1)))) {
            const qsizetype end = lineEnd(at);
            if (end < 0)
                return false;
            at = end;
        } else if (isSpace(at, &size, true)) {
            at += size;
        } else {
            return true;
        }
    }
    return true;
}

qsizetype ByteScanner::lineEnd(qsizetype from)
{
    if (from <= knownLineEnd)
        return knownLineEnd;
    while (from < bytes.size() && !isLineBreak(bytes.at(from)))
        ++from;
    if (from == bytes.size() && !last)
        return -1;
    knownLineEnd = from;
    return from;
}

ByteScanner::Token ByteScanner::next()
{
    for (;;) {
        if (!skipSpace())
            return {Type::Incomplete, at, at};
        if (at >= bytes.size())
            return {last ? Type::End : Type::Incomplete, at, at};
        const qsizetype start = at;
        switch (bytes.at(at)) {
        case '[': {
            const qsizetype before = at;
            const std::optional<Token> token = tag();
            if (!token)
                return {Type::Incomplete, start, start};
            if (token->type != Type::End)
                return *token;
            if (badBracket < 0)
                badBracket = before;
            continue;
        }
        case '{': {
            const void *close = std::memchr(bytes.data() + at + 1, '}', bytes.size() - at - 1);
            if (!close && !last)
                return {Type::Incomplete, start, start};
            at = close ? static_cast<const char *>(close) - bytes.data() + 1 : bytes.size();
            return {Type::Comment, start, at};
        }
        case ';': {
            const qsizetype end = lineEnd(at);
            if (end < 0)
                return {Type::Incomplete, start, start};
            at = end;
            return {Type::Comment, start, at};
        }
        case '(':
            return {Type::VariationStart, start, ++at};
        case ')':
            return {Type::VariationEnd, start, ++at};
        case '*':
            return {Type::Result, start, ++at};
        case '$':
            ++at;
            while (at < bytes.size()) {
                const Character c = characterAt(at);
                if (!QChar::isDigit(c.code) || c.code > 0xFFFF)
                    break;
                at += c.size;
            }
            if (at == bytes.size() && !last)
                return {Type::Incomplete, start, start};
            return {Type::Nag, start, at};
        default:
            return symbol();
        }
    }
}

std::optional<ByteScanner::Token> ByteScanner::tag()
{
    // As the text reader takes a tag: [Name "value"] on one line, the value ending at the last
    // quote before the closing bracket, no search further than it needs; a bracket without a
    // name and a quoted value is no tag. Bytes that end before the line does, with more to come,
    // leave the tag for the next piece.
    const auto atLineEnd = [this](qsizetype i) {
        return i >= bytes.size() || isLineBreak(bytes.at(i));
    };
    const auto cut = [this](qsizetype i) { return i >= bytes.size() && !last; };
    const auto skipSpaceFrom = [this, &atLineEnd](qsizetype from) {
        int size = 1;
        while (!atLineEnd(from) && isSpace(from, &size))
            from += size;
        return from;
    };
    const auto bracketFrom = [this, &atLineEnd](qsizetype from) {
        while (!atLineEnd(from) && bytes.at(from) != ']')
            ++from;
        return from;
    };
    const qsizetype start = at;
    qsizetype i = skipSpaceFrom(at + 1);
    const qsizetype nameStart = i;
    while (!atLineEnd(i)) {
        const Character c = characterAt(i);
        if (c.code > 0xFFFF || !(QChar::isLetterOrNumber(c.code) || c.code == u'_'))
            break;
        i += c.size;
    }
    const qsizetype nameEnd = i;
    const qsizetype open = skipSpaceFrom(i);
    if (cut(open))
        return std::nullopt;
    if (nameEnd == nameStart || atLineEnd(open) || bytes.at(open) != '"') {
        const qsizetype bracket = bracketFrom(nameEnd);
        if (cut(bracket))
            return std::nullopt;
        at = atLineEnd(bracket) ? bracket : bracket + 1;
        return Token {Type::End, start, at};
    }
    qsizetype close = -1;
    i = open + 1;
    while (!atLineEnd(i)) {
        // An escaped character is one byte or more, none of them a quote.
        if (bytes.at(i) == '\\') {
            i += atLineEnd(i + 1) ? 1 : 2;
            continue;
        }
        if (bytes.at(i) == '"') {
            const qsizetype after = skipSpaceFrom(i + 1);
            if (cut(after))
                return std::nullopt;
            if (atLineEnd(after) || bytes.at(after) == ']') {
                close = i;
                break;
            }
            i = after;
            continue;
        }
        ++i;
    }
    if (close < 0) {
        if (cut(i))
            return std::nullopt;
        close = i;
    }
    const qsizetype bracket = bracketFrom(close);
    if (cut(bracket))
        return std::nullopt;
    at = atLineEnd(bracket) ? bracket : bracket + 1;
    Token token {Type::Tag, start, at};
    token.nameStart = nameStart;
    token.nameEnd = nameEnd;
    token.valueStart = open + 1;
    token.valueEnd = close;
    return token;
}

bool ByteScanner::endsSymbol(qsizetype i)
{
    const char c = bytes.at(i);
    if (std::strchr("[]{}();$*", c) && c != '\0')
        return true;
    int size = 1;
    return isSpace(i, &size);
}

ByteScanner::Token ByteScanner::symbol()
{
    const qsizetype start = at;
    qsizetype digits = start;
    while (digits < bytes.size()) {
        const Character c = characterAt(digits);
        if (!QChar::isDigit(c.code) || c.code > 0xFFFF)
            break;
        digits += c.size;
    }
    if (digits > start) {
        qsizetype dots = digits;
        while (dots < bytes.size() && bytes.at(dots) == '.')
            ++dots;
        if (dots == bytes.size() && !last)
            return {Type::Incomplete, start, start};
        if (dots > digits || dots == bytes.size() || endsSymbol(dots)) {
            at = dots;
            return {Type::MoveNumber, start, at};
        }
    }
    int size = 1;
    while (at < bytes.size() && !endsSymbol(at)) {
        (void)isSpace(at, &size);
        at += size;
    }
    if (at >= bytes.size() && !last) {
        at = start;
        return {Type::Incomplete, start, start};
    }
    if (at == start)
        ++at;
    const QByteArrayView symbol = bytes.sliced(start, at - start);
    if (isResult(symbol))
        return {Type::Result, start, at};
    static const QByteArrayView annotations[] = {"!", "?", "!!", "!?", "?!", "??"};
    for (const QByteArrayView annotation : annotations) {
        if (symbol == annotation)
            return {Type::Nag, start, at};
    }
    return {Type::Symbol, start, at};
}

bool ByteScanner::isResult(QByteArrayView symbol) const
{
    static const QByteArrayView results[] = {"1-0", "0-1", "1/2-1/2"};
    for (const QByteArrayView result : results) {
        if (symbol == result)
            return true;
    }
    // ½ as the encoding writes it.
    return symbol ==
        (encoding == TextEncoding::Utf8 ? QByteArrayView("\xC2\xBD-\xC2\xBD")
                                        : QByteArrayView("\xBD-\xBD"));
}

// Whether the bytes are UTF-8 throughout; most are ASCII, passed over eight at a time.
bool isUtf8(QByteArrayView bytes)
{
    constexpr quint64 highBits = 0x8080808080808080;
    qsizetype i = 0;
    while (i < bytes.size()) {
        quint64 eight = 0;
        if (i + 8 <= bytes.size()) {
            std::memcpy(&eight, bytes.data() + i, 8);
            if ((eight & highBits) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar first = uchar(bytes.at(i));
        if (first < 0x80) {
            ++i;
            continue;
        }
        const int size = first >= 0xF5 ? 0
            : first >= 0xF0            ? 4
            : first >= 0xE0            ? 3
            : first >= 0xC2            ? 2
                                       : 0;
        if (size == 0 || i + size > bytes.size())
            return false;
        char32_t code = first & (0x7F >> size);
        for (int k = 1; k < size; ++k) {
            const uchar next = uchar(bytes.at(i + k));
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += size;
    }
    return true;
}

// What of a token the game's boundary looks at, as the text reader's does.
Pgn::BoundaryToken boundaryOf(ByteScanner::Type type)
{
    using Type = ByteScanner::Type;
    switch (type) {
    case Type::End:
    case Type::Incomplete:
        return Pgn::BoundaryToken::End;
    case Type::Tag:
        return Pgn::BoundaryToken::Tag;
    case Type::Comment:
        return Pgn::BoundaryToken::Comment;
    case Type::Result:
        return Pgn::BoundaryToken::Result;
    case Type::VariationStart:
        return Pgn::BoundaryToken::VariationStart;
    case Type::VariationEnd:
        return Pgn::BoundaryToken::VariationEnd;
    default:
        return Pgn::BoundaryToken::Other;
    }
}

QString decoded(QByteArrayView bytes, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// A tag's value with its escapes undone, as the text reader undoes them.
QString unescaped(const QString &value)
{
    if (!value.contains(u'\\'))
        return value;
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size())
            ++i;
        plain += value.at(i);
    }
    return plain;
}

// Whether the bytes hold nothing but spaces and byte order marks, as a text that holds no entry.
bool isBlank(QByteArrayView bytes, TextEncoding encoding)
{
    for (const QChar c : decoded(bytes, encoding)) {
        if (!c.isSpace() && c != QChar::ByteOrderMark)
            return false;
    }
    return true;
}

} // namespace

namespace Chess {

GameIndexer::GameIndexer(Entries::Format format, TextEncoding encoding)
    : format(format), encoding(encoding)
{ }

qsizetype GameIndexer::take(QByteArrayView bytes, qint64 offset, bool last)
{
    const bool games = format == Entries::Format::Pgn;
    qsizetype done = 0;
    // A byte order mark starts the text, and is none of it, as decoding a file drops it.
    static constexpr QByteArrayView utf8Mark = "\xEF\xBB\xBF";
    if (offset == 0 && encoding == TextEncoding::Utf8) {
        if (!last && bytes.size() < utf8Mark.size() && utf8Mark.startsWith(bytes))
            return 0;
        if (bytes.startsWith(utf8Mark))
            done = utf8Mark.size();
    }
    while (!invalid && !tooLong && done < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(done);
        if (skippingLine) {
            const qsizetype newline = rest.indexOf('\n');
            skippingLine = newline < 0;
            done += skippingLine ? rest.size() : newline + 1;
            continue;
        }
        const qsizetype taken =
            games ? takeGame(rest, offset + done, last) : takeLine(rest, offset + done, last);
        if (taken > 0) {
            done += taken;
            continue;
        }
        // Not yet whole: past the longest, it is not waited for.
        if (!invalid && rest.size() > (games ? LongestGame : LongestLine)) {
            IndexEntry entry;
            entry.start = offset + done;
            entry.end = entry.start + (games ? LongestGame : LongestLine);
            entry.line = games ? 0 : ++lineNumber;
            entry.damage =
                games ? tr("far too long for a game") : tr("far too long for a position");
            entry.whole = false;
            found << entry;
            tooLong = games;
            skippingLine = !games;
            done = games ? done : bytes.size();
        }
        break;
    }
    return done;
}

qsizetype GameIndexer::takeGame(QByteArrayView bytes, qint64 offset, bool last)
{
    // The rest of the file, when it holds nothing, is no game.
    ByteScanner scanner(bytes, last, encoding);
    Pgn::GameBoundary boundary;
    IndexEntry entry;
    entry.start = offset;
    qsizetype end = -1;
    while (end < 0) {
        const qsizetype before = scanner.position();
        const ByteScanner::Token token = scanner.next();
        if (token.type == ByteScanner::Type::Incomplete)
            return 0;
        switch (boundary.take(boundaryOf(token.type))) {
        case Pgn::GameBoundary::EndsBefore:
            end = token.type == ByteScanner::Type::End ? bytes.size() : before;
            continue;
        case Pgn::GameBoundary::EndsAfter:
            end = scanner.position();
            continue;
        case Pgn::GameBoundary::Within:
            break;
        }
        if (token.type == ByteScanner::Type::Tag) {
            const QByteArrayView name =
                bytes.sliced(token.nameStart, token.nameEnd - token.nameStart);
            for (int i = 0; i < ListedTagCount; ++i) {
                if (name == listedNames[i] && entry.tags.at(i).isNull()) {
                    entry.tags.at(i) = unescaped(
                        decoded(bytes.sliced(token.valueStart, token.valueEnd - token.valueStart),
                                encoding));
                }
            }
        } else if (token.type == ByteScanner::Type::Symbol && boundary.variationDepth() == 0 &&
                   bytes.sliced(token.start, token.end - token.start) != "e.p.") {
            ++entry.halfMoves;
        }
    }
    invalid = encoding == TextEncoding::Utf8 && (scanner.notUtf8() || !isUtf8(bytes.first(end)));
    if (invalid)
        return 0;
    // A bracket passed over while the next game's first token was read is that game's.
    if (const qsizetype from = scanner.damagedTag(); from >= 0 && from < end) {
        const qsizetype lineEnd = bytes.indexOf('\n', from);
        const QByteArrayView line =
            bytes.sliced(from, (lineEnd < 0 || lineEnd > end ? end : lineEnd) - from);
        entry.damage = tr("a tag cannot be read: %1")
                           .arg(shortened(decoded(line, encoding).trimmed(), shownCharacters));
    }
    if (end == bytes.size() && isBlank(bytes, encoding))
        return end;
    entry.end = offset + end;
    if (end > LongestGame) {
        entry.damage = tr("far too long for a game");
        entry.whole = false;
    }
    found << entry;
    return end;
}

qsizetype GameIndexer::takeLine(QByteArrayView bytes, qint64 offset, bool last)
{
    const qsizetype newline = bytes.indexOf('\n');
    if (newline < 0 && !last)
        return 0;
    const qsizetype end = newline < 0 ? bytes.size() : newline;
    const QByteArrayView line = bytes.first(end);
    ++lineNumber;
    if (end > LongestLine) {
        IndexEntry entry;
        entry.start = offset;
        entry.end = offset + end;
        entry.line = lineNumber;
        entry.damage = tr("far too long for a position");
        entry.whole = false;
        found << entry;
        return newline < 0 ? end : end + 1;
    }
    if (encoding == TextEncoding::Utf8 && !isUtf8(line)) {
        invalid = true;
        return 0;
    }
    const QString text = decoded(line, encoding);
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith(u'#')) {
        IndexEntry entry;
        entry.start = offset;
        entry.end = offset + end;
        entry.line = lineNumber;
        const QList<QStringView> fields = trimmed.split(u' ', Qt::SkipEmptyParts);
        entry.sideToMove = fields.size() > 1 && fields.at(1) == u"b" ? Side::Black : Side::White;
        if (const Epd::Reading epd = Epd::read(trimmed); epd.line) {
            entry.caption = epd.line->operation(QLatin1String("c0"));
            if (entry.caption.isNull())
                entry.caption = epd.line->operation(QLatin1String("id"));
        }
        found << entry;
    }
    return newline < 0 ? end : end + 1;
}

} // namespace Chess
