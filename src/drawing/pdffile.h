// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFFILE_H
#define PDFFILE_H

#include <QByteArray>
#include <QList>

#include "drawing/pdfobjects.h"

class QIODevice;

// The objects of a PDF file as they are written: their numbers, where each starts, the
// cross-reference table that lists them, and the trailer that leads a reader to it.
class PdfFile
{
public:
    // The objects whose numbers are known before any page is written; the rest follow.
    static constexpr PdfReference Catalog {1};
    static constexpr PdfReference Pages {2};
    static constexpr PdfReference Resources {3};
    static constexpr PdfReference Info {4};

    explicit PdfFile(QIODevice *device) : device(device) { }

    // Whether every byte so far was written.
    bool ok() const { return good; }
    bool started() const { return header; }

    // The header, once, before the first object.
    void begin();
    PdfReference newObject() { return {nextObject++}; }
    void writeObject(PdfReference object, const PdfDictionary &dictionary);
    // A stream object of `data`, compressed, with the entries of `dictionary`.
    void writeStream(PdfReference object, const PdfDictionary &dictionary, const QByteArray &data);
    // The cross-reference table, the trailer and the end of the file.
    bool finish();

private:
    void beginObject(PdfReference object);
    void write(const QByteArray &bytes);

    QIODevice *device;
    bool good = true;
    bool header = false;
    qint64 written = 0;
    int nextObject = Info.number + 1;
    QList<qint64> offsets;
};

#endif // PDFFILE_H
