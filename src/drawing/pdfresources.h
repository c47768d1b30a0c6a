// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFRESOURCES_H
#define PDFRESOURCES_H

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/pdfobjects.h"

class PdfFile;
class PdfType3Font;
class QRawFont;

// The document's one resource dictionary, which every page, form and glyph procedure shares:
// the ExtGStates of the opacities drawn with, the form XObject of each symbol, and the Type 3
// fonts of the text. Each is added when first used; forms are written at once, fonts at the end.
class PdfResources
{
public:
    explicit PdfResources(PdfFile &file);
    ~PdfResources();
    PdfResources(const PdfResources &) = delete;
    PdfResources &operator=(const PdfResources &) = delete;

    // The name, in the dictionary, of the ExtGState that sets these opacities.
    QByteArray extGState(qreal fill, qreal stroke);
    // The name of the form XObject that draws `symbol`, written the first time.
    QByteArray form(const std::shared_ptr<const Drawing::Symbol> &symbol);
    // The font that shows `glyph` of `font`: one of its typeface's fonts, the last of them with
    // room where none has the glyph yet, or a new one.
    PdfType3Font &fontFor(const QRawFont &font, quint32 glyph);

    // The fonts, then the dictionary itself.
    void write();

private:
    PdfFile &file;
    PdfDictionary extGStates {PdfLayout::Listed};
    QHash<QByteArray, QByteArray> extGStateNames;
    // The name of each symbol's form, by the symbol, which is kept so that no other takes its
    // place while the document is written.
    PdfDictionary xObjects {PdfLayout::Listed};
    QHash<const Drawing::Symbol *, QByteArray> forms;
    QList<std::shared_ptr<const Drawing::Symbol>> keptSymbols;
    // The fonts of each typeface, the last the one that takes new glyphs.
    std::vector<std::unique_ptr<PdfType3Font>> fonts;
    QHash<QString, QList<PdfType3Font *>> typefaces;
};

#endif // PDFRESOURCES_H
