// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFDOCUMENT_H
#define PDFDOCUMENT_H

#include <QColor>
#include <QSizeF>
#include <QString>

#include <memory>

class Drawing;
class QIODevice;

// Writes drawings as the pages of a PDF file, each page as soon as it is added, so that a long
// document costs no more memory than its longest page.
//
// A symbol is written once in the document, as a form that every page and form draws by name,
// however often it is placed. Text is real text: its glyphs are those of a font the document
// embeds, drawn from the glyphs' outlines, with the characters each stands for, so that it reads
// back and can be searched.
class PdfDocument
{
public:
    explicit PdfDocument(QIODevice *device);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    void setTitle(const QString &title);
    void setCreator(const QString &creator);

    // A page `size` points large, with `drawing` on it in points from its top left corner,
    // over `ground` unless that is transparent.
    bool addPage(const Drawing &drawing, const QSizeF &size,
                 const QColor &ground = Qt::transparent);
    // Writes what is left: the fonts, the resources, the list of pages and the cross-reference
    // stream.
    bool finish();

private:
    class Private;
    std::unique_ptr<Private> d;
};

#endif // PDFDOCUMENT_H
