#pragma once

// The Code box: an edit box whose whole text is selected each time it receives the focus, except
// when a press of the left mouse button inside it gives it the focus, which only places the caret.

#include <QLineEdit>

namespace uflgen {

class CodeEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace uflgen
