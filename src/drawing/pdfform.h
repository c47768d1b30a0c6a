// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFFORM_H
#define PDFFORM_H

#include "drawing/pdfobjects.h"

class Drawing;
class PdfFile;
class PdfResources;

// A form XObject: a drawing written once in the document, which pages draw by its name wherever
// it is placed. What the drawing places is drawn within it, so that a form of many small
// symbols, as the labels are of their glyphs, is one stream.
namespace PdfForm {

// Writes the form of `drawing`, which takes what it uses from `resources`.
PdfReference write(PdfFile &file, PdfResources &resources, const Drawing &drawing);

} // namespace PdfForm

#endif // PDFFORM_H
