// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdftype3font.h"

#include <QPainterPath>

#include "drawing/numberformat.h"
#include "drawing/pdfcontentstream.h"
#include "drawing/pdffile.h"

namespace {

// The places of a glyph's outline and width, in glyph units.
constexpr int GlyphDecimals = 1;
// The places of the font's box, in glyph units.
constexpr int BoxDecimals = 0;
// The places that write one glyph unit to the size, 1 / GlyphUnits.
constexpr int GlyphUnitDecimals = 3;
// The entries of a ToUnicode map that one of its blocks may hold.
constexpr int MappingsPerBlock = 100;

// Two digits match the one-byte codespace that toUnicodeMap() declares: code 10 is "<0a>".
QByteArray codeText(qsizetype code)
{
    return '<' + QByteArray::number(int(code), 16).rightJustified(2, '0') + '>';
}

} // namespace

PdfType3Font::PdfType3Font(const QByteArray &name, PdfReference object, const QRawFont &font)
    : fontName(name), dictionary(object), face(font)
{
    // At this size in pixels the face gives its outlines and advances directly in glyph units. The
    // caller's font keeps its own size.
    face.setPixelSize(GlyphUnits);
}

// Codes run from 0 in the order glyphs are first used. `glyphs` and `characters` are indexed by
// code and `codes` is the way back, so the three must grow together. The caller picks a font that
// has the glyph or has room, as PdfResources::fontFor() does; a full font is not checked for here.
// A glyph met again keeps the characters of its first use.
int PdfType3Font::codeOf(quint32 glyph, const QString &stands)
{
    int code = codes.value(glyph, -1);
    if (code < 0) {
        code = int(glyphs.size());
        codes.insert(glyph, code);
        glyphs << glyph;
        characters << stands;
    }
    return code;
}

qreal PdfType3Font::advanceOf(quint32 glyph) const
{
    // Design metrics, as write() uses for the Widths, so that text is laid out by the advances the
    // font declares. Where the face returns no advance, it is 0.
    return face.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics).value(0).x();
}

QByteArray PdfType3Font::toUnicodeMap() const
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <ff>\nendcodespacerange\n";
    // 250 characters make blocks of 100, 100 and 50; the count before each block must equal its
    // lines.
    for (qsizetype first = 0; first < characters.size(); first += MappingsPerBlock) {
        const qsizetype count = qMin<qsizetype>(MappingsPerBlock, characters.size() - first);
        map += QByteArray::number(count) + " beginbfchar\n";
        // One code may stand for several characters: a ligature of "fi" at code 12 is "<0c>
        // <00660069>".
        for (qsizetype code = first; code < first + count; ++code)
            map += codeText(code) + " <" + PdfString::utf16Hex(characters.at(code)) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// Called once the text is drawn, since a glyph coded later would have no procedure. Each glyph
// takes an object number here, and the map and the list of procedures take one each; the font's
// own number was given when it was made, so text could refer to it already.
void PdfType3Font::write(PdfFile &file, PdfReference resources) const
{
    // Each glyph's outline, its width and its box, upright in glyph units.
    const QTransform upright(1, 0, 0, -1, 0, 0);
    // In the order of `glyphs`, so an advance is found by its code.
    const QList<QPointF> advances =
        face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    PdfDictionary procedures(PdfLayout::Listed);
    PdfArray widths(PdfLayout::Listed);
    PdfArray differences(PdfLayout::Packed);
    // The names that follow take successive codes from this 0: "[0/g0/g1]" gives code 0 to g0 and
    // code 1 to g1.
    differences << 0;
    QRectF fontBox;
    for (qsizetype code = 0; code < glyphs.size(); ++code) {
        const QPainterPath outline = upright.map(face.pathForGlyph(glyphs.at(code)));
        const QRectF box = outline.boundingRect();
        // A glyph without an outline, such as a space, has a null box, which leaves the union as
        // it was.
        fontBox |= box;
        const PdfNumber width {advances.value(code).x(), GlyphDecimals};
        PdfContentStream procedure(GlyphDecimals);
        // A Type 3 glyph procedure has to state its width and box before it draws. The width is
        // the one put in Widths.
        procedure.setGlyphWidth(width.value, box);
        procedure.appendPath(outline);
        procedure.paintPath(true, false, false);
        const PdfReference object = file.newObject();
        file.writeStream(object, PdfDictionary(), procedure.data());
        const QByteArray name = 'g' + QByteArray::number(code);
        procedures.set(name, object);
        differences << PdfName {name};
        widths << width;
    }

    const PdfReference map = file.newObject();
    file.writeStream(map, PdfDictionary(), toUnicodeMap());
    const PdfReference procedureList = file.newObject();
    file.writeObject(procedureList, procedures);

    // 1 / 1000 is 0.001, which the three places of GlyphUnitDecimals write exactly.
    const qreal unit = 1.0 / GlyphUnits;
    // The outlines are already upright, so the matrix only scales, and top() of the font's box is
    // its lowest y: the corners come out lower left, then upper right, as FontBBox wants them.
    // Widths holds one entry for each code from FirstChar to LastChar.
    file.writeObject(
        dictionary,
        PdfDictionary()
            .set("Type", PdfName {"Font"})
            .set("Subtype", PdfName {"Type3"})
            .set("FontBBox",
                 PdfArray() << PdfNumber {fontBox.left(), BoxDecimals}
                            << PdfNumber {fontBox.top(), BoxDecimals}
                            << PdfNumber {fontBox.right(), BoxDecimals}
                            << PdfNumber {fontBox.bottom(), BoxDecimals})
            .set("FontMatrix",
                 PdfArray() << PdfNumber {unit, GlyphUnitDecimals} << 0 << 0
                            << PdfNumber {unit, GlyphUnitDecimals} << 0 << 0)
            .set("CharProcs", procedureList)
            .set("Encoding",
                 PdfDictionary().set("Type", PdfName {"Encoding"}).set("Differences", differences))
            .set("FirstChar", 0)
            .set("LastChar", int(glyphs.size() - 1))
            .set("Widths", widths)
            .set("ToUnicode", map)
            .set("Resources", resources));
}
