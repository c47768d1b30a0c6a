// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_MESSAGES_H
#define CHESS_MESSAGES_H

#include <QList>
#include <QString>
#include <QStringView>

namespace Chess {

// The start of a text as a message quotes it: on one line, without control characters, and no
// longer than `characters`, with an ellipsis where it was cut.
inline QString shortened(QStringView text, qsizetype characters)
{
    QString start = text.left(characters).toString();
    for (QChar &c : start) {
        if (!c.isPrint())
            c = u' ';
    }
    return text.size() > characters ? start + u'…' : start;
}

// The first entry whose name, the member `nameOf`, is `name`, in a list of named entries such as a
// game's tags or an EPD line's operations; nullptr when there is none.
template<typename Entry, typename Name>
const Entry *findNamed(const QList<Entry> &entries, QString Entry::*nameOf, const Name &name)
{
    for (const Entry &entry : entries) {
        if (entry.*nameOf == name)
            return &entry;
    }
    return nullptr;
}

} // namespace Chess

#endif // CHESS_MESSAGES_H
