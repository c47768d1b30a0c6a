// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdffile.h"

#include <QIODevice>

namespace {

// The version the file keeps to: 1.4, which print workflows often ask for; nothing it writes
// needs a later one. The cross-reference table that 1.4 has costs twenty bytes an object,
// some three hundred bytes a diagram more than a compressed cross-reference stream.
constexpr char Header[] = "%PDF-1.4\n"
                          // Bytes past ASCII in the second line mark the file as binary.
                          "%\xe2\xe3\xcf\xd3\n";

// zlib's stream without the length that qCompress() puts before it.
constexpr int CompressedLengthBytes = 4;
constexpr int CompressionLevel = 9;

// An entry of the cross-reference table: the object's offset and its generation, in so many
// decimal digits.
constexpr int OffsetDigits = 10;
constexpr int GenerationDigits = 5;
// The generation of the list of free objects' head, object 0, which is never used.
constexpr int FreeHeadGeneration = 65535;

} // namespace

void PdfFile::write(const QByteArray &bytes)
{
    if (!good)
        return;
    good = device->write(bytes) == bytes.size();
    written += bytes.size();
}

void PdfFile::begin()
{
    if (header)
        return;
    write(Header);
    header = true;
}

void PdfFile::beginObject(PdfReference object)
{
    if (offsets.size() < object.number)
        offsets.resize(object.number, -1);
    offsets[object.number - 1] = written;
    write(QByteArray::number(object.number) + " 0 obj\n");
}

void PdfFile::writeObject(PdfReference object, const PdfDictionary &dictionary)
{
    beginObject(object);
    write(dictionary.bytes() + "\nendobj\n");
}

void PdfFile::writeStream(PdfReference object, const PdfDictionary &dictionary,
                          const QByteArray &data)
{
    const QByteArray compressed = qCompress(data, CompressionLevel).mid(CompressedLengthBytes);
    // The stream's own entries follow the dictionary's.
    const PdfDictionary stream = PdfDictionary()
                                     .set("Filter", PdfName {"FlateDecode"})
                                     .set("Length", int(compressed.size()));
    beginObject(object);
    write("<<" + dictionary.body() + ' ' + stream.body() + ">>\nstream\n");
    write(compressed);
    write("\nendstream\nendobj\n");
}

bool PdfFile::finish()
{
    // The classic table: an entry of twenty bytes an object, the offset and the generation in
    // decimal digits, then the trailer that names the catalogue.
    const qint64 start = written;
    QByteArray table = "xref\n0 " + QByteArray::number(offsets.size() + 1) + '\n';
    const auto entry = [&table](qint64 offset, int generation, char kind) {
        table += QByteArray::number(offset).rightJustified(OffsetDigits, '0') + ' ' +
            QByteArray::number(generation).rightJustified(GenerationDigits, '0') + ' ' + kind +
            " \n";
    };
    entry(0, FreeHeadGeneration, 'f');
    // An object numbered but never written is free.
    for (const qint64 offset : std::as_const(offsets))
        entry(qMax<qint64>(offset, 0), 0, offset < 0 ? 'f' : 'n');
    write(table);
    write("trailer\n" +
          PdfDictionary(PdfLayout::Packed)
              .set("Size", int(offsets.size()) + 1)
              .set("Root", Catalog)
              .set("Info", Info)
              .bytes() +
          "\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n");
    return good;
}
