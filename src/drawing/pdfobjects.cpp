// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfobjects.h"

#include "drawing/numberformat.h"

namespace {

// The generation of every object of the file: none is ever replaced.
constexpr int Generation = 0;

// These characters end the token before them, so no space is needed ahead of a value that begins
// with one.
bool isDelimiter(char c)
{
    return c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')';
}

// Adds `value` to `out`, a container's items laid out as `layout` has them.
void appendItem(QByteArray &out, const PdfValue &value, PdfLayout layout)
{
    switch (layout) {
    case PdfLayout::Spaced:
        if (!out.isEmpty())
            out += ' ';
        out += value.bytes();
        break;
    case PdfLayout::Packed:
        // Two numbers need the space, as in "0 10", but a name after a number does not: 0, /g0 and
        // /g1 pack to "0/g0/g1".
        if (!out.isEmpty() && !value.delimited())
            out += ' ';
        out += value.bytes();
        break;
    case PdfLayout::Listed:
        out += value.bytes();
        out += ' ';
        break;
    }
}

} // namespace

QByteArray PdfString::utf16Hex(const QString &text)
{
    // A character beyond U+FFFF is two code units in a QString and so gives eight digits, its
    // surrogate pair; "A" gives "0041".
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex;
}

PdfValue::PdfValue(int number) : written(QByteArray::number(number)) { }

PdfValue::PdfValue(const PdfNumber &number)
    : written(NumberFormat::text(number.value, number.decimals))
{ }

PdfValue::PdfValue(const PdfName &name) : written('/' + name.name) { }

PdfValue::PdfValue(const PdfReference &reference)
    : written(QByteArray::number(reference.number) + ' ' + QByteArray::number(Generation) + " R")
{ }

PdfValue::PdfValue(const PdfString &string)
{
    // Printable ASCII is codes 32 to 126. A single character outside it, a line break included,
    // turns the whole string to hexadecimal; an empty string stays literal, "()".
    bool ascii = true;
    for (const QChar c : string.text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (!ascii) {
        written = "<feff" + PdfString::utf16Hex(string.text) + '>';
        return;
    }
    QByteArray escaped = string.text.toLatin1();
    // The backslash must be doubled first, or those put before the parentheses would be doubled
    // too. "a(b" becomes "a\(b".
    escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    written = '(' + escaped + ')';
}

// The container is written out here, so items added to it afterwards do not reach this value.
PdfValue::PdfValue(const PdfArray &array) : written(array.bytes()) { }

PdfValue::PdfValue(const PdfDictionary &dictionary) : written(dictionary.bytes()) { }

bool PdfValue::delimited() const { return !written.isEmpty() && isDelimiter(written.front()); }

PdfArray &PdfArray::operator<<(const PdfValue &value)
{
    appendItem(items, value, layout);
    return *this;
}

// Entries are only appended and keys are not looked up, so a caller sets each key once.
PdfDictionary &PdfDictionary::set(const QByteArray &key, const PdfValue &value)
{
    // A key and its value stand apart as two items do, the key always first.
    const PdfValue name = PdfName {key};
    if (layout == PdfLayout::Listed) {
        entries += name.bytes() + ' ' + value.bytes() + ' ';
        return *this;
    }
    appendItem(entries, name, layout);
    // Packed, a Size of 5 and then a Root of object 1 give "/Size 5/Root 1 0 R", while a name as
    // the value follows its key directly: "/Subtype/Form".
    if (layout == PdfLayout::Spaced || !value.delimited())
        entries += ' ';
    entries += value.bytes();
    return *this;
}
