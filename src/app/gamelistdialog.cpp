// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gamelistdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/filemodel.h"

namespace {

// The dialog's first size: room for the players, the event and the date.
constexpr QSize firstSize(860, 520);

} // namespace

GameListDialog::GameListDialog(FileModel *files, QWidget *parent)
    : QDialog(parent), files(files), filter(new QLineEdit(this)), table(new QTableView(this)),
      progress(new QLabel(this)), changed(new QLabel(this)),
      readAgain(new QPushButton(tr("Read Again"), this))
{
    resize(firstSize);
    filter->setPlaceholderText(tr("Filter: players, event, date, …"));
    filter->setClearButtonEnabled(true);
    filter->setText(files->filterText);
    filter->installEventFilter(this);

    table->setModel(files->filter.get());
    // In the file's order until the user sorts by another column; the list keeps its order from
    // one opening of the dialog to the next.
    const bool sorted = files->filter->sortColumn() >= 0;
    table->horizontalHeader()->setSortIndicator(sorted ? files->filter->sortColumn() : 0,
                                                sorted ? files->filter->sortOrder()
                                                       : Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFocusPolicy(Qt::NoFocus);

    changed->setText(tr("The file has changed on the disk since it was read."));
    changed->setTextFormat(Qt::PlainText);
    auto *changedLine = new QHBoxLayout;
    changedLine->addWidget(changed, 1);
    changedLine->addWidget(readAgain);
    changed->hide();
    readAgain->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Show"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(table, 1);
    layout->addLayout(changedLine);
    layout->addWidget(progress);
    layout->addWidget(buttons);

    GameListModel *list = files->list.get();
    const bool connected =
        connect(filter, &QLineEdit::textChanged, this,
                [this](const QString &text) {
                    this->files->filterText = text;
                    this->files->filter->setWords(text);
                    if (!table->currentIndex().isValid() && this->files->filter->rowCount() > 0)
                        table->setCurrentIndex(this->files->filter->index(0, 0));
                    updateTitle();
                }) &&
        connect(table, &QTableView::doubleClicked, this, &GameListDialog::choose) &&
        connect(buttons, &QDialogButtonBox::accepted, this, &GameListDialog::choose) &&
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject) &&
        connect(list, &GameListModel::progressed, this, &GameListDialog::updateProgress) &&
        connect(list, &GameListModel::finished, this, &GameListDialog::updateProgress) &&
        connect(list, &GameListModel::rowsInserted, this, &GameListDialog::updateTitle) &&
        connect(list, &GameListModel::changedOnDisk, this,
                [this] {
                    changed->show();
                    readAgain->show();
                }) &&
        connect(readAgain, &QPushButton::clicked, this, [this] {
            changed->hide();
            readAgain->hide();
            this->files->shownRow.reset();
            this->files->list->readAgain();
            updateProgress();
            updateTitle();
        });
    Q_ASSERT(connected);
    (void)connected;

    // The row last shown, or the first.
    QModelIndex current;
    if (files->shownRow)
        current = files->filter->mapFromSource(list->index(*files->shownRow, 0));
    if (!current.isValid())
        current = files->filter->index(0, 0);
    table->setCurrentIndex(current);
    table->scrollTo(current, QAbstractItemView::PositionAtCenter);
    table->resizeColumnsToContents();
    list->readOn();
    updateProgress();
    updateTitle();
    filter->setFocus();
}

GameListDialog::~GameListDialog()
{
    // Closed, the dialog stops the reading: a file needed no further is read no further.
    files->list->stopReading();
}

bool GameListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter keeps the focus; the keys that move in a list move in the table.
    if (watched == filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            QApplication::sendEvent(table, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GameListDialog::choose()
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid())
        return;
    chosen = files->filter->mapToSource(current).row();
    accept();
}

void GameListDialog::updateTitle()
{
    const QString name = QFileInfo(files->list->fileName()).fileName();
    const QLocale locale;
    const int total = files->list->rowCount();
    if (files->filterText.trimmed().isEmpty())
        setWindowTitle(tr("Games in %1").arg(name));
    else
        setWindowTitle(
            tr("Games in %1 (%2 of %3)")
                .arg(name, locale.toString(files->filter->rowCount()), locale.toString(total)));
}

void GameListDialog::updateProgress()
{
    const GameListModel *list = files->list.get();
    const QLocale locale;
    if (list->isReading()) {
        progress->setText(tr("Reading games: %1 so far").arg(locale.toString(list->rowCount())));
    } else if (!list->problem().isEmpty()) {
        progress->setText(tr("Not all of the file can be read: %1.").arg(list->problem()));
    } else if (!list->isRead()) {
        progress->setText(
            tr("Reading stopped: %1 games so far").arg(locale.toString(list->rowCount())));
    } else {
        progress->setText(list->rowCount() == 1
                              ? tr("1 entry")
                              : tr("%1 entries").arg(locale.toString(list->rowCount())));
    }
}
