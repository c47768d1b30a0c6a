// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdffile.h"

#include <QIODevice>

namespace {

// The version the file keeps to: cross-reference streams came with 1.5.
constexpr char Header[] = "%PDF-1.5\n"
                          // Bytes past ASCII in the second line mark the file as binary.
                          "%\xe2\xe3\xcf\xd3\n";
// zlib's stream without the length that qCompress() puts before it.
constexpr int CompressedLengthBytes = 4;
constexpr int CompressionLevel = 9;

// An entry of the cross-reference stream: its type, where the object starts (or the next free
// object), and its generation, in so many bytes each, most significant first.
enum EntryType : char { FreeEntry = 0, InUseEntry = 1 };
constexpr int TypeBytes = 1;
constexpr int OffsetBytes = 4;
constexpr int GenerationBytes = 2;
// The generation of the list of free objects' head, object 0, which is never used.
constexpr int FreeHeadGeneration = 65535;

void appendBigEndian(QByteArray &out, qint64 value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xff);
}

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
    const PdfReference crossReferences = newObject();
    offsets.resize(crossReferences.number, -1);
    offsets[crossReferences.number - 1] = written;
    QByteArray entries;
    const auto entry = [&](EntryType type, qint64 offset, int generation) {
        appendBigEndian(entries, type, TypeBytes);
        appendBigEndian(entries, offset, OffsetBytes);
        appendBigEndian(entries, generation, GenerationBytes);
    };
    entry(FreeEntry, 0, FreeHeadGeneration);
    for (const qint64 offset : std::as_const(offsets))
        entry(InUseEntry, offset, 0);
    const qint64 start = written;
    writeStream(crossReferences,
                PdfDictionary(PdfLayout::Packed)
                    .set("Type", PdfName {"XRef"})
                    .set("Size", crossReferences.number + 1)
                    .set("W", PdfArray() << TypeBytes << OffsetBytes << GenerationBytes)
                    .set("Root", Catalog)
                    .set("Info", Info),
                entries);
    write("startxref\n" + QByteArray::number(start) + "\n%%EOF\n");
    return good;
}
