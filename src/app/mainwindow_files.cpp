// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files of games and diagrams: a file opened and its games listed, moving from game to game,
// the diagram and the game saved as PGN, diagrams gathered into a collection, and the worksheet
// of the games the list shows.

#include "app/mainwindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>

#include "app/boardcommands.h"
#include "app/collection.h"
#include "app/filemodel.h"
#include "app/gamelistdialog.h"
#include "app/safefile.h"
#include "app/savefiledialog.h"
#include "app/worksheetdialog.h"
#include "chess/pgn.h"
#include "vision/picturereader.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MainWindow", text); }

QString pgnFilter() { return tr("PGN files (*.pgn)"); }

// A name without a suffix gets the one of PGN, as the dialog's filter offers.
QString withPgnSuffix(const QString &name)
{
    return QFileInfo(name).suffix().isEmpty() ? name + QLatin1String(".pgn") : name;
}

QString number(qsizetype value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

} // namespace

FileModel &MainWindow::fileModel() { return *files; }

void MainWindow::actOpen()
{
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open"), files->folder.path(),
        tr("Games and positions (*.pgn *.fen *.epd);;PGN files (*.pgn);;FEN files (*.fen);;"
           "EPD files (*.epd);;Pictures of boards (*.png *.jpg *.jpeg *.bmp *.gif *.webp);;"
           "All files (*)"));
    if (name.isEmpty())
        return;
    files->folder.setPath(QFileInfo(name).path());
    if (Vision::PictureReader::isPictureName(name)) {
        showPicture(Vision::PictureReader::readFile(name), PictureSource::File, name, 0);
        return;
    }
    if (!openList(name))
        return;
    // One entry is shown at once; a file of several is listed.
    if (files->list->isRead() && files->list->rowCount() == 1)
        showEntry(0);
    else
        actGameList();
}

bool MainWindow::openList(const QString &fileName)
{
    return takeList(std::make_unique<GameListModel>(fileName), {});
}

bool MainWindow::takeList(std::unique_ptr<GameListModel> list,
                          const QList<Vision::BoardReading> &pictureBoards)
{
    const QString shown = QDir::toNativeSeparators(list->fileName());
    QString problem;
    if (!list->open())
        problem = list->problem();
    else if (list->isRead() && list->rowCount() == 0)
        problem = list->problem().isEmpty() ? tr("it holds no position") : list->problem();
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Open File"),
                        tr("\"%1\" cannot be shown: %2.").arg(shown, problem), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    list->stopReading();
    files->filter = std::make_unique<GameListFilter>();
    files->filter->setSourceModel(list.get());
    files->list = std::move(list);
    files->filterText.clear();
    files->shownRow.reset();
    files->shownTitle.clear();
    files->pictureBoards = pictureBoards;
    commands->refresh();
    return true;
}

bool MainWindow::showEntry(int row)
{
    Chess::Entries::Reading reading = files->list->read(row);
    // A board of a picture is seen from the side the picture shows, White's too.
    if (reading.entry && row < files->pictureBoards.size())
        reading.entry->orientation = files->pictureBoards.at(row).entry.orientation;
    if (!reading.entry) {
        const QString name = QDir::toNativeSeparators(files->list->fileName());
        QMessageBox box(
            QMessageBox::Warning, tr("Open File"),
            tr("\"%1\" cannot be shown, %2: %3.").arg(name, reading.where, reading.problem),
            QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    files->shownRow = row;
    setUpDiagram(*reading.entry);
    files->shownTitle = entryTitle(row);
    showGameOf(*reading.entry);
    if (row < files->pictureBoards.size())
        Ui::MainWindow::statusBar->showMessage(tr("%1. %2").arg(
            files->shownTitle, Vision::PictureReader::statusOf(files->pictureBoards.at(row))));
    else if (!showsGame())
        Ui::MainWindow::statusBar->showMessage(files->shownTitle);
    commands->refresh();
    if (!reading.warning.isEmpty())
        warnOfCutText(tr("Open File"), reading.warning);
    return true;
}

QString MainWindow::entryTitle(int row) const
{
    const GameListModel &list = *files->list;
    if (!files->pictureBoards.isEmpty())
        return tr("Board %1 of %2").arg(number(row + 1), number(files->pictureBoards.size()));
    const bool games = list.format() == Chess::Entries::Format::Pgn;
    const QString count = list.isRead() ? number(list.rowCount()) : QString();
    QString place;
    if (games)
        place = count.isEmpty() ? tr("Game %1").arg(number(row + 1))
                                : tr("Game %1 of %2").arg(number(row + 1), count);
    else
        place = count.isEmpty() ? tr("Position %1").arg(number(row + 1))
                                : tr("Position %1 of %2").arg(number(row + 1), count);
    return games ? tr("%1: %2").arg(place, list.title(row)) : place;
}

QString MainWindow::gameStatus() const
{
    const QString where = boardModel.shownGame()->where();
    return files->shownTitle.isEmpty() ? where : tr("%1. %2").arg(files->shownTitle, where);
}

void MainWindow::actGameList()
{
    if (!files->isOpen())
        return;
    GameListDialog dialog(files.get(), this);
    if (dialog.exec() == QDialog::Accepted && dialog.chosenRow() >= 0)
        showEntry(dialog.chosenRow());
    commands->refresh();
}

void MainWindow::stepThroughFile(int step)
{
    if (!files->isOpen() || !files->shownRow)
        return;
    // The order of the whole list: the rest of the file is read first.
    if (!files->list->isRead())
        files->list->readAll();
    if (const std::optional<int> row = files->neighbour(step))
        showEntry(*row);
}

void MainWindow::actPreviousGame() { stepThroughFile(-1); }

void MainWindow::actNextGame() { stepThroughFile(1); }

std::optional<QString> MainWindow::askForPgnFile(const QString &title, const QString &start)
{
    const SaveFileDialog::Choice choice =
        SaveFileDialog::getSaveFileName(this, title, start, pgnFilter());
    if (choice.fileName.isEmpty())
        return std::nullopt;
    const QString name = withPgnSuffix(choice.fileName);
    if (name != choice.confirmedFileName && QFileInfo::exists(name) &&
        !SaveFileDialog::confirmReplacing(this, title, name))
        return std::nullopt;
    files->folder.setPath(QFileInfo(name).path());
    return name;
}

void MainWindow::savePgn(const QString &title, const QString &pgn)
{
    const std::optional<QString> name = askForPgnFile(title, files->folder.path());
    if (!name)
        return;
    const QByteArray bytes = pgn.toUtf8();
    const bool written = SafeFile::write(
        *name, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); });
    if (!written)
        QMessageBox::critical(this, title,
                              tr("%1 cannot be written.").arg(QDir::toNativeSeparators(*name)));
}

void MainWindow::actSaveDiagramAs()
{
    savePgn(tr("Save Diagram As"),
            Chess::Pgn::write(position(), marksWithArrowKeyArrows(), orientation().bottom()));
}

void MainWindow::actSaveGameAs()
{
    if (showsGame())
        savePgn(tr("Save Game As"), Chess::Pgn::writeGame(boardModel.shownGame()->game()));
}

void MainWindow::actAddToCollection()
{
    bool accepted = false;
    const QString caption =
        QInputDialog::getText(this, tr("Add to Collection"),
                              tr("The diagram's caption, such as \"White to play and win\":"),
                              QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return;
    // The same collection as last time is offered, so that each diagram takes a few steps.
    const QString start = files->collection.isEmpty() ? files->folder.path() : files->collection;
    // The file is added to, not replaced: the dialog asks nothing of one that exists.
    const QString chosen =
        QFileDialog::getSaveFileName(this, tr("Add to Collection"), start, pgnFilter(), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    const QString name = withPgnSuffix(chosen);
    const QString problem = Collection::add(
        name,
        Chess::Pgn::write(position(), marksWithArrowKeyArrows(), orientation().bottom(), caption));
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Add to Collection"),
                        tr("The diagram is not added to \"%1\": %2. The file is as it was.")
                            .arg(QDir::toNativeSeparators(name), problem),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    files->collection = name;
    files->folder.setPath(QFileInfo(name).path());
    Ui::MainWindow::statusBar->showMessage(tr("Added to %1").arg(QFileInfo(name).fileName()));
}

void MainWindow::actExportWorksheet()
{
    // The open file's games as its list shows them; else the collection's.
    if (!files->isOpen() && !files->collection.isEmpty() && !openList(files->collection))
        return;
    if (!files->isOpen()) {
        QMessageBox::information(this, tr("Export Worksheet"),
                                 tr("Open a file of games or positions first, or add diagrams "
                                    "to a collection."));
        return;
    }
    files->list->readAll();
    const GameListFilter &filter = *files->filter;
    if (filter.rowCount() > WorksheetExport::MaximumEntries) {
        QMessageBox::warning(
            this, tr("Export Worksheet"),
            tr("The list shows %1 games; a worksheet takes at most %2. A filter "
               "picks fewer.")
                .arg(number(filter.rowCount()), number(WorksheetExport::MaximumEntries)));
        return;
    }
    if (filter.rowCount() == 0) {
        QMessageBox::information(this, tr("Export Worksheet"),
                                 tr("The list shows no game: its filter finds none."));
        return;
    }
    WorksheetDialog dialog(filter.rowCount(), files->worksheet, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    files->worksheet = dialog.choices();
    QList<Chess::Entry> entries;
    QStringList problems;
    for (int row = 0; row < filter.rowCount(); ++row) {
        const int entry = filter.mapToSource(filter.index(row, 0)).row();
        const Chess::Entries::Reading reading = files->list->read(entry, files->worksheet.shown);
        if (reading.entry)
            entries << *reading.entry;
        else
            problems << tr("%1: %2").arg(reading.where, reading.problem);
    }
    if (!problems.isEmpty()) {
        constexpr int shownProblems = 5;
        QMessageBox box(QMessageBox::Warning, tr("Export Worksheet"),
                        tr("No worksheet is written: %n of the games cannot be read.", nullptr,
                           int(problems.size())) +
                            u'\n' + problems.mid(0, shownProblems).join(u'\n'),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    const SaveFileDialog::Choice choice = SaveFileDialog::getSaveFileName(
        this, tr("Export Worksheet"), files->folder.path(), tr("PDF files (*.pdf)"));
    if (choice.fileName.isEmpty())
        return;
    QString name = choice.fileName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(".pdf");
    if (name != choice.confirmedFileName && QFileInfo::exists(name) &&
        !SaveFileDialog::confirmReplacing(this, tr("Export Worksheet"), name))
        return;
    files->folder.setPath(QFileInfo(name).path());
    if (!WorksheetExport::write(name, entries, files->worksheet))
        QMessageBox::critical(this, tr("Export Worksheet"),
                              tr("%1 cannot be written.").arg(QDir::toNativeSeparators(name)));
}

namespace {

bool fileOpen(const MainWindow &window) { return window.fileModel().isOpen(); }

bool gameShown(const MainWindow &window) { return window.showsGame(); }

BoardCommand stepCommand(BoardMenuPlace place, const char *text, BoardCommand::Slot slot,
                         const QKeySequence &key, int step)
{
    const BoardCommand::State enabled = step < 0
        ? BoardCommand::State([](const MainWindow &window) {
              return window.fileModel().shownRow && window.fileModel().neighbour(-1).has_value();
          })
        : BoardCommand::State([](const MainWindow &window) {
              // Past the rows read so far lies the rest of the file.
              const FileModel &files = window.fileModel();
              return files.shownRow && (files.neighbour(1).has_value() || !files.list->isRead());
          });
    return {place,   text,  slot,   {key}, false, BoardMenu::Board, BoardMenu::Board,
            nullptr, false, enabled};
}

BoardCommand fileCommand(BoardMenuPlace place, const char *text, BoardCommand::Slot slot,
                         QList<QKeySequence> keys = {}, BoardCommand::State enabled = nullptr)
{
    return {place,   text,  slot,   keys, false, BoardMenu::Files, BoardMenu::Board,
            nullptr, false, enabled};
}

} // namespace

QList<BoardCommand> WindowCommands::files()
{
    return {
        stepCommand(BoardMenuPlace::PreviousGame, QT_TRANSLATE_NOOP("MainWindow", "Previous Game"),
                    &MainWindow::actPreviousGame, Qt::CTRL | Qt::Key_PageUp, -1),
        stepCommand(BoardMenuPlace::NextGame, QT_TRANSLATE_NOOP("MainWindow", "Next Game"),
                    &MainWindow::actNextGame, Qt::CTRL | Qt::Key_PageDown, 1),
        {BoardMenuPlace::GameList,
         QT_TRANSLATE_NOOP("MainWindow", "Game List..."),
         &MainWindow::actGameList,
         {QKeySequence(Qt::CTRL | Qt::Key_L)},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         nullptr,
         false,
         fileOpen},
        {BoardMenuPlace::Files,
         QT_TRANSLATE_NOOP("MainWindow", "Files"),
         nullptr,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Files},
        fileCommand(BoardMenuPlace::Open, QT_TRANSLATE_NOOP("MainWindow", "Open..."),
                    &MainWindow::actOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}),
        fileCommand(BoardMenuPlace::SaveDiagramAs,
                    QT_TRANSLATE_NOOP("MainWindow", "Save Diagram As..."),
                    &MainWindow::actSaveDiagramAs, {QKeySequence(Qt::CTRL | Qt::Key_S)}),
        fileCommand(BoardMenuPlace::SaveGameAs, QT_TRANSLATE_NOOP("MainWindow", "Save Game As..."),
                    &MainWindow::actSaveGameAs, {}, gameShown),
        fileCommand(BoardMenuPlace::AddToCollection,
                    QT_TRANSLATE_NOOP("MainWindow", "Add to Collection..."),
                    &MainWindow::actAddToCollection,
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
        fileCommand(BoardMenuPlace::ExportWorksheet,
                    QT_TRANSLATE_NOOP("MainWindow", "Export Worksheet..."),
                    &MainWindow::actExportWorksheet),
    };
}
