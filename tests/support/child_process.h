#pragma once

// Runs a piece of a test in a forked child, so that it can drop root, lower a limit or take
// signals without touching the test runner itself.

#include <functional>
#include <string>

namespace uflgen {

// Runs body in a child process, as nobody when dropRoot (see DropRoot), and returns the text that
// body returned, or the message of an exception that escaped it.
std::string RunInChild(const std::function<std::string()>& body, bool dropRoot = false);

}  // namespace uflgen
