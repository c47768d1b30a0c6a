// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfform.h"

#include <QtMath>

#include "drawing/drawing.h"
#include "drawing/numberformat.h"
#include "drawing/pdfdrawingcontent.h"
#include "drawing/pdffile.h"

namespace PdfForm {

// Draws the drawing into a content stream of its own and writes that as a stream object, whose
// reference it returns. Drawing comes first because it settles both the stream's data and whether
// the form needs resources. What it uses is added to `resources` on the way.
PdfReference write(PdfFile &file, PdfResources &resources, const Drawing &drawing)
{
    const QRectF box = drawing.bounds();
    PdfDrawingContent content(resources, NumberFormat::symbolDecimals(box),
                              PdfDrawingContent::Symbols::Inline);
    content.draw(drawing);
    // Its box in whole units around what it draws.
    PdfDictionary dictionary(PdfLayout::Packed);
    // A reader clips a form to its box, so the edges round outwards: 0.3 to 9.2 becomes 0 to 10.
    dictionary.set("Subtype", PdfName {"Form"})
        .set("BBox",
             PdfArray() << qFloor(box.left()) << qFloor(box.top()) << qCeil(box.right())
                        << qCeil(box.bottom()));
    // The reference suffices here: the dictionary's number is fixed, and PdfResources::write()
    // writes the object later.
    if (content.usesResources())
        dictionary.set("Resources", PdfFile::Resources);
    const PdfReference form = file.newObject();
    file.writeStream(form, dictionary, content.content().data());
    return form;
}

} // namespace PdfForm
