// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GAMELISTDIALOG_H
#define GAMELISTDIALOG_H

#include <QDialog>

struct FileModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The list of a file's games or positions, titled "Games in NAME": a filter that finds rows as it
// is typed, columns to sort by, and a line on the reading of a large file while it goes on. Enter
// or a double click chooses the row; the file is read on in the background while the dialog is
// open, and no further once it is closed.
class GameListDialog : public QDialog
{
    Q_OBJECT

public:
    GameListDialog(FileModel *files, QWidget *parent = nullptr);
    ~GameListDialog() override;

    // The row of the file's list chosen, once the dialog is accepted.
    int chosenRow() const { return chosen; }

    QLineEdit *filterEdit() const { return filter; }
    QTableView *view() const { return table; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    void updateTitle();
    void updateProgress();

    FileModel *files;
    QLineEdit *filter;
    QTableView *table;
    QLabel *progress;
    QLabel *changed;
    QPushButton *readAgain;
    int chosen = -1;
};

#endif // GAMELISTDIALOG_H
