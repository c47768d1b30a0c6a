// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "games/searchfold.h"

namespace {

// Letters that no decomposition takes apart, as a reader without them types them.
struct Plain
{
    char16_t letter;
    const char16_t *plain;
};
constexpr Plain plainLetters[] = {
    {u'ı', u"i"},  {u'ø', u"o"},  {u'đ', u"d"},  {u'ł', u"l"}, {u'ß', u"ss"},
    {u'æ', u"ae"}, {u'œ', u"oe"}, {u'þ', u"th"}, {u'ð', u"d"}, {u'ħ', u"h"},
};

} // namespace

QString searchFolded(QStringView text)
{
    // Most of a list is ASCII, where folding is lower case alone.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toString().toLower();
    // Compatibility decomposition parts letters from their accents, which are then dropped.
    const QString decomposed =
        text.toString().toCaseFolded().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        bool replaced = false;
        for (const Plain &plain : plainLetters) {
            if (c == plain.letter) {
                folded += QStringView(plain.plain);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            folded += c;
    }
    // A capital whose accent was taken off, such as the I of İ, folds now.
    return folded.toCaseFolded();
}
