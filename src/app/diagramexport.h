// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIAGRAMEXPORT_H
#define DIAGRAMEXPORT_H

#include <QString>

#include <optional>

class Diagram;
class QIODevice;

// Writing a diagram to a file, as SVG, PDF or PNG: the file's name picks the format.
namespace DiagramExport {

enum class Format { Svg, Pdf, Png };

struct Target
{
    QString fileName; // the file written: the chosen name, with the chosen type's suffix
                      // appended when it has none of the three
    Format format;
};

// The save dialog's filter, one entry a format.
QString filter();

// The format that a file name's suffix names, in any case of letters; none for another suffix.
std::optional<Format> formatFor(const QString &fileName);
// The file and format for a name chosen in the dialog with the filter entry `selectedFilter`.
// The name's own suffix, in any case of letters, decides; without one of the three, the chosen
// entry's format does, and SVG when no entry is known.
Target targetFor(const QString &chosenName, const QString &selectedFilter);

// The picture's width, in pixels, that a PNG is drawn at: its range and first proposal.
constexpr int MinimumWidth = 100;
constexpr int MaximumWidth = 8000;
constexpr int DefaultWidth = 1200;

// The diagram as an SVG file: paths and text outlines only, its ground transparent, its size the
// diagram's at 100% and its view box the diagram's bounds in the view's units.
bool writeSvg(Diagram &diagram, QIODevice *device);
// The diagram as a PDF page of the diagram's print size, on white.
bool writePdf(Diagram &diagram, QIODevice *device);
// The diagram as a PNG `width` pixels wide, transparent around the board.
bool writePng(Diagram &diagram, QIODevice *device, int width);

// Writes the diagram to the target's file; a PNG `width` pixels wide. An existing file is
// replaced only once the whole new one is written.
bool write(Diagram &diagram, const Target &target, int width);

} // namespace DiagramExport

#endif // DIAGRAMEXPORT_H
