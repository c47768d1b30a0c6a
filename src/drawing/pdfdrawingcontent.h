// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFDRAWINGCONTENT_H
#define PDFDRAWINGCONTENT_H

#include "drawing/drawing.h"
#include "drawing/pdfcontentstream.h"

class PdfResources;

// A drawing as the content stream of a page or a form: what each element draws, with the
// resources it takes from the document's.
class PdfDrawingContent
{
public:
    enum class Symbols {
        AsForms, // each placed symbol drawn by its form
        Inline, // each placed symbol drawn where it is placed, as a form draws what it places
    };

    PdfDrawingContent(PdfResources &resources, int decimals, Symbols symbols)
        : resources(resources), stream(decimals), symbols(symbols)
    { }

    void draw(const Drawing &drawing);
    // The stream, after what is drawn before it, such as a page's transform.
    PdfContentStream &content() { return stream; }
    // Whether it draws with any of the document's resources.
    bool usesResources() const { return used; }

private:
    void shape(const Drawing::Shape &shape);
    void placement(const Drawing::Placement &placement);
    void text(const Drawing::Text &text);
    void setOpacities(qreal fill, qreal stroke);

    PdfResources &resources;
    PdfContentStream stream;
    Symbols symbols;
    bool used = false;
};

#endif // PDFDRAWINGCONTENT_H
