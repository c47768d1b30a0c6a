// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/worksheetdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

WorksheetDialog::WorksheetDialog(int count, const WorksheetExport::Choices &choices,
                                 QWidget *parent)
    : QDialog(parent), paper(new QComboBox(this)), columns(new QSpinBox(this)),
      rows(new QSpinBox(this)), title(new QLineEdit(this)),
      solutions(new QCheckBox(tr("Pages of solutions at the end"), this)),
      shown(new QComboBox(this)),
      moverAtBottom(new QCheckBox(tr("See each board from the side to move"), this))
{
    setWindowTitle(tr("Export Worksheet"));
    paper->addItem(tr("A4"), QPageSize::A4);
    paper->addItem(tr("Letter"), QPageSize::Letter);
    paper->setCurrentIndex(paper->findData(choices.sheet.paper));
    columns->setRange(1, Worksheet::MaximumColumns);
    columns->setValue(choices.sheet.columns);
    rows->setRange(1, Worksheet::MaximumRows);
    rows->setValue(choices.sheet.rows);
    title->setText(choices.sheet.title);
    solutions->setChecked(choices.sheet.solutions);
    shown->addItem(tr("At its start"), int(Chess::Entries::GamePosition::Start));
    shown->addItem(tr("At its end"), int(Chess::Entries::GamePosition::End));
    shown->setCurrentIndex(shown->findData(int(choices.shown)));
    moverAtBottom->setChecked(choices.moverAtBottom);

    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    auto *what = new QLabel(count == 1 ? tr("One diagram, of the list as it is filtered.")
                                       : tr("%1 diagrams, of the list as it is filtered and "
                                            "sorted.")
                                             .arg(locale.toString(count)),
                            this);
    auto *form = new QFormLayout;
    form->addRow(tr("Paper:"), paper);
    form->addRow(tr("Columns:"), columns);
    form->addRow(tr("Rows:"), rows);
    form->addRow(tr("Title:"), title);
    form->addRow(tr("Show each game:"), shown);
    form->addRow(moverAtBottom);
    form->addRow(solutions);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(form);
    layout->addWidget(buttons);
    const bool connected = connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept) &&
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Q_ASSERT(connected);
    (void)connected;
}

WorksheetExport::Choices WorksheetDialog::choices() const
{
    WorksheetExport::Choices chosen;
    chosen.sheet.paper = QPageSize::PageSizeId(paper->currentData().toInt());
    chosen.sheet.columns = columns->value();
    chosen.sheet.rows = rows->value();
    chosen.sheet.title = title->text();
    chosen.sheet.solutions = solutions->isChecked();
    chosen.shown = Chess::Entries::GamePosition(shown->currentData().toInt());
    chosen.moverAtBottom = moverAtBottom->isChecked();
    return chosen;
}
