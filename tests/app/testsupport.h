// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

// Helpers shared by the tests: read the window's records, collect debug lines, click on the
// board, and drive modal dialogs.

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <functional>
#include <memory>

#include "app/diagramexport.h"
#include "app/mainwindow.h"
#include "board/board.h"
#include "board/chessboardscene.h"
#include "boarditems.h"

// Read access to the window's records.
class MainWindowInspector
{
public:
    explicit MainWindowInspector(const MainWindow &window) : w(window) { }

    ChessBoardScene *scene() const { return w.scene; }
    const QDir &screenshotDir() const { return w.screenshotDir; }
    const QDir &exportDir() const { return w.exportDir; }
    // The width the PNG Size dialog proposes.
    int exportWidth() const { return w.exportWidth.value_or(DiagramExport::DefaultWidth); }
    // The board as the window exports it.
    Diagram diagram() const { return w.diagram(); }
    const QStringList &pieceNames() const { return w.pieceNames; }
    QGraphicsRectItem *sTile() const { return w.sTile; }
    QGraphicsPixmapItem *sPiece() const { return w.sPiece; }
    QGraphicsPolygonItem *sArrow() const { return w.sArrow; }
    const QList<Tile> &tiles() const { return w.tiles; }
    const QList<QList<TileArrows>> &arrows() const { return w.arrows; }
    const QPolygonF &arrowShape() const { return w.arrowShape; }
    const Marks &marks() const { return w.boardModel.marks(); }
    Chess::Position position() const { return w.position(); }
    QGraphicsRectItem *tile(quint32 id) const { return w.tileItem(id); }
    BoardOrientation orientation() const { return w.orientation(); }
    // Whose pieces stand at the bottom of the view.
    Side bottom() const { return w.boardModel.bottom; }
    const QGraphicsPolygonItem &arrowUp() const { return w.arrowUp; }

    bool arrowFlag(quint32 column, quint32 row, int direction) const
    {
        return w.arrows.at(column).at(row).present[direction];
    }
    int recordsSet() const
    {
        return int(bool(w.sTile)) + int(bool(w.sPiece)) + int(bool(w.sArrow));
    }

private:
    const MainWindow &w;
};

// Collects the debug lines written while it lives; other messages go on as usual.
class DebugLines
{
public:
    DebugLines()
    {
        current = this;
        previous = qInstallMessageHandler(&DebugLines::handler);
    }
    ~DebugLines()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    // The lines collected since the last call.
    QStringList take() { return std::exchange(lines, {}); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg && current)
            current->lines << message;
        else if (previous)
            previous(type, context, message);
    }

    QStringList lines;
    inline static DebugLines *current = nullptr;
    inline static QtMessageHandler previous = nullptr;
};

// Writes a file whole: whether it could.
inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QPointF tileCentre(quint32 column, quint32 row)
{
    return QPointF(Board::TileSize * column + Board::TileSize / 2.0,
                   Board::TileSize * row + Board::TileSize / 2.0);
}

// The tile ID of a square named as in chess: "a8" is 0, "h1" is 63.
inline quint32 square(const char *name)
{
    return Board::tileId(quint32(name[0] - 'a'), Board::Rows - quint32(name[1] - '0'));
}

// The middle of a square, by its tile ID.
inline QPointF middleOf(quint32 id) { return tileCentre(id % Board::Columns, id / Board::Columns); }

// A drop of `data` on the middle of e4, as another program's drag ends there: the board must
// take it.
inline void dropOnBoard(MainWindow &window, QMimeData *data)
{
    QWidget *viewport = window.graphicsView->viewport();
    const QPoint at = window.graphicsView->mapFromScene(middleOf(square("e4")));
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
}

// The picture without its alpha channel, for comparing what a view shows.
inline QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// The pixel ratios of the six screens of ratios.json.
inline constexpr qreal screenRatios[] = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

// A data function's rows, one per screen of ratios.json, in the column "ratio".
inline void addRatioRows()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : screenRatios)
        QTest::addRow("%g", ratio) << ratio;
}

// Rows for each screen of ratios.json, from White's side and turned: the columns "ratio" and
// "turned".
inline void addRatioAndSideRows()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("turned");
    for (const qreal ratio : screenRatios) {
        QTest::addRow("%g", ratio) << ratio << false;
        QTest::addRow("%g, turned", ratio) << ratio << true;
    }
}

// The screen of that pixel ratio, among those of the offscreen platform's configuration.
inline QScreen *screenOfRatio(qreal ratio)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    }
    return nullptr;
}

// The window on the screen of that ratio, shown and drawn at the screen's ratio.
inline std::unique_ptr<MainWindow> showOnScreen(qreal ratio)
{
    QScreen *screen = screenOfRatio(ratio);
    if (!screen)
        return nullptr;
    auto window = std::make_unique<MainWindow>();
    window->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) ||
        !QTest::qWaitFor([&] { return window->graphicsView->devicePixelRatioF() == ratio; }))
        return nullptr;
    return window;
}

// The artwork drawn for a whole ratio.
inline QString variant(const QString &path, int ratio)
{
    return ratio == 1 ? path : QString(path).replace(".png", QString("@%1x.png").arg(ratio));
}

// A pixmap's pixels, whatever ratio it carries.
inline QImage pixelsOf(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1);
    return image;
}

// The image a piece shows at a ratio, pixel for pixel: the artwork drawn for it, or for the next
// whole ratio above, scaled down smoothly to the ratio's pixels.
inline QImage artwork(const QString &path, int drawnAt, int pixels)
{
    QPixmap image(variant(path, drawnAt));
    if (image.width() != pixels)
        image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixelsOf(image);
}

inline QImage artwork(const QString &path, qreal ratio)
{
    return artwork(path, qCeil(ratio), qRound(Board::PieceSize * ratio));
}

// A left click on the board view at a point of the scene, as the user makes it.
inline void clickScene(QGraphicsView *view, const QPointF &scenePoint,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->mapFromScene(scenePoint));
}

// A right click on the board view at a point of the scene: the press and the release.
inline void rightClickScene(QGraphicsView *view, const QPointF &scenePoint,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(view->viewport(), Qt::RightButton, modifiers, view->mapFromScene(scenePoint));
}

// A mouse drag on the board view between two points of its viewport, through the points between,
// with a button and keys held, as the user makes it; `whileHeld` runs before the release. The
// end may lie outside the viewport, where the viewport keeps the mouse.
inline void dragOnViewport(QGraphicsView *view, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers, const QPoint &start, const QPoint &end,
                           const std::function<void()> &whileHeld = {})
{
    QWidget *viewport = view->viewport();
    QTest::mousePress(viewport, button, modifiers, start);
    constexpr int steps = 5;
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = start + (end - start) * step / steps;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, button,
                         modifiers);
        QApplication::sendEvent(viewport, &move);
    }
    if (whileHeld)
        whileHeld();
    QTest::mouseRelease(viewport, button, modifiers, end);
}

// Selects one square alone, through the scene, as a click on it would.
inline void selectTile(MainWindow &window, quint32 column, quint32 row)
{
    QGraphicsScene *scene = MainWindowInspector(window).scene();
    scene->clearSelection();
    tileItem(scene, Board::tileId(column, row))->setSelected(true);
}

// Selects the square and clicks palette entry `entry`, as a user puts a piece there.
inline QGraphicsPixmapItem *placePiece(MainWindow &window, quint32 column, quint32 row, int entry)
{
    selectTile(window, column, row);
    window.itemClicked(window.listWidget->item(entry));
    return MainWindowInspector(window).tiles().at(Board::tileId(column, row)).pieceItem;
}

// Answers the file dialog with a name, as typed by the user, and accepts it.
inline std::function<void(QWidget *)> chooseFile(const QString &fileName,
                                                 const QString &filter = {})
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            QFAIL("expected the file dialog");
        }
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        dialog->selectFile(fileName);
        // selectFile() leaves the name field as it is while the field has the focus, which it has
        // when the dialog's window is already active: the name typed there, as a user types it.
        if (!dialog->selectedFiles().contains(QFileInfo(fileName).absoluteFilePath())) {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(fileName);
        }
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    };
}

// What a message box showed when it came up.
struct BoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// A handler for handleModals(): notes what the message box shows, then presses its button
// `press` (its first button when that is NoButton).
inline std::function<void(QWidget *)>
answerBox(BoxSeen *seen, QMessageBox::StandardButton press = QMessageBox::NoButton)
{
    return [=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            QFAIL("expected a message box");
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons)
            seen->buttons << box->standardButton(button);
        if (box->defaultButton())
            seen->defaultButton = box->standardButton(box->defaultButton());
        if (box->escapeButton())
            seen->escapeButton = box->standardButton(box->escapeButton());
        QAbstractButton *pressed =
            press == QMessageBox::NoButton ? buttons.value(0) : box->button(press);
        if (!pressed) {
            box->close();
            QFAIL("the message box lacks the button to press");
        }
        pressed->click();
    };
}

// Calls open(), which runs modal dialogs, one after another or one inside another. Each modal
// widget that comes up is given to the next handler, which must close it; one that comes up when
// no handler is left is closed and counted too. Returns how many modal widgets came up.
inline int handleModals(const std::function<void()> &open,
                        const QList<std::function<void(QWidget *)>> &handlers,
                        int timeoutMs = 10000)
{
    int seen = 0;
    QList<QPointer<QWidget>> handled; // a dialog is handed over once, even when seen again
    const QDeadlineTimer deadline(timeoutMs);
    QObject polling; // pending polls die with it
    std::function<void()> poll = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !handled.contains(modal)) {
            handled << modal;
            // Keep polling while the handler runs, for a dialog that it opens in turn.
            QTimer::singleShot(5, &polling, poll);
            const int index = seen++;
            if (index < handlers.size())
                handlers.at(index)(modal);
            else
                modal->close();
            return;
        }
        if (!deadline.hasExpired())
            QTimer::singleShot(5, &polling, poll);
    };
    QTimer::singleShot(0, &polling, poll);
    open();
    return seen;
}

inline bool handleModal(const std::function<void()> &open,
                        const std::function<void(QWidget *)> &handle)
{
    return handleModals(open, {handle}) == 1;
}

// Calls open(), which shows the board's context menu, and hands the menu to handle(), which must
// close it. Returns whether a menu came up.
inline bool handleMenu(const std::function<void()> &open,
                       const std::function<void(QMenu *)> &handle)
{
    bool seen = false;
    const QDeadlineTimer deadline(10000);
    QObject polling;
    std::function<void()> poll = [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            seen = true;
            handle(menu);
        } else if (!deadline.hasExpired()) {
            QTimer::singleShot(5, &polling, poll);
        }
    };
    QTimer::singleShot(0, &polling, poll);
    open();
    return seen;
}

// One entry of a menu, as the user sees it.
struct MenuEntry
{
    QString text;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    bool exclusive = false; // in an exclusive group: shown as a radio button
};

// Opens the board's context menu with a right click at a point of the scene, notes its entries,
// and triggers the one whose text is `choose`, if any, or closes it.
inline QList<MenuEntry> useBoardMenu(MainWindow &window, const QString &choose = {},
                                     const QPointF &scenePoint = tileCentre(4, 4))
{
    QList<MenuEntry> entries;
    handleMenu([&] { rightClickScene(window.graphicsView, scenePoint); },
               [&](QMenu *menu) {
                   QAction *chosen = nullptr;
                   const QList<QAction *> actions = menu->actions();
                   for (QAction *action : actions) {
                       entries << MenuEntry {action->text(), action->isEnabled(),
                                             action->isCheckable(), action->isChecked(),
                                             action->actionGroup() &&
                                                 action->actionGroup()->isExclusive()};
                       if (!choose.isEmpty() && action->text() == choose)
                           chosen = action;
                   }
                   if (chosen)
                       chosen->trigger();
                   menu->close();
               });
    return entries;
}

// The main() of a suite some of whose checks run in a child process of their own: the test
// binary started again with `childArgument` first runs `child` instead of the suite.
template<typename Suite>
int runSuiteOrChild(int argc, char *argv[], const char *childArgument,
                    int (*child)(int argc, char *argv[]))
{
    if (argc > 1 && qstrcmp(argv[1], childArgument) == 0)
        return child(argc, argv);
    QApplication app(argc, argv);
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

#endif // TESTSUPPORT_H
