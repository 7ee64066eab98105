#pragma once

// The errors of the libraries as Python's own.

#include <pybind11/pybind11.h>

#include <exception>
#include <string_view>

#include <uflgen/generation/in_out_error.h>
#include <uflgen/series/whole_file.h>

namespace uflgen {

// A message of the libraries as a str: bytes of a path that UTF-8 cannot decode are shown
// escaped ("\xff").
pybind11::object MessageText(std::string_view message);

// Registered once for the module: the conversion of a bad text, an unreadable instance and a
// bad option to ValueError, and of a failed system call to the OSError subclass of its errno,
// each with its MessageText.
void TranslateLibraryErrors(std::exception_ptr thrown);

// Raises the package's InOutError of a failed instance file, which is also the built-in OSError
// subclass of its system error, with filename as Python named the file.
[[noreturn]] void RaiseInOutError(const EInOutError& error, const pybind11::object& filename);

// Raises the OSError of a file the whole-file writer could not write, as Python's own file
// functions raise it: errno, strerror and filename, which is the file as Python names it.
[[noreturn]] void RaiseFileWriteError(const FileWriteError& error,
                                      const pybind11::object& filename);

}  // namespace uflgen
