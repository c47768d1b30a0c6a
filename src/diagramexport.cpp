// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagramexport.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

#include "diagram.h"
#include "safefile.h"

namespace {

// Chooses the format of an exported diagram and writes it. One table ties each format to its
// suffix and its dialog entry, and the dialog's filter, the match by name and the match by filter
// all read it. A new format needs a row there and a case in write().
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
    // The table holds untranslated text, so the lookup happens here, under the same context the
    // entries are marked with.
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
    // A known suffix in the name outranks the filter: "game.PDF" with the SVG filter keeps its
    // name and becomes a PDF.
    if (const std::optional<Format> named = formatFor(chosenName))
        return {chosenName, *named};
    // The first entry, SVG, stands when no filter matches. "game.v2" with the PNG filter becomes
    // "game.v2.png".
    const FormatEntry *chosen = &formats[0];
    for (const FormatEntry &entry : formats) {
        if (selectedFilter == entryText(entry))
            chosen = &entry;
    }
    return {chosenName + QLatin1String(chosen->suffix), chosen->format};
}

bool write(Diagram &diagram, const Target &target, int width)
{
    // `width` counts for PNG alone, in pixels; the height follows from the diagram's proportions.
    return SafeFile::write(target.fileName, [&](QIODevice *device) {
        switch (target.format) {
        case Format::Svg:
            return diagram.writeSvg(device);
        case Format::Pdf:
            return diagram.writePdf(device);
        case Format::Png:
            return diagram.image(width).save(device, "PNG");
        }
        return false;
    });
}

} // namespace DiagramExport
