// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program run from the command line: --export draws what the window's Export Diagram draws,
// --worksheet writes the pages that poppler's tools read back, bad input and bad usage write
// nothing, and no display is needed.

#include <QClipboard>
#include <QDirIterator>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/diagramexport.h"
#include "board/worksheet.h"
#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"
#include "support/pdfcheck.h"
#include "testsupport.h"

namespace {

// White mates with Ra8#. The string goes to the program as the INPUT argument itself, with no file
// behind it, and tests that need a file write it out with a line end added.
const QString mateInOne = QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");

// A study chapter with marks, seen from Black's side.
const QByteArray chapter =
    "[Event \"Chapter 1\"]\n[FEN \"8/8/4k3/8/4P3/4K3/8/8 w - - 0 1\"]\n"
    "[Orientation \"black\"]\n\n1. Kd3 Kd6 { [%csl Gd6,Rd4][%cal Bd6d5] } *\n";

// Nine puzzles, each shown where it starts, its main line its solution: captions from comments
// and events, a game without moves, and marks.
const QByteArray lesson =
    "[Event \"?\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\"]\n\n{Back rank [%csl Ra8]} 1. Ra8# "
    "*\n\n"
    "[Event \"Scholar's mate\"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n\n"
    "[Event \"?\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n\n*\n\n"
    "[Event \"?\"]\n\n1. d4 d5 2. c4 *\n\n"
    "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n\n1... c5 *\n\n[Event "
    "\"?\"]\n\n1. c4 *\n\n"
    "[Event \"?\"]\n\n1. Nf3 *\n\n[Event \"?\"]\n\n1. g3 *\n\n[Event \"Ninth\"]\n\n1. b3 *\n";

// The path comes from the environment, so the tests run whatever program the build or the caller
// names. Unset, it is an empty string, which initTestCase refuses before a test could try to start
// it.
QString binary() { return qEnvironmentVariable("MORVANTA_BINARY"); }

struct Result
{
    // Stands for a run that gave no exit code of its own: it did not start, took too long or
    // crashed. The tests expect 0, 1 or 2, so such a run cannot pass for a success or for a
    // refusal that was expected.
    int status = -1;
    QString output;
    QString errors;
};

// The program run as a user runs it: without a display or a platform chosen, with a home and
// settings folders of its own, in `folder`.
Result runProgram(const QStringList &arguments, const QString &folder, const QByteArray &input = {})
{
    // The environment starts as a copy of the test's own, so that library paths and the like still
    // reach the program. The three variables that could hand it a display or a platform are then
    // taken out, because the test process may itself run with a platform set.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // The home lies inside the folder that filesIn lists, so a settings or cache file the program
    // leaves there shows up as an extra file in the tests that compare listings. Making the
    // folders adds nothing to those listings, which hold files alone.
    const QString home = folder + QStringLiteral("/.home");
    QDir().mkpath(home);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    const QString runtime = folder + QStringLiteral("/.runtime");
    QDir().mkpath(runtime);
    // Qt warns on standard error when the runtime folder can be entered by others. Some tests
    // require standard error to be empty or to hold one exact message, so the folder is given to
    // its owner alone before the program starts.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    // Tests can then pass bare file names, and the messages they look for name the files just as
    // they were given, such as "bad.pgn: game 1".
    process.setWorkingDirectory(folder);
    process.start(binary(), arguments);
    if (!process.waitForStarted(30000))
        return {};
    process.write(input);
    // A program that reads INPUT "-" waits for the end of its standard input. Closing the channel
    // gives it that end once the written bytes are through; without it such a run would wait until
    // the time limit. With no input given, the program sees an empty standard input.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is turned into -1 here.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Each PDF a run wrote, a diagram or a worksheet, read by a strict reader.
    for (const QString &argument : arguments) {
        // filePath leaves an absolute name as it is and puts a relative one under the folder, so
        // both ways of naming an output work. The test on status matters too: errorsWriteNothing
        // puts plain text in out.pdf before a run that must fail, and that text is no PDF to
        // check.
        const QString written = QDir(folder).filePath(argument);
        if (status == 0 && argument.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) &&
            QFileInfo(written).isFile())
            CHECK_PDF(written);
    }
    return {status, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The files in a folder and under it, by relative name, with what they hold.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // A QMap keeps its keys sorted, so two listings can be compared by keys() whatever order the
    // folder is walked in.
    QMap<QString, QByteArray> files;
    // Hidden lets the walk enter .home and .runtime, where stray settings or caches would land.
    // Without it the claim that nothing else was written would not cover them.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// Gives an empty string when the tool is not on the path, which is how the tests decide to skip
// the parts that need it.
QString tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Returns standard output alone and reports no failure itself: a tool that fails leaves little or
// nothing in the string, or no picture on disk, and the caller's own checks on those then fail.
QString runTool(const char *name, const QStringList &arguments)
{
    QProcess process;
    process.start(tool(name), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's bytes without the time it was made.
QByteArray withoutDate(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    // Latin-1 maps each of the 256 byte values to one character and back, so the compressed
    // streams of the PDF come through unchanged and only the date entry is taken out. UTF-8 would
    // damage them.
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

// The average colour of each of a grid of cells of an image, put on white.
QList<QRgb> cells(const QImage &image, int grid)
{
    // RGB32 has no transparency, so an image with a clear background and one with a white
    // background give the same cells once drawn on the white fill.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is scaled below.
    QPainter(&flat).drawImage(0, 0, image);
    // Smooth scaling down blends the pixels that fall in a cell, which evens out the small
    // differences in edges between two renderers. The aspect ratio is ignored so that the result
    // has exactly grid by grid pixels.
    const QImage small = flat.scaled(grid, grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QList<QRgb> colours;
    for (int y = 0; y < grid; ++y) {
        // The colours go in row by row, so the cell at column x of row y has index y * grid + x.
        // Lists made with the same grid can thus be compared entry by entry.
        for (int x = 0; x < grid; ++x)
            colours << small.pixel(x, y);
    }
    return colours;
}

// The largest gap in one colour channel of one cell, from 0 to 255. Red, green and blue count
// apart: (200, 10, 10) against (190, 50, 10) gives 40, from the green. One cell that is far off
// decides the result, however well the rest agree, so a single misplaced piece is not averaged
// away. Both lists must have the same length, since the loop runs over the first.
int largestDifference(const QList<QRgb> &a, const QList<QRgb> &b)
{
    int largest = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        largest = std::max({largest, qAbs(qRed(a.at(i)) - qRed(b.at(i))),
                            qAbs(qGreen(a.at(i)) - qGreen(b.at(i))),
                            qAbs(qBlue(a.at(i)) - qBlue(b.at(i)))});
    }
    return largest;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first, and runs
// a test once for each row that its slot ending in _data adds. The tests share no state: each
// makes a temporary folder of its own and starts the program afresh, so they can also be run one
// at a time.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportAsTheWindowDoes_data();
    void exportAsTheWindowDoes();
    void worksheetPages();
    void worksheetPicture();
    void exportAtMove_data();
    void exportAtMove();
    void worksheetAtTheEnd();
    void lastMoveTinted();
    void worksheetGrid_data();
    void worksheetGrid();
    void captionsKeepTheirWords();
    void worksheetGrowsLittle();
    void gameCutShort();
    void entriesOfAFile();
    void boardsOfAPicture();
    void errorsWriteNothing_data();
    void errorsWriteNothing();
    void help();
};

void TestCommandLine::initTestCase()
{
    // A failure here stops the whole class, so a wrong path gives this one message and not a
    // failure in each test.
    QVERIFY2(QFileInfo(binary()).isExecutable(), "MORVANTA_BINARY names no program");
}

void TestCommandLine::exportAsTheWindowDoes_data()
{
    // The three kinds of input are told apart by content: a FEN row leaves it empty, "-" sends it
    // to standard input, and another name makes it the file of that name.
    QTest::addColumn<QString>("input"); // a file's name, "-", or a FEN
    QTest::addColumn<QByteArray>("content"); // the file's or standard input's
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");

    QTest::newRow("FEN to SVG") << mateInOne << QByteArray() << QStringList()
                                << QStringLiteral("out.svg");
    QTest::newRow("study chapter to PDF, with the disc")
        << QStringLiteral("chapter.pgn") << chapter << QStringList {QStringLiteral("--mover")}
        << QStringLiteral("out.pdf");
    // The chapter says it is seen from Black's side, and --flip must not turn it back. The test
    // leaves the window unflipped for this row, so a program that obeyed --flip would write a
    // different SVG.
    QTest::newRow("its Orientation wins over --flip")
        << QStringLiteral("chapter.pgn") << chapter << QStringList {QStringLiteral("--flip")}
        << QStringLiteral("out.svg");
    // An EPD line has no move counters and may carry operations such as bm. This row shows that
    // such a line is drawn as a position, that it can come from standard input, and that --width
    // sets the pixels of a PNG.
    QTest::newRow("EPD from standard input, turned, PNG 300 wide")
        << QStringLiteral("-") << QByteArray("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - bm O-O;\n")
        << QStringList {QStringLiteral("--flip"), QStringLiteral("--mover"),
                        QStringLiteral("--width"), QStringLiteral("300")}
        << QStringLiteral("out.png");
    QTest::newRow("styled SVG, turned")
        << mateInOne << QByteArray()
        << QStringList {QStringLiteral("--pieces"),      QStringLiteral("symbola"),
                        QStringLiteral("--board"),       QStringLiteral("hatched"),
                        QStringLiteral("--coordinates"), QStringLiteral("left-below"),
                        QStringLiteral("--frame"),       QStringLiteral("--flip")}
        << QStringLiteral("out.svg");
    // The names differ in case from those in the program's own lists, xboard and green. The test
    // hands the same spelling to the lookups of DiagramStyle, so both sides have to accept it.
    QTest::newRow("styled PDF, names in capitals")
        << mateInOne << QByteArray()
        << QStringList {QStringLiteral("--pieces"),      QStringLiteral("XBoard"),
                        QStringLiteral("--board"),       QStringLiteral("Green"),
                        QStringLiteral("--coordinates"), QStringLiteral("inside")}
        << QStringLiteral("out.pdf");
    // The comment line before the FEN has to be passed over. No --width is given, so the program's
    // default must equal DiagramExport::DefaultWidth, which the window's side of the test uses.
    QTest::newRow("PNG at the width of the window's first proposal")
        << QStringLiteral("game.fen") << QByteArray("# one\n") + mateInOne.toLatin1() + '\n'
        << QStringList() << QStringLiteral("out.png");
}

void TestCommandLine::exportAsTheWindowDoes()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QTemporaryDir dir;
    // A FEN given directly has no content, and standard input has content but no file, so both
    // conditions are needed. The same flag later chooses between opening and pasting in the
    // window, and whether an input file is expected in the folder.
    const bool isFile = input != u"-" && !content.isEmpty();
    if (isFile)
        QVERIFY(writeFile(dir.filePath(input), content));

    const Result result =
        runProgram(QStringList {QStringLiteral("--export"), output} + options + QStringList {input},
                   dir.path(), input == u"-" ? content : QByteArray());
    QCOMPARE(result.status, 0);
    // The diagram goes to the named file, so standard output has to stay empty.
    QCOMPARE(result.output, QString());

    // The window: the same input pasted or opened, then Flip Board and Show Side to Move, then
    // Export Diagram.
    MainWindow window;
    if (isFile) {
        QVERIFY(window.openFile(dir.filePath(input)));
    } else {
        // The clipboard takes ownership of the data, so it is not deleted here.
        auto *data = new QMimeData;
        data->setText(input == u"-" ? QString::fromUtf8(content) : input);
        QGuiApplication::clipboard()->setMimeData(data);
        window.actPastePosition();
    }
    // The style the options name, chosen before anything is shown, as the window's Style menu
    // would.
    const auto value = [&options](const char *option) {
        // The value is the entry after the option's name. For an option that is absent, indexOf
        // gives -1 and this would return the first entry of the list, so each use below asks
        // contains first.
        return options.value(options.indexOf(QLatin1String(option)) + 1);
    };
    DiagramStyle style;
    if (options.contains(QStringLiteral("--pieces")))
        style.pieces = DiagramStyle::pieceSetNamed(value("--pieces")).value();
    if (options.contains(QStringLiteral("--board")))
        style.board = DiagramStyle::boardThemeNamed(value("--board")).value();
    if (options.contains(QStringLiteral("--coordinates")))
        style.coordinates = DiagramStyle::coordinatesNamed(value("--coordinates")).value();
    style.frame = options.contains(QStringLiteral("--frame"));
    window.setDiagramStyle(style);
    // A game with an Orientation tag keeps the side that the tag names, whatever --flip says, so
    // the window is flipped only for input without one. For the flipped study chapter this leaves
    // Black at the bottom on both sides of the comparison.
    if (options.contains(QStringLiteral("--flip")) && !content.contains("Orientation"))
        window.actFlipBoard();
    if (options.contains(QStringLiteral("--mover")))
        window.actShowSideToMove();
    const int width = options.contains(QStringLiteral("--width"))
        ? options.at(options.indexOf(QStringLiteral("--width")) + 1).toInt()
        : DiagramExport::DefaultWidth;
    Diagram diagram = MainWindowInspector(window).diagram();
    // The type of file follows from the ending, so the window's copy takes the suffix of the
    // output: out.pdf is compared with window.pdf. The base name differs, which keeps the
    // program's file from being overwritten.
    const QString fromWindow = dir.filePath(QStringLiteral("window.") + QFileInfo(output).suffix());
    QVERIFY(DiagramExport::write(diagram, DiagramExport::targetFor(fromWindow, {}), width));

    QFile a(dir.filePath(output));
    QFile b(fromWindow);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray written = a.readAll();
    const QByteArray expected = b.readAll();
    // How strict the comparison is depends on the type. PNG files are decoded and compared by
    // their pixels, so a difference in compression would not matter; PDF files must agree byte for
    // byte apart from the date; SVG files must agree in each byte.
    if (output.endsWith(QLatin1String(".png"))) {
        const QImage image = QImage::fromData(written);
        QCOMPARE(image.width(), width);
        QCOMPARE(image, QImage::fromData(expected));
    } else if (output.endsWith(QLatin1String(".pdf"))) {
        QCOMPARE(withoutDate(written), withoutDate(expected));
    } else {
        QCOMPARE(written, expected);
    }
    // Nothing else was written: no settings, no cache.
    QMap<QString, QByteArray> files = filesIn(dir.path());
    files.remove(output);
    files.remove(QFileInfo(fromWindow).fileName());
    if (isFile)
        files.remove(input);
    // Comparing the list of names with an empty list, and not just its size, makes a failure show
    // which stray file was found.
    QCOMPARE(files.keys(), QStringList());
}

// With two columns and two rows the nine games fill three pages, 4 + 4 + 1, and --solutions adds
// one, which gives the four pages that the checks below expect.
void TestCommandLine::worksheetPages()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("lesson.pgn")), lesson));
    const Result result =
        runProgram({QStringLiteral("--worksheet"), QStringLiteral("sheet.pdf"),
                    QStringLiteral("--columns"), QStringLiteral("2"), QStringLiteral("--rows"),
                    QStringLiteral("2"), QStringLiteral("--paper"), QStringLiteral("Letter"),
                    QStringLiteral("--title"), QStringLiteral("Lesson 4: Openings"),
                    QStringLiteral("--solutions"), QStringLiteral("lesson.pgn")},
                   dir.path());
    QCOMPARE(result.status, 0);
    // The lesson has a game without moves and events named "?", and neither of these may bring a
    // warning.
    QCOMPARE(result.errors, QString());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // A PDF of four pages, wherever poppler is not at hand (as under Wine).
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // The word boundary keeps the page tree's own /Type /Pages entry out of the count, so only the
    // objects of single pages are counted.
    QCOMPARE(QString::fromLatin1(bytes).count(
                 QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))),
             4);
    // The checks above need no tool and have been made by now. Skipping leaves the test at once,
    // so the EPD worksheet further down is not made either.
    if (tool("pdfinfo").isEmpty() || tool("pdftotext").isEmpty())
        QSKIP("poppler's tools are not installed (make test-deps installs them).");

    // Nine diagrams, four a page, then one page of solutions; Letter paper.
    const QString info = runTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))), qPrintable(info));
    // Letter is 8.5 by 11 inches, and at 72 points to the inch that is 612 by 792.
    QVERIFY2(info.contains(QStringLiteral("612 x 792 pts (letter)")), qPrintable(info));
    // Text, not pictures: the captions, the title, the page numbers and the solutions read back.
    const QString text =
        runTool("pdftotext", {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    // In "1. 1. Ra8#" the first number is the diagram's and the second the move's. The first
    // caption comes from the comment, because the event is "?"; the second has a real event. Game
    // 3 has no moves, so its solution is a dash, and game 5 starts with Black, so its solution
    // opens with "1...".
    for (const QString &expected :
         {QStringLiteral("Lesson 4: Openings"), QStringLiteral("1. Back rank — White to move"),
          QStringLiteral("2. Scholar's mate — White to move"), QStringLiteral("3. White to move"),
          QStringLiteral("4. White to move"), QStringLiteral("5. Black to move"),
          QStringLiteral("9. Ninth — White to move"), QStringLiteral("1 / 4"),
          QStringLiteral("4 / 4"), QStringLiteral("Solutions"), QStringLiteral("1. 1. Ra8#"),
          QStringLiteral("2. 1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7#"), QStringLiteral("3. —"),
          QStringLiteral("4. 1. d4 d5 2. c4"), QStringLiteral("5. 1... c5")}) {
        QVERIFY2(text.contains(expected),
                 qPrintable(expected + QStringLiteral(" not in: ") + text));
    }
    // The title stands once in the whole document, so it is not repeated on the later pages. No
    // caption contains these words, so a second match could only be the title again.
    QCOMPARE(text.count(QStringLiteral("Lesson 4")), 1);
    // No picture in it: pdfimages lists none.
    if (!tool("pdfimages").isEmpty())
        QCOMPARE(runTool("pdfimages", {QStringLiteral("-list"), pdf}).count(u'\n'), 2);

    // EPD: the caption from c0, else id; the solution from bm.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("puzzles.epd")),
                      "# two\n6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"p1\"; c0 \"Back rank\";\n"
                      "4k3/8/8/8/8/8/8/4K2R w K - id \"p2\";\n"));
    // No grid, paper or title is named here, so this run also covers the defaults. The first line
    // has both c0 and id, to show that c0 wins; the second has only id and no bm.
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("epd.pdf"),
                         QStringLiteral("--solutions"), QStringLiteral("puzzles.epd")},
                        dir.path())
                 .status,
             0);
    const QString epd = runTool("pdftotext",
                                {QStringLiteral("-raw"), dir.filePath(QStringLiteral("epd.pdf")),
                                 QStringLiteral("-")})
                            .simplified();
    // "1 / 2" means one page of diagrams and one of solutions. The second position has no best
    // move, and its number is still listed, with a dash, so that the solutions stay in step with
    // the diagrams.
    for (const QString &expected :
         {QStringLiteral("1. Back rank — White to move"), QStringLiteral("2. p2 — White to move"),
          QStringLiteral("1. Ra8#"), QStringLiteral("2. —"), QStringLiteral("1 / 2")})
        QVERIFY2(epd.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + epd));
}

// The pieces on their squares, with Black's boards turned by --mover-at-bottom: each diagram of
// the page, rasterised by poppler, against the window's own picture of it.
void TestCommandLine::worksheetPicture()
{
    if (tool("pdftoppm").isEmpty())
        QSKIP("poppler's tools are not installed (make test-deps installs them).");
    QTemporaryDir dir;
    // The same opening with White to move and, one half-move earlier, with Black to move.
    // --mover-at-bottom must leave the first board as it is and turn the second, so the two lines
    // cover both cases.
    const QByteArray positions =
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n"
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("two.fen")), positions));
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("two.pdf"),
                         QStringLiteral("--columns"), QStringLiteral("1"), QStringLiteral("--rows"),
                         QStringLiteral("1"), QStringLiteral("--mover-at-bottom"),
                         QStringLiteral("two.fen")},
                        dir.path())
                 .status,
             0);
    // PDF lengths are in points, 72 to the inch, so at 144 dots to the inch a point is two pixels.
    // That is the factor used below to find the diagram in the page's picture.
    constexpr int dpi = 144;
    // pdftoppm adds a hyphen and the page number to the name it is given, so the two pages become
    // page-1.png and page-2.png.
    runTool("pdftoppm",
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
             dir.filePath(QStringLiteral("two.pdf")), dir.filePath(QStringLiteral("page"))});

    MainWindow window;
    const QStringList lines = QString::fromLatin1(positions).split(u'\n', Qt::SkipEmptyParts);
    for (int i = 0; i < 2; ++i) {
        const QImage page(dir.filePath(QStringLiteral("page-%1.png").arg(i + 1)));
        QVERIFY(!page.isNull());
        // The entry carries only the position, with its other fields left empty, since a FEN line
        // has no moves or caption to give.
        Chess::Entry entry {*Chess::Fen::read(lines.at(i)).position, {}, {}, {}, {}};
        const Side side = entry.position.sideToMove();
        Diagram diagram = window.diagramOf(entry, side, true);
        const QRectF bounds = diagram.bounds();
        // The page is laid out again here with the same grid as the run, one by one, so that the
        // test knows where the diagram lies. The run names no paper, so its default has to be A4
        // for the cut-out to fall on the board. The ratio of width to height comes from the
        // diagram itself, labels included.
        const Worksheet::Layout layout({1, 1, QPageSize::A4, QString(), false},
                                       bounds.width() / bounds.height());
        // The index is 0 on both pages because a page holds a single diagram.
        const QRectF rect = layout.diagramRect(0);
        const qreal scale = dpi / 72.0;
        const QImage shown =
            page.copy(QRectF(rect.topLeft() * scale, rect.size() * scale).toRect());
        // The window's picture is made at the width of the cut-out, so both sides are reduced to
        // 16 by 16 cells from about the same number of pixels. A limit of 40 of 255 leaves room
        // for the two renderers and for a cut-out rounded to whole pixels.
        const QList<QRgb> expected = cells(diagram.image(shown.width()), 16);
        QVERIFY2(largestDifference(cells(shown, 16), expected) < 40, qPrintable(lines.at(i)));
        // Seen from the other side, it would not match.
        Diagram turned = window.diagramOf(entry, otherSide(side), true);
        // The view from the other side has to differ by more than 80, twice the limit for a match.
        // This shows that the comparison above can tell a turned board from an unturned one, and
        // would not accept just any board.
        QVERIFY(largestDifference(cells(shown, 16), cells(turned.image(shown.width()), 16)) > 80);
    }
}

// --export --move M draws the position after M with the marks of its move: the same diagram as
// the game's text cut after that move.
void TestCommandLine::exportAtMove_data()
{
    // The forms a move can take: "2" is the position after White's second move, "1..." the one
    // after Black's first, "ply:1" the one after a single half-move, and start and end are the two
    // ends of the game.
    QTest::addColumn<QString>("move");
    QTest::addColumn<QByteArray>("cut"); // the game up to that move, with that move's marks

    // A comment before the first move belongs to the starting position, so its marks on e4 and d4
    // are drawn there.
    QTest::newRow("start") << QStringLiteral("start")
                           << QByteArray("[Event \"Lesson\"]\n\n{ [%csl Ge4,Gd4] } *\n");
    QTest::newRow("after White's move")
        << QStringLiteral("2")
        << QByteArray("[Event \"Lesson\"]\n\n1. e4 e5 2. Nf3 { [%csl Re5] } *\n");
    // The reply e5 has no comment, so no marks are expected. The arrow from g1 to f3 belongs to 1.
    // e4, and it must not carry over to the move after it.
    QTest::newRow("after Black's move")
        << QStringLiteral("1...") << QByteArray("[Event \"Lesson\"]\n\n1. e4 e5 *\n");
    QTest::newRow("half-moves") << QStringLiteral("ply:1")
                                << QByteArray("[Event \"Lesson\"]\n\n1. e4 { [%cal Gg1f3] } *\n");
    QTest::newRow("end") << QStringLiteral("end")
                         << QByteArray(
                                "[Event \"Lesson\"]\n\n1. e4 e5 2. Nf3 Nc6 { [%cal Gf1b5] } *\n");
}

void TestCommandLine::exportAtMove()
{
    QFETCH(QString, move);
    QFETCH(QByteArray, cut);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("game.pgn")),
                      "[Event \"Lesson\"]\n\n{ [%csl Ge4,Gd4] } 1. e4 { [%cal Gg1f3] } e5 2. Nf3 "
                      "{ [%csl Re5] } Nc6 { [%cal Gf1b5] } *\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cut.pgn")), cut));
    // Only this run uses --move. The cut game is exported without it and so is drawn where it
    // ends, which is the position asked for here.
    const Result atMove = runProgram({QStringLiteral("--export"), QStringLiteral("at.svg"),
                                      QStringLiteral("--move"), move, QStringLiteral("game.pgn")},
                                     dir.path());
    QCOMPARE(atMove.status, 0);
    QCOMPARE(atMove.errors, QString());
    QCOMPARE(runProgram(
                 {QStringLiteral("--export"), QStringLiteral("cut.svg"), QStringLiteral("cut.pgn")},
                 dir.path())
                 .status,
             0);
    QFile a(dir.filePath(QStringLiteral("at.svg")));
    QFile b(dir.filePath(QStringLiteral("cut.svg")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // SVG holds no time of writing, so the files can be compared as they are. A mark missing,
    // added or taken from a neighbouring move would change the text.
    QCOMPARE(a.readAll(), b.readAll());
}

// --worksheet --at end shows each game where it ends.
void TestCommandLine::worksheetAtTheEnd()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("games.pgn")), "1. e4 e5 2. Nf3 *\n\n1. d4 *\n"));
    // These are the positions after 2. Nf3 and after 1. d4, in the order of the games. The games
    // have no tags, so their captions, like those of plain positions, can name nothing but the
    // side to move, and the two worksheets can be equal.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("ends.fen")),
                      "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\n"
                      "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1\n"));
    QCOMPARE(
        runProgram({QStringLiteral("--worksheet"), QStringLiteral("games.pdf"),
                    QStringLiteral("--at"), QStringLiteral("end"), QStringLiteral("games.pgn")},
                   dir.path())
            .status,
        0);
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("ends.pdf"),
                         QStringLiteral("ends.fen")},
                        dir.path())
                 .status,
             0);
    QFile a(dir.filePath(QStringLiteral("games.pdf")));
    QFile b(dir.filePath(QStringLiteral("ends.pdf")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equality of the bytes covers the captions, the layout and the boards at once. It also means
    // that the name of the input file leaves no trace in the PDF.
    QCOMPARE(withoutDate(a.readAll()), withoutDate(b.readAll()));
}

// --last-move tints the two squares of the move that led to the position drawn, and nothing else.
void TestCommandLine::lastMoveTinted()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("game.pgn")), "1. e4 e5 2. Nf3 Nc6 *\n"));
    // Exports the game with the given options and reads the picture back. The old file is removed
    // first, so that a run that wrote nothing cannot pass off the picture of the run before it; a
    // failed run gives a null image, which the check after both calls catches.
    const auto exported = [&](const QStringList &options) {
        const QString name = dir.filePath(QStringLiteral("out.png"));
        QFile::remove(name);
        const Result result =
            runProgram(QStringList {QStringLiteral("--export"), name, QStringLiteral("--width"),
                                    QStringLiteral("400")} +
                           options + QStringList {QStringLiteral("game.pgn")},
                       dir.path());
        return result.status == 0 ? QImage(name) : QImage();
    };
    // Move 2 of White is Nf3, which left g1 for f3. Both pictures show this same position and
    // differ in one option only, so a pixel that differs can come only from the tint.
    const QStringList atNf3 = {QStringLiteral("--move"), QStringLiteral("2")};
    const QImage plain = exported(atNf3);
    const QImage tinted = exported(atNf3 + QStringList {QStringLiteral("--last-move")});
    QVERIFY(!plain.isNull() && !tinted.isNull());
    // Square by square, on a board of 8 by 8 cells inside the picture's labels: g1 and f3 only.
    const QRect board(plain.width() * 25 / 450, plain.height() * 25 / 450,
                      plain.width() * 400 / 450, plain.height() * 400 / 450);
    QStringList changed;
    // Row 0 is the top of the picture, so g1 is column 6 of row 7. At a width of 400 the board
    // starts at x = 22 and is 355 wide, and the point looked at for the g file is 22 + 355 * 6 / 8
    // + 3 = 291, in whole numbers.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // A corner of the square, clear of its piece.
            const QPoint at(board.left() + board.width() * column / 8 + 3,
                            board.top() + board.height() * row / 8 + 3);
            if (plain.pixel(at) != tinted.pixel(at))
                changed << Chess::squareName(Chess::squareAt(column, row));
        }
    }
    // The squares were found from the top row down. Sorting puts them in the order of their names,
    // so that the comparison does not depend on how the board was walked.
    changed.sort();
    QCOMPARE(changed, (QStringList {QStringLiteral("f3"), QStringLiteral("g1")}));
    // A worksheet at the games' ends takes it too; at their starts there is no move to tint.
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("sheet.pdf"),
                         QStringLiteral("--at"), QStringLiteral("end"),
                         QStringLiteral("--last-move"), QStringLiteral("game.pgn")},
                        dir.path())
                 .status,
             0);
}

// --columns counts the diagrams across a page and --rows those down it: the second caption stands
// beside the first or below it.
void TestCommandLine::worksheetGrid_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    // Says whether the second diagram stands beside the first. With a single column it stands
    // below.
    QTest::addColumn<bool>("across");
    QTest::newRow("two across") << QStringLiteral("2") << QStringLiteral("2") << true;
    QTest::newRow("two down") << QStringLiteral("1") << QStringLiteral("2") << false;
    // This row and the next swap the same two numbers, so a program that took columns for rows
    // would fail in at least one of them. Two by two alone could not show that.
    QTest::newRow("three across, four down") << QStringLiteral("3") << QStringLiteral("4") << true;
    QTest::newRow("four across, three down") << QStringLiteral("4") << QStringLiteral("3") << true;
}

void TestCommandLine::worksheetGrid()
{
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(bool, across);
    if (tool("pdftotext").isEmpty())
        QSKIP("poppler's tools are not installed (make test-deps installs them).");
    QTemporaryDir dir;
    // One more than a row holds when the grid is read the wrong way round: the last caption of
    // the first row tells the columns.
    const int perRow = columns.toInt();
    // There is one position more than a row holds, so the last one has to start the second row.
    // For three columns there are four; were the grid read as four columns, the fourth would stand
    // in the first row and the check on its height would fail. The positions are identical, so the
    // captions differ only in their numbers and the grid alone decides where these stand.
    QByteArray positions;
    for (int i = 0; i <= perRow; ++i)
        positions += mateInOne.toLatin1() + '\n';
    QVERIFY(writeFile(dir.filePath(QStringLiteral("grid.fen")), positions));
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("grid.pdf"),
                         QStringLiteral("--columns"), columns, QStringLiteral("--rows"), rows,
                         QStringLiteral("grid.fen")},
                        dir.path())
                 .status,
             0);
    // Where each caption's number stands on the first page.
    const QString boxes =
        runTool("pdftotext",
                {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"),
                 dir.filePath(QStringLiteral("grid.pdf")), QStringLiteral("-")});
    // Takes the left edge, the top edge and the number of each word that is nothing but digits and
    // a full stop, such as "3.". The words of the captions and the page number, which has no full
    // stop, do not match.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>(\\d+)\\.</word>"));
    QMap<int, QPointF> numbers;
    for (QRegularExpressionMatchIterator it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        numbers.insert(match.captured(3).toInt(),
                       QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    // Checked first, because value() gives a point at 0, 0 for a number that was not found, and
    // the comparisons below would then mislead.
    QVERIFY2(numbers.contains(1) && numbers.contains(perRow + 1), qPrintable(boxes));
    // The last of the first row beside the first, and the one after it on the next row.
    if (across && perRow > 1) {
        QCOMPARE(numbers.value(perRow).y(), numbers.value(1).y());
        QVERIFY(numbers.value(perRow).x() > numbers.value(1).x());
    }
    // The heights that pdftotext gives grow downwards from the top of the page, so a larger y is a
    // lower row.
    QVERIFY(numbers.value(perRow + 1).y() > numbers.value(1).y());
    QCOMPARE(numbers.value(perRow + 1).x(), numbers.value(1).x());
}

// A caption wraps onto a second line of its cell before a word is cut; only one that needs more
// than two lines is cut, at a word, and never its number or the side to move.
void TestCommandLine::captionsKeepTheirWords()
{
    if (tool("pdftotext").isEmpty())
        QSKIP("poppler's tools are not installed (make test-deps installs them).");
    // Three lengths of caption: one that is short, one that fits when it is wrapped, and one that
    // two lines cannot hold. The side to move is added after each of them and takes room as well.
    const QString task = QStringLiteral("Black to play and win.");
    const QString longest =
        QStringLiteral("Black to play and win: the knight forks king and queen from e3");
    const QString tooLong = QStringLiteral(
        "A caption that goes on and on about the position, far longer than two lines under a "
        "board can hold, so that its end is cut at a word and marked so");
    QTemporaryDir dir;
    QByteArray lines;
    for (const QString &caption : {task, longest, tooLong, task, task, task}) {
        // The caption travels as a quoted c0 operation, so it must not contain a quotation mark of
        // its own.
        lines += "2r3k1/pp3ppp/8/8/8/8/PP3PPP/3R2K1 b - - c0 \"" + caption.toUtf8() + "\";\n";
    }
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tasks.epd")), lines));
    QCOMPARE(runProgram({QStringLiteral("--worksheet"), QStringLiteral("tasks.pdf"),
                         QStringLiteral("--title"), QStringLiteral("Tactics"),
                         QStringLiteral("tasks.epd")},
                        dir.path())
                 .status,
             0);
    const QString text = runTool("pdftotext",
                                 {QStringLiteral("-raw"), dir.filePath(QStringLiteral("tasks.pdf")),
                                  QStringLiteral("-")})
                             .simplified();
    QVERIFY2(text.contains(QStringLiteral("1. Black to play and win. — Black to move")),
             qPrintable(text));
    // Every word of the longest caption that two lines hold, in its order.
    qsizetype from = text.indexOf(QStringLiteral("2. "));
    // The words are looked for one at a time, each from the end of the one before. This keeps
    // their order, finds the second "and" after the first, and still works if the text of a
    // neighbouring diagram comes between the two lines of the caption.
    for (const QString &word : longest.split(u' ')) {
        const qsizetype at = text.indexOf(word, from);
        QVERIFY2(at >= 0, qPrintable(word + QStringLiteral(" is missing from: ") + text));
        from = at + word.size();
    }
    // The caption may not push the side to move off its lines, so this has to follow the last word
    // found.
    QVERIFY(text.indexOf(QStringLiteral("— Black to move"), from) >= 0);
    // The one that needs three lines: cut after a whole word, then the side to move.
    static const QRegularExpression cut(
        QStringLiteral("3\\. A caption that goes on ([\\w ,]+)… — Black to move"));
    const QRegularExpressionMatch match = cut.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // The added space proves that the cut fell at the end of a word. A cut inside "position" might
    // leave "the posit", and "the posit " with its space is nowhere in the caption.
    QVERIFY(tooLong.contains(match.captured(1) + u' '));
    // These are the last words of the long caption. If they were in the text, the caption would
    // have been printed in full somewhere.
    QVERIFY(!text.contains(QStringLiteral("marked so")));
}

// Each further diagram of a worksheet adds its squares and the places of its pieces: its
// pieces' outlines and its labels are written once for the whole worksheet.
void TestCommandLine::worksheetGrowsLittle()
{
    QTemporaryDir dir;
    // The first position already has each kind of piece in both colours, so six.pdf contains the
    // outlines that the longer worksheet needs, and the repeated positions bring no new ones.
    const QByteArray six = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
                           "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\n"
                           "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4\n"
                           "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n"
                           "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R b KQkq - 0 1\n"
                           "2r3k1/pp3ppp/8/8/8/8/PP3PPP/3R2K1 b - - 0 1\n";
    // Eleven times six makes 66 diagrams against 6, so the growth is measured over 60.
    constexpr int Repeats = 11;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("six.fen")), six));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("many.fen")), six.repeated(Repeats)));
    for (const char *name : {"six", "many"}) {
        QCOMPARE(runProgram({QStringLiteral("--worksheet"),
                             QString::fromLatin1(name) + QStringLiteral(".pdf"),
                             QString::fromLatin1(name) + QStringLiteral(".fen")},
                            dir.path())
                     .status,
                 0);
    }
    const qint64 once = QFileInfo(dir.filePath(QStringLiteral("six.pdf"))).size();
    const qint64 many = QFileInfo(dir.filePath(QStringLiteral("many.pdf"))).size();
    constexpr qint64 MostPerDiagram = 1500;
    // Taking the smaller file from the larger removes what both pay once, such as outlines and
    // fonts, and leaves the cost of the further diagrams with their captions and pages. At the
    // limit of 1500 bytes the 60 added diagrams may take 90,000 bytes; outlines written again for
    // each board would count against it.
    const qint64 perDiagram = (many - once) / (6 * (Repeats - 1));
    QVERIFY2(perDiagram <= MostPerDiagram, qPrintable(QString::number(perDiagram)));
}

// A game whose text ends inside a comment or a variation is drawn as far as it goes, and the
// command says so.
void TestCommandLine::gameCutShort()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("comment.pgn")),
                      "[Event \"?\"]\n\n1. e4 e5 2. Nf3 { the knight"));
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("variation.pgn")), "1. e4 e5 2. Nf3 (2. Bc4 Nf6"));
    // The first place is the file's name and the second what was left open. Each file is named
    // after its kind, so the loop below fills both from the same word.
    const QString message = QStringLiteral(
        "%1: the diagram is of the game as far as it goes, but the text ends inside a %2, as a "
        "text cut short does.");
    for (const QString &kind : {QStringLiteral("comment"), QStringLiteral("variation")}) {
        const Result result = runProgram({QStringLiteral("--export"), kind + QStringLiteral(".svg"),
                                          kind + QStringLiteral(".pgn")},
                                         dir.path());
        // Such a text is a warning and not an error: the status is 0 and the diagram is written.
        QCOMPARE(result.status, 0);
        // Compared for equality and not just searched for, so a second message on standard error
        // would fail the test too.
        QCOMPARE(result.errors.trimmed(), message.arg(kind + QStringLiteral(".pgn"), kind));
        QVERIFY(QFileInfo(dir.filePath(kind + QStringLiteral(".svg"))).size() > 0);
    }
}

// --game picks the entry --export draws, --games those of a worksheet; --export writes PGN that
// reads back as the same diagram, and the FEN alone, to a file or standard output.
void TestCommandLine::entriesOfAFile()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("lesson.pgn")), lesson));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("chapter.pgn")), chapter));
    // Prints the program's messages when a run fails, because the checks below compare only the
    // status or the output and would not say why it went wrong.
    const auto run = [&dir](const QStringList &arguments, const QByteArray &input = {}) {
        const Result result = runProgram(arguments, dir.path(), input);
        if (result.status != 0)
            qWarning("%s", qPrintable(result.errors));
        return result;
    };
    // A file that cannot be opened reads as an empty string, so a missing output fails the
    // comparison that follows.
    const auto read = [&dir](const char *name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The position after 4. Qxf7#, with Black to move. It ends in a line feed because the FEN is
    // written to a file as a whole line.
    const QString scholarsMate =
        QStringLiteral("r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4\n");

    QCOMPARE(run({"--export", "mate.fen", "--game", "2", "lesson.pgn"}).status, 0);
    QCOMPARE(read("mate.fen"), scholarsMate);
    // The first "-" is the output and the second the input, so one run reads standard input and
    // writes standard output. The file and the stream must give the same FEN.
    const Result out = run({"--export", "-", "--game", "2", "-"}, lesson);
    QCOMPARE(out.status, 0);
    // A line of text, as the platform ends lines on standard output.
    QCOMPARE(out.output.trimmed(), scholarsMate.trimmed());
    // Games count from 1, and game 4 is the one that starts with 1. d4. The FEN names d3 as the
    // square the pawn passed over, although no black pawn could take there.
    QCOMPARE(run({"--export", "-", "--game", "4", "--move", "1", "lesson.pgn"}).output.trimmed(),
             QStringLiteral("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1"));

    // PGN: the position, its marks and its side, as Save Diagram As writes them.
    QCOMPARE(run({"--export", "chapter-end.pgn", "chapter.pgn"}).status, 0);
    const QString pgn = read("chapter-end.pgn");
    const Chess::Pgn::Reading back = Chess::Pgn::read(pgn);
    QVERIFY(back.game);
    // After 1. Kd3 Kd6 White is to move again: two half-moves without a capture or a pawn move,
    // and move number 2. The PGN thus holds the final position of the chapter and not its start.
    QCOMPARE(Chess::Fen::write(back.game->position),
             QStringLiteral("8/8/3k4/8/4P3/3K4/8/8 w - - 2 2"));
    // The chapter's own marks, two squares and one arrow, have to come back in the same order and
    // colours.
    QCOMPARE(Chess::MarkCommands::write(back.game->finalMarks()),
             QStringLiteral("[%csl Gd6,Rd4][%cal Bd6d5]"));
    QCOMPARE(back.game->orientation, std::optional<Side>(Side::Black));
    // The exported PGN carries an Orientation tag, so --flip changes nothing. The text has to be
    // the same as before, which also shows that writing, reading and writing again is stable.
    QCOMPARE(run({"--export", "again.pgn", "--flip", "chapter-end.pgn"}).status, 0);
    QCOMPARE(read("again.pgn"), pgn);
    // A FEN says nothing about the side it is seen from, so here --flip does take effect and is
    // recorded as a tag.
    QCOMPARE(run({"--export", "turned.pgn", "--flip", mateInOne}).status, 0);
    QVERIFY(read("turned.pgn").contains(u"[Orientation \"black\"]"));

    // A worksheet of games 2, 4 and 5, one a page.
    QCOMPARE(run({"--worksheet", "three.pdf", "--columns", "1", "--rows", "1", "--games", "2,4-5",
                  "lesson.pgn"})
                 .status,
             0);
    // The file is decoded as UTF-8, which spoils its binary streams, but the page entries are
    // plain ASCII and can still be counted. Games 2, 4 and 5 on a one by one grid make three
    // pages.
    QCOMPARE(read("three.pdf").count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))),
             3);
}

// A picture that the program drew from Black's side, in its book set, read back: its position
// and its side, to FEN and to PGN; and what it cannot give, refused with nothing written.
void TestCommandLine::boardsOfAPicture()
{
    QTemporaryDir dir;
    // The FEN has to read back whole, so its fields beyond the board agree with what the reading
    // fills in: White to move, castling rights for White, whose king and rooks stand on e1, a1 and
    // h1, none for Black, whose king is on g8, and counters of 0 and 1.
    const QString fen =
        QStringLiteral("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    QCOMPARE(
        runProgram({QStringLiteral("--export"), QStringLiteral("drawn.png"),
                    QStringLiteral("--flip"), QStringLiteral("--pieces"), QStringLiteral("book"),
                    QStringLiteral("--width"), QStringLiteral("400"), fen},
                   dir.path())
            .status,
        0);
    const Result read = runProgram(
        {QStringLiteral("--export"), QStringLiteral("-"), QStringLiteral("drawn.png")}, dir.path());
    QCOMPARE(read.status, 0);
    // The board was drawn from Black's side. Were the side not recognised, the pieces would come
    // out on the squares turned about, and the FEN would differ.
    QCOMPARE(read.output.trimmed(), fen);
    QCOMPARE(runProgram({QStringLiteral("--export"), QStringLiteral("read.pgn"),
                         QStringLiteral("drawn.png")},
                        dir.path())
                 .status,
             0);
    QFile pgn(dir.filePath(QStringLiteral("read.pgn")));
    QVERIFY(pgn.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(pgn.readAll());
    QVERIFY2(text.contains(QStringLiteral("[FEN \"%1\"]").arg(fen)) &&
                 text.contains(QStringLiteral("[Orientation \"black\"]")),
             qPrintable(text));

    // Plain characters under a picture's name: the ending marks it as a picture, but it cannot be
    // decoded. The blank picture below can be decoded and has no board in it, so the two reach
    // different messages.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("noise.png")), QByteArray(3000, '#')));
    QImage blank(500, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(dir.filePath(QStringLiteral("blank.png"))));
    // Each case holds the arguments after the output and a part of the message expected. Boards
    // count from 1, so asking for the second in a picture of one is refused as it is for games.
    const struct
    {
        QStringList arguments;
        QString error;
    } refused[] = {
        {{QStringLiteral("--game"), QStringLiteral("2"), QStringLiteral("drawn.png")},
         QStringLiteral("drawn.png: the picture holds 1 board; 2 is not one of them.")},
        {{QStringLiteral("noise.png")}, QStringLiteral("noise.png: the picture cannot be read.")},
        {{QStringLiteral("blank.png")},
         QStringLiteral("blank.png: no chessboard was found in the picture.")},
    };
    for (const auto &c : refused) {
        const Result result = runProgram(
            QStringList {QStringLiteral("--export"), QStringLiteral("out.svg")} + c.arguments,
            dir.path());
        // Status 1 stands for input that cannot be used, as opposed to 2 for a command line that
        // is wrong in itself.
        QCOMPARE(result.status, 1);
        QVERIFY2(result.errors.contains(c.error), qPrintable(result.errors));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.svg"))));
    }
}

void TestCommandLine::errorsWriteNothing_data()
{
    // The output has to be the second argument, because the test takes it from index 1 to know
    // which file to watch.
    QTest::addColumn<QStringList>("arguments"); // the output is out.svg or out.pdf
    // 2 is bad usage, which can be told from the command line alone; 1 is trouble with the input
    // or the output, such as a missing file, an illegal move or a game number the file does not
    // reach.
    QTest::addColumn<int>("status");
    // Each is a part of standard error and not the whole of it. Those that end in a colon and a
    // space leave open the reason that follows.
    QTest::addColumn<QStringList>("messages");

    const QString svg = QStringLiteral("out.svg");
    const QString pdf = QStringLiteral("out.pdf");
    const QString exporting = QStringLiteral("--export");
    const QString worksheet = QStringLiteral("--worksheet");
    const QString tryHelp = QStringLiteral("Try 'morvanta --help' for more information.");
    QTest::newRow("an unknown option")
        << QStringList {exporting, svg, QStringLiteral("--bogus"), mateInOne} << 2
        << QStringList {QStringLiteral("Unknown option 'bogus'."), tryHelp};
    QTest::newRow("no INPUT") << QStringList {exporting, svg} << 2 << QStringList {tryHelp};
    QTest::newRow("two INPUTs") << QStringList {exporting, svg, mateInOne, mateInOne} << 2
                                << QStringList {tryHelp};
    // Both outputs are named here but only out.svg is watched as the output. A stray out.pdf would
    // still be found, as an extra name in the listing of the folder.
    QTest::newRow("both commands")
        << QStringList {exporting, svg, worksheet, pdf, mateInOne} << 2 << QStringList {tryHelp};
    QTest::newRow("an unknown type")
        << QStringList {exporting, QStringLiteral("out.gif"), mateInOne} << 2
        << QStringList {
               QStringLiteral("OUTPUT must end in .svg, .pdf, .png, .pgn or .fen, or be -.")};
    // 99 is one below the smallest width allowed, so the limit itself is tested.
    QTest::newRow("a width out of range")
        << QStringList {exporting, QStringLiteral("out.png"), QStringLiteral("--width"),
                        QStringLiteral("99"), mateInOne}
        << 2 << QStringList {QStringLiteral("--width takes a number from 100 to 8000.")};
    QTest::newRow("an option of the other command")
        << QStringList {worksheet, pdf, QStringLiteral("--flip"), QStringLiteral("good.pgn")} << 2
        << QStringList {QStringLiteral("--flip is not an option of --worksheet.")};
    QTest::newRow("a piece set of no such name")
        << QStringList {exporting, svg, QStringLiteral("--pieces"), QStringLiteral("merida"),
                        mateInOne}
        << 2
        << QStringList {
               QStringLiteral("--pieces is one of dejavu, book, freeserif, symbola, noto, xboard."),
               tryHelp};
    QTest::newRow("a board of no such name")
        << QStringList {worksheet, pdf, QStringLiteral("--board"), QStringLiteral("wood"),
                        QStringLiteral("good.pgn")}
        << 2
        << QStringList {
               QStringLiteral("--board is one of grey, brown, blue, green, print, hatched."),
               tryHelp};
    QTest::newRow("coordinates of no such place")
        << QStringList {exporting, svg, QStringLiteral("--coordinates"), QStringLiteral("right"),
                        mateInOne}
        << 2
        << QStringList {
               QStringLiteral("--coordinates is one of outside, left-below, inside, none."),
               tryHelp};
    QTest::newRow("a worksheet that is no PDF")
        << QStringList {worksheet, svg, QStringLiteral("good.pgn")} << 2
        << QStringList {QStringLiteral("OUTPUT must end in .pdf.")};
    QTest::newRow("a paper of no such name")
        << QStringList {worksheet, pdf, QStringLiteral("--paper"), QStringLiteral("A3"),
                        QStringLiteral("good.pgn")}
        << 2 << QStringList {QStringLiteral("--paper is A4 or Letter.")};
    QTest::newRow("no grid") << QStringList {worksheet, pdf, QStringLiteral("--columns"),
                                             QStringLiteral("0"), QStringLiteral("good.pgn")}
                             << 2
                             << QStringList {
                                    QStringLiteral("--columns takes a number from 1 to 8.")};
    QTest::newRow("neither a file nor a FEN")
        << QStringList {exporting, svg, QStringLiteral("8/8/8 w")} << 1
        << QStringList {QStringLiteral("\"8/8/8 w\" is neither a file nor a position: ")};
    QTest::newRow("a first game that cannot be read")
        << QStringList {exporting, svg, QStringLiteral("bad.pgn")} << 1
        << QStringList {
               QStringLiteral("bad.pgn: game 1: Move 2 for White, Nd7: no knight can reach d7.")};
    // A worksheet names each bad game, not just the first, so that they can be mended in one go.
    // Game 2 is good, and even so no sheet is made of it.
    QTest::newRow("every bad game of a worksheet")
        << QStringList {worksheet, pdf, QStringLiteral("bad.pgn")} << 1
        << QStringList {
               QStringLiteral("bad.pgn: game 1: Move 2 for White, Nd7: no knight can reach d7."),
               QStringLiteral("bad.pgn: game 3: the game is of the variant \"Chess960\", not of "
                              "standard chess.")};
    // Lines count as they stand in the file: the second has too few ranks, the third is blank and
    // the fourth has nine ranks. The blank one is passed over but keeps its number.
    QTest::newRow("every bad line of a worksheet")
        << QStringList {worksheet, pdf, QStringLiteral("bad.epd")} << 1
        << QStringList {QStringLiteral("bad.epd: line 2: "), QStringLiteral("bad.epd: line 4: ")};
    QTest::newRow("a missing file")
        << QStringList {worksheet, pdf, QStringLiteral("missing.pgn")} << 1
        << QStringList {QStringLiteral("missing.pgn: it cannot be opened: ")};
    QTest::newRow("text that is no game: unclosed tags")
        << QStringList {exporting, svg, QStringLiteral("tags.pgn")} << 1
        << QStringList {QStringLiteral("tags.pgn: it holds no position.")};
    QTest::newRow("text that is no game: an unclosed comment")
        << QStringList {exporting, svg, QStringLiteral("comment.pgn")} << 1
        << QStringList {QStringLiteral("comment.pgn: it holds no position.")};
    QTest::newRow("a worksheet of no game")
        << QStringList {worksheet, pdf, QStringLiteral("tags.pgn")} << 1
        << QStringList {QStringLiteral("tags.pgn: game 1: it holds no tag, no move and no result "
                                       "of a game.")};
    // good.pgn holds 1. Kd3 Kd6, which is two half-moves, while "23..." would be half-move 46. The
    // form is valid, so this is status 1 and not 2.
    QTest::newRow("a move the game does not have")
        << QStringList {exporting, svg, QStringLiteral("--move"), QStringLiteral("23..."),
                        QStringLiteral("good.pgn")}
        << 1
        << QStringList {QStringLiteral("good.pgn: game 1 has 2 half-moves; 23... is not one of "
                                       "them.")};
    QTest::newRow("a move of a position")
        << QStringList {exporting, svg, QStringLiteral("--move"), QStringLiteral("2"), mateInOne}
        << 1
        << QStringList {QStringLiteral("holds a position, not a game: --move 2 needs a game.")};
    QTest::newRow("a move that is none")
        << QStringList {exporting, svg, QStringLiteral("--move"), QStringLiteral("middle"),
                        QStringLiteral("good.pgn")}
        << 2
        << QStringList {
               QStringLiteral("--move takes start, end, a move such as 23 or 23..., or ply:N.")};
    QTest::newRow("--move of a worksheet")
        << QStringList {worksheet, pdf, QStringLiteral("--move"), QStringLiteral("2"),
                        QStringLiteral("good.pgn")}
        << 2 << QStringList {QStringLiteral("--move is not an option of --worksheet.")};
    QTest::newRow("--at of no such place")
        << QStringList {worksheet, pdf, QStringLiteral("--at"), QStringLiteral("middle"),
                        QStringLiteral("good.pgn")}
        << 2 << QStringList {QStringLiteral("--at is start or end.")};
    QTest::newRow("an empty file") << QStringList {worksheet, pdf, QStringLiteral("empty.fen")} << 1
                                   << QStringList {QStringLiteral("empty.fen holds no position.")};
    QTest::newRow("too many positions")
        << QStringList {worksheet, pdf, QStringLiteral("many.fen")} << 1
        << QStringList {QStringLiteral(
               "many.fen holds more than 10,000 positions; a worksheet takes at most 10,000.")};
    QTest::newRow("a game the file does not have")
        << QStringList {exporting, svg, QStringLiteral("--game"), QStringLiteral("2"),
                        QStringLiteral("good.pgn")}
        << 1
        << QStringList {QStringLiteral("good.pgn: the file holds 1 game; 2 is not one of them.")};
    // The file has four lines, one of them blank, so it counts as three positions. The lines that
    // cannot be read are counted as well.
    QTest::newRow("a position the file does not have")
        << QStringList {exporting, QStringLiteral("out.fen"), QStringLiteral("--game"),
                        QStringLiteral("4"), QStringLiteral("bad.epd")}
        << 1
        << QStringList {
               QStringLiteral("bad.epd: the file holds 3 positions; 4 is not one of them.")};
    QTest::newRow("--game of no number")
        << QStringList {exporting, svg, QStringLiteral("--game"), QStringLiteral("0"), mateInOne}
        << 2 << QStringList {QStringLiteral("--game takes a number from 1.")};
    QTest::newRow("games a worksheet's file does not have")
        << QStringList {worksheet, pdf, QStringLiteral("--games"), QStringLiteral("1,4"),
                        QStringLiteral("bad.pgn")}
        << 1
        << QStringList {QStringLiteral("bad.pgn: the file holds 3 games; 4 is not one of them.")};
    // A range that runs backwards is refused as bad usage and not taken as empty or turned round.
    QTest::newRow("--games of no list")
        << QStringList {worksheet, pdf, QStringLiteral("--games"), QStringLiteral("3-1"),
                        QStringLiteral("good.pgn")}
        << 2
        << QStringList {
               QStringLiteral("--games takes numbers from 1 and ranges, such as 1-12,15.")};
    QTest::newRow("a binary file")
        << QStringList {exporting, svg, QStringLiteral("zeros.pgn")} << 1
        << QStringList {QStringLiteral("zeros.pgn: it is not a text file.")};
    // The folder does not exist, and the program must not make it. The listing of the folder would
    // show a file there.
    QTest::newRow("an output that cannot be written")
        << QStringList {exporting, QStringLiteral("no/such/folder/out.svg"), mateInOne} << 1
        << QStringList {QStringLiteral("out.svg cannot be written.")};
}

void TestCommandLine::errorsWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.pgn")), chapter));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.pgn")),
                      "1. e4 e5 2. Nd7 *\n\n1. d4 *\n\n[Variant \"Chess960\"]\n\n1. e4 *\n"));
    // One good line, one with three ranks, a blank line and one with nine ranks. The rows above
    // count on this order for the line numbers they expect.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.epd")),
                      QByteArray("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n") +
                          "6k1/5ppp/8 w - -\n\n8/8/8/8/8/8/8/8/8 w - - id \"x\";\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("empty.fen")), "# nothing here\n\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("zeros.pgn")), QByteArray(100000, '\0')));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tags.pgn")), QByteArray("[a\n").repeated(50)));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("comment.pgn")), "{ 1. e4 e5 2. Nf3\n"));
    // One more than the 10,000 positions a worksheet takes. Each of them is valid, so the number
    // alone is the reason for the refusal.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("many.fen")),
                      mateInOne.toLatin1().append('\n').repeated(10001)));
    // Taken after the inputs are written and before the first run, so a name that is missing or
    // added later is the program's doing.
    const QMap<QString, QByteArray> before = filesIn(dir.path());

    // No file of that name: none is made. One there already: it stays as it was.
    for (const bool existing : {false, true}) {
        const QString output = dir.filePath(arguments.at(1));
        // With no folder to hold it there can be no old file, so the row with the missing folder
        // has only its first pass.
        if (existing && !QFileInfo(output).dir().exists())
            continue;
        if (existing)
            QVERIFY(writeFile(output, "the old file"));
        const Result result = runProgram(arguments, dir.path());
        QCOMPARE(result.status, status);
        for (const QString &message : messages)
            QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        QMap<QString, QByteArray> after = filesIn(dir.path());
        if (existing) {
            // take gives the contents and removes the entry, so the names that are left can be
            // compared with the listing from before. An output that was deleted would give empty
            // contents and fail here, and one that was emptied or half written would fail too.
            QCOMPARE(after.take(arguments.at(1)), QByteArray("the old file"));
            QFile::remove(output);
        }
        QCOMPARE(after.keys(), before.keys());
    }
}

void TestCommandLine::help()
{
    QTemporaryDir dir;
    const Result help = runProgram({QStringLiteral("--help")}, dir.path());
    QCOMPARE(help.status, 0);
    // The list is checked as parts of the help text, so the wording and order around the options
    // can change freely, but an option or the name of its value cannot disappear unnoticed.
    for (const char *option : {"--export <OUTPUT>", "--worksheet <OUTPUT>", "--width <N>", "--flip",
                               "--mover", "--columns <C>", "--rows <R>", "--paper <A4|Letter>",
                               "--title <TEXT>", "--mover-at-bottom", "--solutions", "--game <N>",
                               "--games <LIST>", "--help", "--version"})
        QVERIFY2(help.output.contains(QLatin1String(option)), option);
    // The program has to be built with the same MORVANTA_VERSION as this test, so a binary left
    // over from another version fails here.
    const Result version = runProgram({QStringLiteral("--version")}, dir.path());
    QCOMPARE(version.status, 0);
    QCOMPARE(version.output.trimmed(),
             QStringLiteral("morvanta %1").arg(QStringLiteral(MORVANTA_VERSION)));
}

// Sets up an application object for the test process itself, which the clipboard and MainWindow
// need. The program under test runs as a process of its own and has nothing to do with it.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
