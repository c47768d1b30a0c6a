// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFOBJECTS_H
#define PDFOBJECTS_H

#include <QByteArray>
#include <QString>

// The values a PDF file is made of, each written as the file spells it: names, numbers, strings,
// references to indirect objects, arrays and dictionaries.

// A reference to an indirect object of the file, by its number: "12 0 R".
struct PdfReference
{
    int number = 0;
};

// A name: "/Type".
struct PdfName
{
    QByteArray name;
};

// A number to `decimals` places, in its shortest form.
struct PdfNumber
{
    qreal value;
    int decimals;
};

// A text string: literal where it is printable ASCII, else UTF-16 with its byte-order mark.
struct PdfString
{
    QString text;

    // The text's UTF-16 code units, four hexadecimal digits each.
    static QByteArray utf16Hex(const QString &text);
};

class PdfArray;
class PdfDictionary;

// Any value, as the bytes that write it.
class PdfValue
{
public:
    PdfValue(int number);
    PdfValue(const PdfNumber &number);
    PdfValue(const PdfName &name);
    PdfValue(const PdfReference &reference);
    PdfValue(const PdfString &string);
    PdfValue(const PdfArray &array);
    PdfValue(const PdfDictionary &dictionary);

    const QByteArray &bytes() const { return written; }
    // Whether it starts with a delimiter, so that nothing need part it from what goes before.
    bool delimited() const;

private:
    QByteArray written;
};

// How a container's items stand apart: Spaced, each after a space but the first; Packed, a space
// only where two would run together; Listed, each followed by a space, as a list grown item by
// item writes them.
enum class PdfLayout { Spaced, Packed, Listed };

class PdfArray
{
public:
    explicit PdfArray(PdfLayout layout = PdfLayout::Spaced) : layout(layout) { }

    PdfArray &operator<<(const PdfValue &value);
    QByteArray bytes() const { return '[' + items + ']'; }

private:
    PdfLayout layout;
    QByteArray items;
};

class PdfDictionary
{
public:
    explicit PdfDictionary(PdfLayout layout = PdfLayout::Spaced) : layout(layout) { }

    PdfDictionary &set(const QByteArray &key, const PdfValue &value);
    // The entries alone, without the brackets around them.
    const QByteArray &body() const { return entries; }
    QByteArray bytes() const { return "<<" + entries + ">>"; }

private:
    PdfLayout layout;
    QByteArray entries;
};

#endif // PDFOBJECTS_H
