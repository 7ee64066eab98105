#include "window_look.h"

#include <QStringList>

namespace uflgen {

namespace {

QStringList FacesFor(const QString& face) {
    const bool monospaced = face.startsWith("Courier");
    return {face, monospaced ? "Liberation Mono" : "Liberation Sans",
            monospaced ? "DejaVu Sans Mono" : "DejaVu Sans"};
}

}  // namespace

QFont WindowFont(const QString& face, int pixelHeight, FontStyle style) {
    QFont font;
    font.setFamilies(FacesFor(face));
    font.setPixelSize(pixelHeight);
    font.setBold(style == FontStyle::Bold || style == FontStyle::BoldItalic);
    font.setItalic(style == FontStyle::Italic || style == FontStyle::BoldItalic);
    return font;
}

}  // namespace uflgen
