#include "code_edit.h"

#include <QFocusEvent>
#include <QGuiApplication>

namespace uflgen {

// Qt itself selects only on Tab and Backtab; window activation must select as well.
void CodeEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const bool leftPress = event->reason() == Qt::MouseFocusReason &&
                           QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (!leftPress) {
        selectAll();
    }
}

}  // namespace uflgen
