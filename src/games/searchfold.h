// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GAMES_SEARCHFOLD_H
#define GAMES_SEARCHFOLD_H

#include <QString>
#include <QStringView>

// Text as a search compares it, without regard to case or accents: "Yılmaz", "YILMAZ" and
// "yilmaz" fold alike, as do "Müller" and "Muller", and "Straße" and "strasse".
QString searchFolded(QStringView text);

#endif // GAMES_SEARCHFOLD_H
