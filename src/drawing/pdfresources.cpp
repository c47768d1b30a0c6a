// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfresources.h"

#include <QRawFont>

#include "drawing/numberformat.h"
#include "drawing/pdffile.h"
#include "drawing/pdfform.h"
#include "drawing/pdftype3font.h"

// Gathers what the content streams draw with and hands back the names or fonts they refer to.
// Opacities are found again by their written text, symbols by their address, and fonts by typeface
// and then glyph. Writing a form passes this object on to the form's content, which may add states
// and fonts of its own. write() comes last, since fonts gain glyphs and the dictionary gains
// entries as long as anything is drawn.
PdfResources::PdfResources(PdfFile &file) : file(file) { }

PdfResources::~PdfResources() = default;

QByteArray PdfResources::extGState(qreal fill, qreal stroke)
{
    using NumberFormat::FractionDecimals;
    const PdfDictionary state = PdfDictionary()
                                    .set("ca", PdfNumber {fill, FractionDecimals})
                                    .set("CA", PdfNumber {stroke, FractionDecimals});
    // The key is the state as written, so opacities that round to the same digits share one
    // ExtGState.
    auto found = extGStateNames.constFind(state.body());
    if (found == extGStateNames.cend()) {
        // Nothing is removed from the hash, so its size is a number not yet used: A0, then A1.
        const QByteArray name = 'A' + QByteArray::number(extGStateNames.size());
        found = extGStateNames.insert(state.body(), name);
        extGStates.set(name, state);
    }
    return *found;
}

QByteArray PdfResources::form(const std::shared_ptr<const Drawing::Symbol> &symbol)
{
    auto found = forms.constFind(symbol.get());
    if (found != forms.cend())
        return *found;
    const PdfReference object = PdfForm::write(file, *this, symbol->drawing);
    const QByteArray name = 'S' + QByteArray::number(forms.size());
    xObjects.set(name, object);
    keptSymbols << symbol;
    return *forms.insert(symbol.get(), name);
}

PdfType3Font &PdfResources::fontFor(const QRawFont &font, quint32 glyph)
{
    // The size is left out of the key: a font holds its outlines at GlyphUnits, so text of one
    // typeface at any size shares it.
    const QString typeface = font.familyName() + u'|' + font.styleName() + u'|' +
        QString::number(font.weight()) + u'|' + QString::number(int(font.style()));
    QList<PdfType3Font *> &ofTypeface = typefaces[typeface];
    // Full fonts are searched too, as a glyph keeps the code it was first given.
    for (PdfType3Font *candidate : std::as_const(ofTypeface)) {
        if (candidate->contains(glyph))
            return *candidate;
    }
    // Only the last font can have room, because a new one is started when it is full: the 257th
    // distinct glyph of a typeface opens a second font. The glyph gets its code later, in
    // codeOf().
    if (ofTypeface.isEmpty() || ofTypeface.last()->isFull()) {
        const QByteArray name = 'F' + QByteArray::number(qsizetype(fonts.size()));
        // The object number is reserved now and written in write(). The font is held by pointer,
        // so the addresses in `typefaces` stay valid when the vector grows.
        fonts.push_back(std::make_unique<PdfType3Font>(name, file.newObject(), font));
        ofTypeface << fonts.back().get();
    }
    return *ofTypeface.last();
}

void PdfResources::write()
{
    for (const auto &font : fonts)
        font->write(file, PdfFile::Resources);
    PdfDictionary fontEntries(PdfLayout::Listed);
    for (const auto &font : fonts)
        fontEntries.set(font->name(), font->object());
    file.writeObject(PdfFile::Resources,
                     PdfDictionary()
                         .set("ProcSet", PdfArray() << PdfName {"PDF"} << PdfName {"Text"})
                         .set("XObject", xObjects)
                         .set("ExtGState", extGStates)
                         .set("Font", fontEntries));
}
