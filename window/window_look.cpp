#include "window_look.h"

#include <QFontDatabase>
#include <QStringList>

namespace uflgen {

namespace {

// A face the system lacks is left out rather than asked for first: Qt would look for stand-ins
// for it by sorting every font of the system, only to take the substitute after it anyway. The
// installed families are listed once; QFontDatabase::hasFamily would also follow the system's
// aliases, one costly substitution per call, and take "Arial" for its metric twin.
QStringList FacesFor(const QString& face) {
    static const QStringList installed = QFontDatabase::families();
    const bool monospaced = face.startsWith("Courier");
    QStringList faces = {monospaced ? "Liberation Mono" : "Liberation Sans",
                         monospaced ? "DejaVu Sans Mono" : "DejaVu Sans"};
    if (installed.contains(face, Qt::CaseInsensitive)) {
        faces.prepend(face);
    }
    return faces;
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

QFont FixedTextFont(const QString& face, int pixelHeight, FontStyle style) {
    QFont font = WindowFont(face, pixelHeight, style);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace uflgen
