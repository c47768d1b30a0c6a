// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfdocument.h"

#include <QPainterPath>

#include "drawing/drawing.h"
#include "drawing/pdfdrawingcontent.h"
#include "drawing/pdffile.h"
#include "drawing/pdfresources.h"

// Turns each drawing into a content stream and a page object that go to the file as the page is
// added, and holds back what later pages can still add to: the list of pages and the shared
// resources. The pages name their parent and resources by fixed references, so those objects can
// follow them in the file. addPage() begins the file, and finish() comes last, writing the held
// objects and failing if the file was never started.
class PdfDocument::Private
{
public:
    explicit Private(QIODevice *device) : file(device), resources(file) { }

    PdfFile file;
    // Built from the file, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    PdfResources resources;
    PdfArray pages {PdfLayout::Listed};
    int pageCount = 0;
    QString title;
    QString creator;
};

PdfDocument::PdfDocument(QIODevice *device) : d(std::make_unique<Private>(device)) { }

// Defined here, where Private is complete, as the unique_ptr needs that to delete it.
PdfDocument::~PdfDocument() = default;

void PdfDocument::setTitle(const QString &title) { d->title = title; }

void PdfDocument::setCreator(const QString &creator) { d->creator = creator; }

bool PdfDocument::addPage(const Drawing &drawing, const QSizeF &size, const QColor &ground)
{
    d->file.begin();
    Drawing grounded;
    // The ground goes in as the first shape, so that everything in the drawing is painted over it.
    if (ground.alpha() > 0) {
        QPainterPath whole;
        whole.addRect(QRectF(QPointF(0, 0), size));
        grounded.elements << Drawing::Shape {whole, ground, QPen(Qt::NoPen)};
    }
    grounded.elements += drawing.elements;
    PdfDrawingContent content(d->resources, NumberFormat::CoordinateDecimals,
                              PdfDrawingContent::Symbols::AsForms);
    // Points from the page's top left corner, downwards, as the drawing has them.
    content.content().concat(QTransform(1, 0, 0, -1, 0, size.height()));
    // The flip has to be in the stream before anything is drawn. On a page 800 points high, a y of
    // 100 in the drawing lands 700 points above the bottom edge.
    content.draw(grounded);
    const PdfReference contents = d->file.newObject();
    d->file.writeStream(contents, PdfDictionary(), content.content().data());
    const PdfReference page = d->file.newObject();
    d->file.writeObject(
        page,
        PdfDictionary()
            .set("Type", PdfName {"Page"})
            .set("Parent", PdfFile::Pages)
            .set("MediaBox",
                 PdfArray() << 0 << 0 << PdfNumber {size.width(), NumberFormat::CoordinateDecimals}
                            << PdfNumber {size.height(), NumberFormat::CoordinateDecimals})
            .set("Resources", PdfFile::Resources)
            .set("Contents", contents));
    d->pages << page;
    ++d->pageCount;
    return d->file.ok();
}

bool PdfDocument::finish()
{
    if (!d->file.started())
        return false;
    // Waits until the last page is in, as drawing a page can still ask for new forms, fonts and
    // opacities.
    d->resources.write();
    d->file.writeObject(PdfFile::Pages,
                        PdfDictionary()
                            .set("Type", PdfName {"Pages"})
                            .set("Kids", d->pages)
                            .set("Count", d->pageCount));
    d->file.writeObject(
        PdfFile::Catalog,
        PdfDictionary().set("Type", PdfName {"Catalog"}).set("Pages", PdfFile::Pages));
    // The title and creator are read only now, so they may be set before or after the pages.
    d->file.writeObject(
        PdfFile::Info,
        PdfDictionary().set("Title", PdfString {d->title}).set("Creator", PdfString {d->creator}));
    return d->file.finish();
}
