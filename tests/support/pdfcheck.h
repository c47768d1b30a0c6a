// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFCHECK_H
#define PDFCHECK_H

// Every PDF the tests write is read by qpdf's --check, a strict reader: a stream whose /Length
// is off, an offset of the cross-reference stream that misses its object, a dictionary that does
// not parse. Poppler, which draws the files in other tests, forgives much of that; a print
// shop's preflight does not.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <QTest>

// What qpdf finds wrong with the PDF file `fileName`: empty when nothing. On Linux, where make
// test installs it, a missing qpdf is a fault too; elsewhere, as under Wine, the file is not
// checked.
inline QString pdfFaults(const QString &fileName)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty()) {
#ifdef Q_OS_LINUX
        return QStringLiteral("qpdf is not installed (make test-deps installs it)");
#else
        return {};
#endif
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qpdf, {QStringLiteral("--check"), fileName});
    if (!process.waitForFinished(60000))
        return QStringLiteral("qpdf --check did not finish");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return QStringLiteral("qpdf --check %1 (exit %2):\n%3")
        .arg(fileName)
        .arg(process.exitCode())
        .arg(QString::fromLocal8Bit(process.readAll()));
}

inline QString pdfFaults(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return QStringLiteral("the PDF could not be written to a file to check");
    return pdfFaults(file.fileName());
}

// Fails the running test, and goes on, where qpdf finds a fault in `pdf`, a file's name or the
// file's bytes; for a helper that returns a value.
template<typename Pdf> bool checkPdf(const Pdf &pdf, const char *file, int line)
{
    const QString faults = pdfFaults(pdf);
    if (faults.isEmpty())
        return true;
    QTest::qFail(qPrintable(faults), file, line);
    return false;
}

#define CHECK_PDF(pdf) checkPdf(pdf, __FILE__, __LINE__)
#define VERIFY_PDF(pdf)                                                                            \
    do {                                                                                           \
        if (!CHECK_PDF(pdf))                                                                       \
            return;                                                                                \
    } while (false)

#endif // PDFCHECK_H
