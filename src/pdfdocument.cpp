// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdfdocument.h"

#include <QHash>
#include <QIODevice>
#include <QRawFont>
#include <QtMath>

#include <optional>

#include "drawing.h"

namespace {

// The objects whose numbers are known before any page is written; the rest follow.
enum ReservedObject : int {
    // Numbers fixed up front, because pages and forms refer to these objects long before finish()
    // writes them. They run from 1 to 4, so FirstFree is 5, the first number that newObject()
    // hands out.
    CatalogObject = 1,
    PagesObject,
    ResourcesObject,
    InfoObject,
    FirstFree
};

// The units of a font's glyphs: a thousand to the size it is set at.
constexpr int GlyphUnits = 1000;
// A font of the document holds this many glyphs, each shown by a one-byte code.
constexpr int CodesPerFont = 256;
// The entries of a ToUnicode map that one of its blocks may hold.
constexpr int MappingsPerBlock = 100;
// The places of a transform's factors and of glyph outlines; coordinates keep two.
constexpr int FactorDecimals = 4;
// One place of a thousandth of the size is ample: at a size of 12 points, a step of 0.1 units is
// 0.0012 points.
constexpr int GlyphDecimals = 1;
// Qt measures a miter's reach from the joint in widths, PDF the whole miter.
constexpr qreal MiterLimitScale = 2;
// The places of a page's coordinates, in points.
constexpr int PageDecimals = 2;

// zlib's stream without the length that qCompress() puts before it.
constexpr int CompressedLengthBytes = 4;

QByteArray numberText(qreal value, int decimals = 2)
{
    QByteArray text;
    appendNumber(text, value, decimals);
    return text;
}

// Goes by UTF-16 units, not by whole characters, so a character beyond the basic plane comes out
// as its two surrogates, as both users of this text expect. An "A" gives 0041; the padding matters
// because the digits are read back in fours.
QByteArray hexOfUtf16(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex;
}

QByteArray literalString(const QString &text)
{
    // Text beyond ASCII as UTF-16 with its byte-order mark.
    bool ascii = true;
    // Control characters and DEL also count as not ASCII here, so a title with a line break takes
    // the hexadecimal form and needs no escape. For example "é" becomes <feff00e9>.
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (!ascii)
        return "<feff" + hexOfUtf16(text) + '>';
    QByteArray escaped = text.toLatin1();
    // The backslash has to be doubled first: done last, it would double the backslashes that the
    // two other replacements put before the parentheses. The text a(b becomes (a\(b).
    escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + escaped + ')';
}

// QTransform and PDF both multiply a row vector by the matrix, so the six numbers go out in Qt's
// order without transposing. The factors get more places than the offsets because they multiply
// coordinates, which enlarges their rounding error. text() cuts the last two letters off the
// result to put another operator there, so it must end in "cm".
QByteArray transformText(const QTransform &t)
{
    QByteArray text;
    for (const qreal factor : {t.m11(), t.m12(), t.m21(), t.m22()})
        text += numberText(factor, FactorDecimals) + ' ';
    return text + numberText(t.dx()) + ' ' + numberText(t.dy()) + " cm";
}

void appendPoint(QByteArray &out, qreal x, qreal y, int decimals)
{
    appendNumber(out, x, decimals);
    out += ' ';
    appendNumber(out, y, decimals);
    out += ' ';
}

// An axis-aligned rectangle, as QPainterPath::addRect() makes it: its corner and its size.
bool isRectangle(const QPainterPath &path, QRectF *rect)
{
    // A rectangle has five elements: the move to the first corner and four lines, the last back to
    // the start. The caller's rect is left untouched unless all the tests pass.
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return false;
    QPointF corners[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return false;
        corners[i] = QPointF(e.x, e.y);
    }
    // The outline may set off sideways or up and down. With corners (0,0), (10,0), (10,20), (0,20)
    // the first side is level, so this test holds; going round the other way the next one does. In
    // both cases corners 0 and 2 lie opposite each other, which is why they suffice for the
    // result.
    const bool across = corners[0].y() == corners[1].y() && corners[1].x() == corners[2].x() &&
        corners[2].y() == corners[3].y() && corners[3].x() == corners[0].x();
    const bool down = corners[0].x() == corners[1].x() && corners[1].y() == corners[2].y() &&
        corners[2].x() == corners[3].x() && corners[3].y() == corners[0].y();
    if (corners[4] != corners[0] || !(across || down))
        return false;
    *rect = QRectF(corners[0], corners[2]);
    return true;
}

// Writes only the construction of the path; the caller adds the operator that paints it. A
// rectangle takes the short "re" form, and other paths are walked element by element.
void appendPath(QByteArray &out, const QPainterPath &path, int decimals)
{
    QRectF rect;
    if (isRectangle(path, &rect)) {
        appendPoint(out, rect.x(), rect.y(), decimals);
        appendPoint(out, rect.width(), rect.height(), decimals);
        out += "re\n";
        return;
    }
    QPointF start;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            appendPoint(out, e.x, e.y, decimals);
            out += "m\n";
            start = QPointF(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            // A line back to the start closes the subpath only if nothing follows it there.
            // Closing with "h" gives a stroke a proper join at that corner, where a plain line
            // would leave two caps. A line that merely passes through the start on its way is
            // written as an ordinary line.
            if (QPointF(e.x, e.y) == start &&
                (i + 1 == count || path.elementAt(i + 1).isMoveTo())) {
                out += "h\n";
            } else {
                appendPoint(out, e.x, e.y, decimals);
                out += "l\n";
            }
            break;
        case QPainterPath::CurveToElement:
            appendPoint(out, e.x, e.y, decimals);
            // Qt keeps a cubic curve as three elements: this one with the first control point,
            // then two data elements with the second control point and the end. The inner loop
            // moves i over those two, so the outer loop doesn't meet them again.
            for (int control = 1; control <= 2 && i + 1 < count; ++control) {
                const QPainterPath::Element next = path.elementAt(++i);
                appendPoint(out, next.x, next.y, decimals);
            }
            out += "c\n";
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// A font of the document: up to 256 glyphs of one typeface, drawn from their outlines.
struct Font
{
    // Reserved when the font is made, but the object itself is written only by finish(), once the
    // set of glyphs is complete.
    int object = 0;
    QByteArray name;
    QRawFont face; // at GlyphUnits pixels
    // The code of a glyph, the reverse of the list below: glyphs.at(codes.value(g)) is g. The two
    // lists are indexed by code and grow together, so a glyph has to be entered in all three at
    // once.
    QHash<quint32, int> codes;
    QList<quint32> glyphs;
    QStringList characters;
};

} // namespace

// Builds the document in a single pass over the device. Content is gathered in memory first, and
// an object is written once its bytes are complete; forms go out when they are first placed. What
// is shared and still growing, the fonts and the resource entries, waits for finish(). The maps
// below remember what already has a name, so that later pages use it again.
class PdfDocument::Private
{
public:
    class ContentStream;

    explicit Private(QIODevice *device) : device(device) { }

    int newObject() { return nextObject++; }
    void beginObject(int number);
    void write(const QByteArray &bytes);
    void writeStream(int number, const QByteArray &dictionary, const QByteArray &data);

    QByteArray content(const Drawing &drawing, int decimals, bool *usesResources,
                       bool inlined = false);
    QByteArray formOf(const std::shared_ptr<const Drawing::Symbol> &symbol);
    QByteArray stateFor(qreal fillAlpha, qreal strokeAlpha);
    qsizetype fontFor(const QRawFont &font, quint32 glyph);
    void writeFont(const Font &font);

    QIODevice *device;
    bool ok = true;
    bool started = false;
    // Bytes written so far, from which the offsets of the objects are taken. It counts from the
    // first byte of this document and doesn't ask the device for its position, so the document has
    // to start where the file does.
    qint64 written = 0;
    int nextObject = FirstFree;
    // Where object n starts, at index n - 1; -1 stands for an object not yet begun.
    QList<qint64> offsets;
    QList<int> pages;
    QString title;
    QString creator;

    // The name of each symbol's form, by the symbol, which is kept so that no other takes its
    // place while the document is written.
    QHash<const Drawing::Symbol *, QByteArray> forms;
    QList<std::shared_ptr<const Drawing::Symbol>> keptSymbols;
    QByteArray formEntries;
    QHash<QByteArray, QByteArray> states;
    QByteArray stateEntries;
    // The fonts of each typeface, the last the one that takes new glyphs.
    QHash<QString, QList<int>> typefaces;
    QList<Font> fonts;
};

// The first failed or short write turns ok off for good, and later calls do nothing. That lets
// callers write a whole sequence without checking each step and look at ok once at the end.
void PdfDocument::Private::write(const QByteArray &bytes)
{
    if (!ok)
        return;
    ok = device->write(bytes) == bytes.size();
    written += bytes.size();
}

void PdfDocument::Private::beginObject(int number)
{
    // Objects are not written in the order of their numbers: pages, numbered from 5 on, come
    // before objects 1 to 4. The list therefore grows to whatever number comes up and fills the
    // gaps with -1.
    if (offsets.size() < number)
        offsets.resize(number, -1);
    offsets[number - 1] = written;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfDocument::Private::writeStream(int number, const QByteArray &dictionary,
                                       const QByteArray &data)
{
    constexpr int Level = 9;
    // Compressed before the object begins, since the dictionary ahead of the data has to state the
    // compressed length.
    const QByteArray compressed = qCompress(data, Level).mid(CompressedLengthBytes);
    beginObject(number);
    write("<<" + dictionary + " /Filter /FlateDecode /Length " +
          QByteArray::number(compressed.size()) + ">>\nstream\n");
    write(compressed);
    write("\nendstream\nendobj\n");
}

QByteArray PdfDocument::Private::stateFor(qreal fillAlpha, qreal strokeAlpha)
{
    // The key is also the body of the dictionary entry. Alphas that agree to three places thus
    // share one state, and the name is numbered by how many states there were before: /A0, then
    // /A1.
    const QByteArray key = "/ca " + numberText(fillAlpha, 3) + " /CA " + numberText(strokeAlpha, 3);
    auto found = states.constFind(key);
    if (found == states.cend()) {
        found = states.insert(key, "/A" + QByteArray::number(states.size()));
        stateEntries += *found + " <<" + key + ">> ";
    }
    return *found;
}

QByteArray PdfDocument::Private::formOf(const std::shared_ptr<const Drawing::Symbol> &kept)
{
    const Drawing::Symbol &symbol = *kept;
    // Looked up by the symbol's address, so one symbol placed many times, on one page or on
    // several, is written once. Two symbols with equal drawings still get a form each.
    auto found = forms.constFind(&symbol);
    if (found != forms.cend())
        return *found;
    // A viewer clips a form to its box, so the box is rounded outwards further down: bounds from
    // 0.3 to 9.2 give 0 to 10. Rounding to the nearest would cut off the edge of the drawing.
    const QRectF box = symbol.drawing.bounds();
    bool usesResources = false;
    // What a form places is drawn in it, so that a form of many small ones, as the labels are
    // of their glyphs, is one stream of the document.
    const QByteArray data = content(symbol.drawing, Drawing::decimalsOf(box), &usesResources, true);
    // Its box in whole units around what it draws.
    QByteArray dictionary = "/Subtype/Form/BBox[" + numberText(qFloor(box.left())) + ' ' +
        numberText(qFloor(box.top())) + ' ' + numberText(qCeil(box.right())) + ' ' +
        numberText(qCeil(box.bottom())) + ']';
    if (usesResources)
        dictionary += "/Resources " + QByteArray::number(ResourcesObject) + " 0 R";
    // The form's content is complete by now. Building it may have reserved numbers for fonts, but
    // has written nothing, so this object can go to the device in one piece.
    const int number = newObject();
    writeStream(number, dictionary, data);
    const QByteArray name = "/S" + QByteArray::number(forms.size());
    formEntries += name + ' ' + QByteArray::number(number) + " 0 R ";
    keptSymbols << kept;
    return *forms.insert(&symbol, name);
}

qsizetype PdfDocument::Private::fontFor(const QRawFont &font, quint32 glyph)
{
    // The size is left out of the key, because the glyphs are stored at one fixed size and scaled
    // when shown. Text of one typeface at 8 and at 20 pixels uses the same fonts.
    const QString typeface = font.familyName() + u'|' + font.styleName() + u'|' +
        QString::number(font.weight()) + u'|' + QString::number(int(font.style()));
    QList<int> &indexes = typefaces[typeface];
    // A glyph may sit in an earlier font that is already full, so all fonts of the typeface are
    // searched before the last is offered for a new one. Otherwise a glyph could be stored twice.
    for (const int index : std::as_const(indexes)) {
        if (fonts.at(index).codes.contains(glyph))
            return index;
    }
    // The 257th different glyph of a typeface opens its second font. This method only finds the
    // place; text() enters the glyph, and relies on the font returned having a free code if it
    // lacks the glyph.
    if (indexes.isEmpty() || fonts.at(indexes.last()).glyphs.size() == CodesPerFont) {
        Font added;
        added.object = newObject();
        added.name = "/F" + QByteArray::number(fonts.size());
        added.face = font;
        added.face.setPixelSize(GlyphUnits);
        indexes << int(fonts.size());
        fonts << added;
    }
    return indexes.last();
}

// A content stream of a page or a form: what each element draws, with the graphics state set only
// where it changes. A form inherits the state it is drawn in, so colours and lines are unknown at
// first; but every form is drawn opaque, as a page starts.
class PdfDocument::Private::ContentStream
{
public:
    ContentStream(PdfDocument::Private &document, int decimals, bool inlined)
        : document(document), decimals(decimals), inlined(inlined)
    { }

    void draw(const Drawing &drawing);
    QByteArray out;
    bool usesResources = false;

private:
    void shape(const Drawing::Shape &shape);
    void placement(const Drawing::Placement &placement);
    void text(const Drawing::Text &text);
    void setAlphas(qreal fill, qreal stroke);
    void setColour(const QColor &colour, std::optional<QRgb> *current, const char *operation);
    void setLine(const QPen &pen);

    PdfDocument::Private &document;
    int decimals;
    bool inlined;
    // Empty until a colour is first set in this stream, so that the first use is always written
    // out. The same goes for the line below, whose empty text matches no command.
    std::optional<QRgb> fill;
    std::optional<QRgb> stroke;
    std::pair<qreal, qreal> alphas {1, 1};
    QByteArray line;
};

void PdfDocument::Private::ContentStream::draw(const Drawing &drawing)
{
    for (const Drawing::Element &element : drawing.elements) {
        if (const auto *drawn = std::get_if<Drawing::Shape>(&element))
            shape(*drawn);
        else if (const auto *placed = std::get_if<Drawing::Placement>(&element))
            placement(*placed);
        else if (const auto *shown = std::get_if<Drawing::Text>(&element))
            text(*shown);
    }
}

void PdfDocument::Private::ContentStream::setAlphas(qreal fillAlpha, qreal strokeAlpha)
{
    // Starts from opaque, which holds only because placement() returns to opaque before it draws a
    // symbol. Without that, a form placed after a translucent shape would inherit its alpha
    // unnoticed.
    if (alphas == std::pair {fillAlpha, strokeAlpha})
        return;
    alphas = {fillAlpha, strokeAlpha};
    out += document.stateFor(fillAlpha, strokeAlpha) + " gs\n";
    usesResources = true;
}

void PdfDocument::Private::ContentStream::setColour(const QColor &colour,
                                                    std::optional<QRgb> *current,
                                                    const char *operation)
{
    // Compares without alpha, which PDF keeps apart in the graphics state that setAlphas()
    // chooses. Two colours that differ only in opacity need no new colour operator.
    if (*current == colour.rgb())
        return;
    *current = colour.rgb();
    out += numberText(colour.redF(), 3) + ' ' + numberText(colour.greenF(), 3) + ' ' +
        numberText(colour.blueF(), 3) + ' ' + operation + '\n';
}

void PdfDocument::Private::ContentStream::setLine(const QPen &pen)
{
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    const int join = pen.joinStyle() == Qt::RoundJoin ? 1
        : pen.joinStyle() == Qt::BevelJoin            ? 2
                                                      : 0;
    const QByteArray wanted = numberText(pen.widthF(), 3) + " w " + QByteArray::number(cap) +
        " J " + QByteArray::number(join) + " j " + numberText(MiterLimitScale * pen.miterLimit()) +
        " M\n";
    if (wanted != line)
        out += wanted;
    line = wanted;
}

void PdfDocument::Private::ContentStream::shape(const Drawing::Shape &shape)
{
    const bool fills = shape.fill.alpha() > 0;
    const bool strokes = shape.stroke.style() != Qt::NoPen;
    // A part that isn't painted counts as opaque, so its colour doesn't call for a state of its
    // own.
    setAlphas(fills ? shape.fill.alphaF() : 1, strokes ? shape.stroke.color().alphaF() : 1);
    if (fills)
        setColour(shape.fill, &fill, "rg");
    if (strokes) {
        setColour(shape.stroke.color(), &stroke, "RG");
        setLine(shape.stroke);
    }
    appendPath(out, shape.path, decimals);
    const bool evenOdd = shape.path.fillRule() == Qt::OddEvenFill;
    out += fills && strokes ? (evenOdd ? "B*\n" : "B\n")
        : fills             ? (evenOdd ? "f*\n" : "f\n")
                            : "S\n";
}

void PdfDocument::Private::ContentStream::placement(const Drawing::Placement &placement)
{
    // Must precede both branches: the inner stream and the form each take it that they start
    // opaque.
    setAlphas(1, 1);
    if (inlined) {
        // Drawn here, in a state of its own.
        const Drawing &drawn = placement.symbol->drawing;
        // A fresh stream knows nothing of the colours and line set so far and writes its own. The
        // "q" and "Q" around it restore the state afterwards, so what this stream remembers of its
        // colours stays true. Its places follow from the size of the symbol's own drawing, not
        // from that of the one around it.
        ContentStream inner(document, Drawing::decimalsOf(drawn.bounds()), true);
        inner.draw(drawn);
        usesResources = usesResources || inner.usesResources;
        out += "q " + transformText(placement.transform) + '\n' + inner.out + "Q\n";
        return;
    }
    // May write the form's object to the device at once. That doesn't break into this stream,
    // which is still only in memory.
    const QByteArray form = document.formOf(placement.symbol);
    usesResources = true;
    out += "q " + transformText(placement.transform) + ' ' + form + " Do Q\n";
}

void PdfDocument::Private::ContentStream::text(const Drawing::Text &text)
{
    setAlphas(text.colour.alphaF(), 1);
    setColour(text.colour, &fill, "rg");
    out += "BT\n";
    usesResources = true;
    const qreal size = text.font.pixelSize();
    qsizetype current = -1;
    qreal expected = 0; // where the next glyph goes unless moved
    for (qsizetype i = 0; i < text.glyphs.size(); ++i) {
        const quint32 glyph = text.glyphs.at(i);
        // Asked for before the reference below is taken, since it may add a font and so move the
        // list's elements.
        const qsizetype index = document.fontFor(text.font, glyph);
        Font &font = document.fonts[index];
        int code = font.codes.value(glyph, -1);
        // The next free code is the number of glyphs so far. The characters noted at a glyph's
        // first use are what copying or searching the text yields; later uses don't change them.
        if (code < 0) {
            code = int(font.glyphs.size());
            font.codes.insert(glyph, code);
            font.glyphs << glyph;
            font.characters << text.characters.value(i);
        }
        const QPointF at = text.positions.at(i);
        const qreal apart = at.x() - expected;
        if (index != current || qAbs(apart) > size) {
            // The text set anew where the font changes or it moves on by more than kerning.
            if (current >= 0)
                out += "] TJ\n";
            // The page runs downwards but the outlines are stored upright, so the -1 turns the
            // glyphs over again. The product flips and moves the glyph to its position first and
            // applies the text's own transform after that.
            out += font.name + ' ' + numberText(size, 3) + " Tf " +
                transformText(QTransform(1, 0, 0, -1, at.x(), at.y()) * text.transform).chopped(2) +
                "Tm [";
            current = index;
        } else if (qAbs(apart) * GlyphUnits / size >= 0.05) {
            out += numberText(-apart * GlyphUnits / size, 1) + ' ';
        }
        // Codes run from 0 to 255, so two digits always hold one: 10 becomes 0a.
        out += '<' + QByteArray::number(code, 16).rightJustified(2, '0') + '>';
        const qreal advance =
            font.face.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics).value(0).x();
        // The advance is in thousandths, as the face is set at 1000 pixels: 500 at size 20 moves
        // on by 10.
        expected = at.x() + advance * size / GlyphUnits;
    }
    out += "] TJ\nET\n";
}

QByteArray PdfDocument::Private::content(const Drawing &drawing, int decimals, bool *usesResources,
                                         bool inlined)
{
    ContentStream stream(*this, decimals, inlined);
    stream.draw(drawing);
    *usesResources = stream.usesResources;
    return stream.out;
}

// Writes a Type 3 font, whose glyphs are small content streams. The streams, the character map and
// the table of procedures go out first, each under a new number, and the font under the number
// reserved for it, which ties them together.
void PdfDocument::Private::writeFont(const Font &font)
{
    // Each glyph's outline, its width and its box, upright in a thousand units to the size.
    const QTransform upright(1, 0, 0, -1, 0, 0);
    const QList<QPointF> advances =
        font.face.advancesForGlyphIndexes(font.glyphs, QRawFont::UseDesignMetrics);
    QByteArray procs;
    QByteArray widths;
    QByteArray differences;
    QRectF fontBox;
    for (qsizetype code = 0; code < font.glyphs.size(); ++code) {
        const QPainterPath outline = upright.map(font.face.pathForGlyph(font.glyphs.at(code)));
        const QRectF box = outline.boundingRect();
        // A blank glyph such as a space has a null box, which leaves the union as it was.
        fontBox |= box;
        const QByteArray width = numberText(advances.value(code).x(), GlyphDecimals);
        // The "d1" operator takes the width, a zero, then the lower left and upper right corners.
        // After the flip y grows upwards, so Qt's top() is the lowest y and belongs to the first
        // corner. A glyph begun this way sets no colour and is painted in the fill colour of the
        // text.
        QByteArray data = width + " 0 ";
        appendPoint(data, box.left(), box.top(), GlyphDecimals);
        appendPoint(data, box.right(), box.bottom(), GlyphDecimals);
        data += "d1\n";
        appendPath(data, outline, GlyphDecimals);
        data += "f\n";
        const int number = newObject();
        writeStream(number, QByteArray(), data);
        const QByteArray name = "/g" + QByteArray::number(code);
        procs += name + ' ' + QByteArray::number(number) + " 0 R ";
        // No space is needed between the names, as the slash of the next one ends the last.
        differences += name;
        widths += width + ' ';
    }

    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <ff>\nendcodespacerange\n";
    // A full font of 256 glyphs gives blocks of 100, 100 and 56. A block has to state its count
    // before its entries, so it is worked out first.
    for (qsizetype first = 0; first < font.characters.size(); first += MappingsPerBlock) {
        const qsizetype count = qMin<qsizetype>(MappingsPerBlock, font.characters.size() - first);
        map += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype code = first; code < first + count; ++code) {
            map += '<' + QByteArray::number(int(code), 16).rightJustified(2, '0') + "> <" +
                hexOfUtf16(font.characters.at(code)) + ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int mapObject = newObject();
    writeStream(mapObject, QByteArray(), map);

    const int procsObject = newObject();
    beginObject(procsObject);
    write("<<" + procs + ">>\nendobj\n");
    beginObject(font.object);
    // The matrix brings a thousand units to one, which the size in "Tf" then scales. LastChar
    // can't fall below zero, since a font is made only when a glyph is about to go into it.
    write("<</Type /Font /Subtype /Type3 /FontBBox [" + numberText(fontBox.left(), 0) + ' ' +
          numberText(fontBox.top(), 0) + ' ' + numberText(fontBox.right(), 0) + ' ' +
          numberText(fontBox.bottom(), 0) + "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs " +
          QByteArray::number(procsObject) + " 0 R /Encoding <</Type /Encoding /Differences [0" +
          differences + "]>> /FirstChar 0 /LastChar " + QByteArray::number(font.glyphs.size() - 1) +
          " /Widths [" + widths + "] /ToUnicode " + QByteArray::number(mapObject) +
          " 0 R /Resources " + QByteArray::number(ResourcesObject) + " 0 R>>\nendobj\n");
}

PdfDocument::PdfDocument(QIODevice *device) : d(std::make_unique<Private>(device)) { }

PdfDocument::~PdfDocument() = default;

// Only kept here, like the creator; finish() writes both, so they may be set at any time before
// it.
void PdfDocument::setTitle(const QString &title) { d->title = title; }

void PdfDocument::setCreator(const QString &creator) { d->creator = creator; }

bool PdfDocument::addPage(const Drawing &drawing, const QSizeF &size, const QColor &ground)
{
    if (!d->started) {
        // Bytes past ASCII in the second line mark the file as binary.
        d->write("%PDF-1.5\n%\xe2\xe3\xcf\xd3\n");
        d->started = true;
    }
    const QByteArray width = numberText(size.width());
    // One text serves both the flip and the page's box, so that the two agree to the last place
    // even when the height is rounded.
    const QByteArray height = numberText(size.height());
    // Points from the page's top left corner, downwards, as the drawing has them.
    QByteArray data = "1 0 0 -1 0 " + height + " cm\n";
    Drawing grounded;
    // The ground goes in as the first element, beneath the drawing. A fully transparent one adds
    // nothing, and the page keeps the viewer's own background.
    if (ground.alpha() > 0) {
        QPainterPath whole;
        whole.addRect(QRectF(QPointF(0, 0), size));
        grounded.elements << Drawing::Shape {whole, ground, QPen(Qt::NoPen)};
    }
    grounded.elements += drawing.elements;
    bool usesResources = false;
    // Has to be complete before the next object begins, because it can write the objects of forms
    // on its way.
    data += d->content(grounded, PageDecimals, &usesResources);
    const int contents = d->newObject();
    d->writeStream(contents, QByteArray(), data);
    const int page = d->newObject();
    d->beginObject(page);
    // The parent and the resources are referred to by their reserved numbers; both objects appear
    // only when finish() writes them.
    d->write("<</Type /Page /Parent " + QByteArray::number(PagesObject) + " 0 R /MediaBox [0 0 " +
             width + ' ' + height + "] /Resources " + QByteArray::number(ResourcesObject) +
             " 0 R /Contents " + QByteArray::number(contents) + " 0 R>>\nendobj\n");
    d->pages << page;
    // Also false if an earlier write failed, since ok never comes back on.
    return d->ok;
}

bool PdfDocument::finish()
{
    // Without a page not even the header has been written, and there is no document to end.
    if (!d->started)
        return false;
    // Written only now, when no page can add another glyph. It comes before the index because
    // writeFont() takes new object numbers.
    for (const Font &font : std::as_const(d->fonts))
        d->writeFont(font);
    QByteArray fontEntries;
    for (const Font &font : std::as_const(d->fonts))
        fontEntries += font.name + ' ' + QByteArray::number(font.object) + " 0 R ";

    d->beginObject(ResourcesObject);
    // One dictionary for all pages and for the forms that need it, so a name such as /F0 or /S0
    // means the same everywhere in the document.
    d->write("<</ProcSet [/PDF /Text] /XObject <<" + d->formEntries + ">> /ExtGState <<" +
             d->stateEntries + ">> /Font <<" + fontEntries + ">>>>\nendobj\n");
    QByteArray kids;
    for (const int page : std::as_const(d->pages))
        kids += QByteArray::number(page) + " 0 R ";
    d->beginObject(PagesObject);
    d->write("<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(d->pages.size()) +
             ">>\nendobj\n");
    d->beginObject(CatalogObject);
    d->write("<</Type /Catalog /Pages " + QByteArray::number(PagesObject) + " 0 R>>\nendobj\n");
    d->beginObject(InfoObject);
    d->write("<</Title " + literalString(d->title) + " /Creator " + literalString(d->creator) +
             ">>\nendobj\n");

    // The index of the objects, as a stream of its own: the type of each entry, where the object
    // starts, its generation.
    const int indexObject = d->newObject();
    // The index lists itself too. Its own offset must be entered before the entries are built, and
    // nothing may be written between here and its object, or the offset would be wrong.
    d->offsets.resize(indexObject, -1);
    d->offsets[indexObject - 1] = d->written;
    QByteArray entries;
    // Seven bytes an entry, highest byte first, to match the widths 1, 4 and 2 declared below. An
    // object at offset 1000 gives 1, then 0 0 3 232, then 0 0.
    const auto entry = [&](char type, qint64 offset, int generation) {
        entries += type;
        for (int shift = 24; shift >= 0; shift -= 8)
            entries += char((offset >> shift) & 0xff);
        entries += char((generation >> 8) & 0xff);
        entries += char(generation & 0xff);
    };
    constexpr int FreeGeneration = 65535;
    // Object 0 doesn't exist but must head the list as a free entry. The offsets after it start
    // with object 1, so the place of an entry is its object's number.
    entry(0, 0, FreeGeneration);
    for (const qint64 offset : std::as_const(d->offsets))
        entry(1, offset, 0);
    const qint64 index = d->written;
    // This dictionary takes the place of a trailer, so it names the catalog and the information
    // too. Its size is one more than the highest number, to count object 0.
    d->writeStream(indexObject,
                   "/Type/XRef/Size " + QByteArray::number(indexObject + 1) + "/W[1 4 2]/Root " +
                       QByteArray::number(CatalogObject) + " 0 R/Info " +
                       QByteArray::number(InfoObject) + " 0 R",
                   entries);
    // A reader begins at the end of the file and finds the index by this offset, which was noted
    // before the index was written.
    const QByteArray table = "startxref\n" + QByteArray::number(index) + "\n%%EOF\n";
    d->write(table);
    return d->ok;
}
