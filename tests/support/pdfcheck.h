// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFCHECK_H
#define PDFCHECK_H

// Every PDF the tests write is read by a strict reader: qpdf's --check, which finds a
// cross-reference stream that misses its objects, a dictionary that does not parse, a stream that
// does not decode; and each stream's /Length checked against the format's rule, which qpdf forgives
// where an end-of-line before endstream makes up a byte too many: the length counts the data
// alone, and the end-of-line that follows it is not data. Poppler, which draws the files in
// other tests, forgives much of that; a print shop's preflight does not.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <QTest>

// The streams of `pdf` whose /Length does not end their data right before an end-of-line and
// endstream.
inline QString streamLengthFaults(const QByteArray &pdf)
{
    static const QRegularExpression stream(
        QStringLiteral("/Length (\\d+)[^>]*>>\\s*stream\\r?\\n"));
    const QString text = QString::fromLatin1(pdf);
    QString faults;
    qsizetype from = 0;
    for (QRegularExpressionMatch match = stream.match(text, from); match.hasMatch();
         match = stream.match(text, from)) {
        const qsizetype end = match.capturedEnd() + match.captured(1).toLongLong();
        const QByteArray after = pdf.mid(end, 11);
        if (!after.startsWith("\nendstream") && !after.startsWith("\r\nendstream"))
            faults += QStringLiteral("the stream at byte %1 is not %2 bytes long\n")
                          .arg(match.capturedEnd())
                          .arg(match.captured(1));
        from = qMax(end, match.capturedEnd());
    }
    return faults;
}

// What qpdf finds wrong with the PDF file `fileName`: empty when nothing. On Linux, where make
// test installs it, a missing qpdf is a fault too; elsewhere, as under Wine, qpdf does not read
// the file.
inline QString qpdfFaults(const QString &fileName)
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

// What a strict reader finds wrong with the PDF file `fileName`, or with the bytes `pdf`.
inline QString pdfFaults(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read").arg(fileName);
    return streamLengthFaults(file.readAll()) + qpdfFaults(fileName);
}

inline QString pdfFaults(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return QStringLiteral("the PDF could not be written to a file to check");
    return streamLengthFaults(pdf) + qpdfFaults(file.fileName());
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
