/*
 * Turns whatever a window action throws into a modal error box, with the punctuated message as
 * text and the executable's name as caption.
 */
#include "error_display.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace uflgen {

std::string MessageWithPeriod(std::string message) {
    // Without the cast, a UTF-8 byte such as 0xC3 would compare as negative where char is signed
    // and get no period.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

QString ApplicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    // Without a dot the whole name stays; "UFLGEN.x.bin" becomes "UFLGEN", then "Uflgen".
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}

namespace {

void ShowError(QWidget* owner, const std::string& message) {
    QMessageBox box(QMessageBox::Critical,
                    ApplicationTitle(QCoreApplication::applicationFilePath()),
                    QString::fromStdString(MessageWithPeriod(message)), QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    // Blocks until the box is closed, so RunGuarded returns only after that.
    box.exec();
}

}  // namespace

void RunGuarded(QWidget* owner, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowError(owner, error.what());
    } catch (...) {
        ShowError(owner, "Unknown error");
    }
}

}  // namespace uflgen
