#pragma once

// The one place where the window shows failures: every action runs through RunGuarded, so no
// exception ever unwinds through Qt's event dispatch.

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace uflgen {

// The message as shown: a final "." is added when the last byte, read unsigned, comes after "."
// (a letter, a digit, "]" or any byte from 128 up), and not after ".", "!", ")", a quote or a
// space, nor to an empty message.
std::string MessageWithPeriod(std::string message);

// The program's title from its executable: the file name without its folder, cut at the first
// ".", every character after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

// Runs the action; whatever it throws is shown in a modal error box captioned with the
// application title, and the window goes on as the action left it.
void RunGuarded(QWidget* owner, const std::function<void()>& action);

}  // namespace uflgen
