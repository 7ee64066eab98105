#pragma once

// The errors of the libraries as Python's own.

#include <pybind11/pybind11.h>

#include <exception>

#include <uflgen/generation/in_out_error.h>

namespace uflgen {

// Registered once for the module: the conversion of a bad text, an unreadable instance and a
// bad option to ValueError, and of a failed system call to the OSError subclass of its errno.
void TranslateLibraryErrors(std::exception_ptr thrown);

// Raises the package's InOutError of a failed instance file, which is also the built-in OSError
// subclass of its system error, with filename as Python named the file.
[[noreturn]] void RaiseInOutError(const EInOutError& error, const pybind11::object& filename);

}  // namespace uflgen
