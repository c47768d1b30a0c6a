// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WORKSHEETDIALOG_H
#define WORKSHEETDIALOG_H

#include <QDialog>

#include "app/worksheetexport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The choices of a worksheet, as --worksheet's options make them: paper, columns and rows, a
// title, solutions, where each game is shown, and whether each board is seen from the side to
// move.
class WorksheetDialog : public QDialog
{
    Q_OBJECT

public:
    // `count`: the diagrams the worksheet holds, which the dialog names.
    WorksheetDialog(int count, const WorksheetExport::Choices &choices, QWidget *parent = nullptr);

    WorksheetExport::Choices choices() const;

private:
    QComboBox *paper;
    QSpinBox *columns;
    QSpinBox *rows;
    QLineEdit *title;
    QCheckBox *solutions;
    QComboBox *shown;
    QCheckBox *moverAtBottom;
};

#endif // WORKSHEETDIALOG_H
