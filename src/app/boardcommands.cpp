// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/boardcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

#include "app/mainwindow.h"

// Builds one action per command from a table and serves both the window's shortcuts and the
// board's context menu from it. The constructor sorts the table and makes the actions, fill() adds
// them to a menu with their current states, and refresh() and menuClosed() set those states again.
// What a menu does not offer is disabled on the same action that the keys use, so menuClosed()
// must follow each menu or those keys stay dead.
BoardCommands::BoardCommands(MainWindow *window, QList<BoardCommand> commands) : window(window)
{
    // Sorted before the loop, as groups are made from neighbours; equal places keep the order
    // given.
    std::stable_sort(
        commands.begin(), commands.end(),
        [](const BoardCommand &a, const BoardCommand &b) { return a.place < b.place; });
    QActionGroup *group = nullptr;
    for (const BoardCommand &command : std::as_const(commands)) {
        Entry entry {command, nullptr};
        // An entry without a slot keeps a null action, which fill() takes for a submenu.
        if (command.slot) {
            auto *action =
                new QAction(QCoreApplication::translate("MainWindow", command.text), this);
            action->setShortcuts(command.keys);
            action->setShortcutVisibleInContextMenu(true);
            action->setCheckable(command.checked != nullptr);
            connect(action, &QAction::triggered, window, command.slot);
            if (!command.keys.isEmpty())
                window->addAction(action);
            // Neighbours that are exclusive form one group, of which one is checked.
            if (!command.exclusive)
                group = nullptr;
            else if (!group)
                group = new QActionGroup(this);
            if (group)
                group->addAction(action);
            entry.action = action;
        }
        entries.push_back(entry);
    }
    // This calls the `enabled` functions on the window, which must be ready to answer them by now.
    refresh();
}

// Each action, as it goes, takes itself off the window it was added to.
BoardCommands::~BoardCommands() = default;

void BoardCommands::refresh()
{
    for (const Entry &entry : entries) {
        // A command without `enabled` is left as it is.
        if (entry.action && entry.command.enabled)
            entry.action->setEnabled(entry.command.enabled(*window));
    }
}

void BoardCommands::fill(QMenu *menu, BoardMenu which, const MadeMenus &made)
{
    for (const Entry &entry : entries) {
        const BoardCommand &command = entry.command;
        if (command.menu != which)
            continue;
        if (command.separated)
            menu->addSeparator();
        // Other submenus are filled by recursion, so an entry must not open a menu that leads back
        // to its own.
        if (!entry.action) {
            if (command.opens == BoardMenu::MarkSquare || command.opens == BoardMenu::Style)
                made(command.opens, menu);
            else
                fill(menu->addMenu(QCoreApplication::translate("MainWindow", command.text)),
                     command.opens, made);
            continue;
        }
        if (command.checked)
            entry.action->setChecked(command.checked(*window));
        if (command.offered) {
            // Being offered never overrides `enabled`: both must hold.
            const bool works = !command.enabled || command.enabled(*window);
            entry.action->setEnabled(works && command.offered(*window));
        }
        menu->addAction(entry.action);
    }
}

void BoardCommands::menuClosed()
{
    for (const Entry &entry : entries) {
        if (entry.action && entry.command.offered)
            entry.action->setEnabled(!entry.command.enabled || entry.command.enabled(*window));
    }
}
