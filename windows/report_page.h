// SPDX-License-Identifier: MIT
// The printed page of a report, drawn by one routine onto any paged device:
// the printer's job and the saved PDF look the same.
#pragma once

#include <QFont>
#include <span>
#include <string>
#include <string_view>

#include "run/print_layout.h"

class QPagedPaintDevice;

// A normal-weight sans-serif face standing for "Helv", Font_Height print units
// high (the caller scales to 300 units an inch).
QFont print_font();

// The font's measures in print units and the height of the device's
// printable area.
Print_Metrics print_metrics(const QFont& font, const QPagedPaintDevice& device);

// Draws the report's pages onto device, starting a new page on it for each
// page after the first. False when the device cannot be painted on.
bool paint_report(QPagedPaintDevice& device, std::string_view report);

// Draws the parts (reports) one after another, each starting on a new page,
// and on every page its number, "Seite N von M", in the bottom margin.
bool paint_document(QPagedPaintDevice& device, std::span<const std::string> parts);
