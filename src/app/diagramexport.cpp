// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/diagramexport.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>

#include "app/safefile.h"
#include "board/diagram.h"
#include "drawing/pdfdocument.h"
#include "drawing/svgwriter.h"

namespace {

// A PDF's units are points.
constexpr int PdfResolution = 72;
constexpr qreal MillimetresPerInch = 25.4;
// An SVG's units are CSS pixels, 96 to the inch, as the view's units are at 100%.
constexpr int SvgResolution = 96;

struct FormatEntry
{
    DiagramExport::Format format;
    const char *suffix;
    const char *filterEntry;
};

// In the order of the dialog's types.
constexpr FormatEntry formats[] = {
    {DiagramExport::Format::Svg, ".svg", QT_TRANSLATE_NOOP("MainWindow", "SVG Image (*.svg)")},
    {DiagramExport::Format::Pdf, ".pdf", QT_TRANSLATE_NOOP("MainWindow", "PDF Document (*.pdf)")},
    {DiagramExport::Format::Png, ".png", QT_TRANSLATE_NOOP("MainWindow", "PNG Image (*.png)")},
};

QString entryText(const FormatEntry &entry)
{
    return QCoreApplication::translate("MainWindow", entry.filterEntry);
}

} // namespace

namespace DiagramExport {

QString filter()
{
    QStringList entries;
    for (const FormatEntry &entry : formats)
        entries << entryText(entry);
    return entries.join(QStringLiteral(";;"));
}

std::optional<Format> formatFor(const QString &fileName)
{
    for (const FormatEntry &entry : formats) {
        if (fileName.endsWith(QLatin1String(entry.suffix), Qt::CaseInsensitive))
            return entry.format;
    }
    return std::nullopt;
}

Target targetFor(const QString &chosenName, const QString &selectedFilter)
{
    if (const std::optional<Format> named = formatFor(chosenName))
        return {chosenName, *named};
    const FormatEntry *chosen = &formats[0];
    for (const FormatEntry &entry : formats) {
        if (selectedFilter == entryText(entry))
            chosen = &entry;
    }
    return {chosenName + QLatin1String(chosen->suffix), chosen->format};
}

bool writeSvg(Diagram &diagram, QIODevice *device)
{
    const QRectF box = diagram.bounds();
    SvgWriter svg(device);
    // In the view's own units: the board's corner, as the view shows it, is at (0, 0).
    svg.setViewBox(box);
    svg.setSize(box.size() * (MillimetresPerInch / SvgResolution));
    svg.setTitle(QStringLiteral("Chess diagram"));
    svg.setDescription(QStringLiteral("Made with Morvanta"));
    return svg.write(diagram.recorded(box.size(), SvgResolution, box));
}

bool writePdf(Diagram &diagram, QIODevice *device)
{
    const QSizeF page = diagram.printSize() * (PdfResolution / MillimetresPerInch);
    PdfDocument pdf(device);
    pdf.setCreator(QStringLiteral("Morvanta"));
    pdf.setTitle(QStringLiteral("Chess diagram"));
    return pdf.addPage(diagram.recorded(page, PdfResolution, QRectF(QPointF(), page)), page,
                       Qt::white) &&
        pdf.finish();
}

bool writePng(Diagram &diagram, QIODevice *device, int width)
{
    // zlib's second-fastest level: a diagram's flat colours and straight edges compress nearly as
    // well at it as at the default level, which takes a third longer.
    constexpr int PngQuality = 70;
    QImageWriter writer(device, "png");
    writer.setQuality(PngQuality);
    return writer.write(diagram.image(width));
}

bool write(Diagram &diagram, const Target &target, int width)
{
    return SafeFile::write(target.fileName, [&](QIODevice *device) {
        switch (target.format) {
        case Format::Svg:
            return writeSvg(diagram, device);
        case Format::Pdf:
            return writePdf(diagram, device);
        case Format::Png:
            return writePng(diagram, device, width);
        }
        return false;
    });
}

} // namespace DiagramExport
