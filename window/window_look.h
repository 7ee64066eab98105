#pragma once

// The colours and fonts of the main window.

#include <QColor>
#include <QFont>
#include <QString>

namespace uflgen {

inline const QColor Navy(0, 0, 128);
inline const QColor Red(255, 0, 0);
inline const QColor Maroon(128, 0, 0);
inline const QColor Silver(192, 192, 192);
inline const QColor Grey(128, 128, 128);
inline const QColor White(255, 255, 255);
inline const QColor Black(0, 0, 0);
// Linux has no system colour for an active title bar; this is the classic dark title-bar blue,
// on which the white and silver labels stay readable.
inline const QColor ActiveCaption(10, 36, 106);

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

// A font of the face at a character height in pixels. Faces missing on Linux fall back to a
// metric-compatible substitute ("MS Sans Serif" and "Arial" to Liberation Sans, "Courier New"
// and "Courier" to Liberation Mono), then to DejaVu.
QFont WindowFont(const QString& face, int pixelHeight, FontStyle style);

// The same font for a text the program fixes, such as a label's: ASCII, which every face above
// holds whole, so it goes without the list of faces that would stand in for missing characters.
// Making that list sorts every font of the system, which is much of the cost of a font.
QFont FixedTextFont(const QString& face, int pixelHeight, FontStyle style);

}  // namespace uflgen
