// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFTYPE3FONT_H
#define PDFTYPE3FONT_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QStringList>

#include "drawing/pdfobjects.h"

class PdfFile;

// A Type 3 font of the document: up to CodesPerFont glyphs of one typeface, each shown by a
// one-byte code and drawn from its outline, with a ToUnicode map that tells a reader the
// characters each stands for.
class PdfType3Font
{
public:
    // The units of a font's glyphs: a thousand to the size it is set at.
    static constexpr int GlyphUnits = 1000;
    static constexpr int CodesPerFont = 256;

    // A font named `name`, whose dictionary is `object`, of the typeface of `face`.
    PdfType3Font(const QByteArray &name, PdfReference object, const QRawFont &face);

    const QByteArray &name() const { return fontName; }
    PdfReference object() const { return dictionary; }
    bool isFull() const { return glyphs.size() == CodesPerFont; }
    bool contains(quint32 glyph) const { return codes.contains(glyph); }

    // The code of `glyph`, given one the first time, which stands for `characters`.
    int codeOf(quint32 glyph, const QString &characters);
    // How far `glyph` moves the text on, in glyph units.
    qreal advanceOf(quint32 glyph) const;

    // The glyphs' procedures, the ToUnicode map and the font's dictionary, whose resources, for
    // its glyphs' procedures, are `resources`.
    void write(PdfFile &file, PdfReference resources) const;

private:
    QByteArray toUnicodeMap() const;

    QByteArray fontName;
    PdfReference dictionary;
    QRawFont face; // at GlyphUnits pixels
    QHash<quint32, int> codes;
    QList<quint32> glyphs;
    QStringList characters;
};

#endif // PDFTYPE3FONT_H
