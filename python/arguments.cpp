/*
 * Converts Python arguments to the library's values and paths back to Python. New references from
 * the C API are owned through reinterpret_steal, and a null result is rethrown as the Python error
 * already set. InstanceArgument takes either an integer, through CodeArgument, or a text, through
 * TextArgument and the series parser.
 */
#include "arguments.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include <uflgen/series/name_list.h>

namespace py = pybind11;

namespace uflgen {

bool IsBoolArgument(const py::handle& value) {
    // NumPy's bool does not derive from Python's, so it needs its own test; numpy is imported only
    // when the first test fails.
    return PyBool_Check(value.ptr()) ||
           py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

InstanceCode CodeArgument(const py::object& value) {
    // Python's bool is a subclass of int, so without this test True would pass as code 1.
    if (IsBoolArgument(value)) {
        throw py::type_error("an instance code is an int, not " + py::repr(value).cast<std::string>());
    }
    // Takes anything with __index__, NumPy integers included, and refuses floats.
    const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    using Limits = std::numeric_limits<InstanceCode>;
    int overflow = 0;
    const long long code = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    // Beyond the long long range the call returns -1, itself a valid code, so the overflow flag
    // has to be tested as well.
    if (overflow != 0 || code < Limits::min() || code > Limits::max()) {
        throw std::overflow_error("instance code " + py::str(number).cast<std::string>() +
                                  " is outside the signed 32-bit range " +
                                  std::to_string(Limits::min()) + " .. " +
                                  std::to_string(Limits::max()));
    }
    return static_cast<InstanceCode>(code);
}

// A lone surrogate, which UTF-8 cannot encode, becomes a backslash escape instead of raising an
// error.
std::string TextArgument(const py::str& text) {
    const auto bytes = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
    if (!bytes) {
        throw py::error_already_set();
    }
    return bytes.cast<std::string>();
}

bool IsPathArgument(const py::object& value) {
    return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
           py::hasattr(value, "__fspath__");
}

PathArgument PathOf(const py::object& value) {
    auto given = py::reinterpret_steal<py::object>(PyOS_FSPath(value.ptr()));
    if (!given) {
        throw py::error_already_set();
    }
    // __fspath__ may give str or bytes; bytes are kept as they are, and str is encoded the way
    // Python encodes file names.
    const auto bytes =
        PyBytes_Check(given.ptr())
            ? given
            : py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(given.ptr()));
    if (!bytes) {
        throw py::error_already_set();
    }
    std::string name = bytes.cast<std::string>();
    // The system calls end a name at its first NUL, so a longer name would silently reach another
    // file.
    if (name.find('\0') != std::string::npos) {
        throw py::value_error("path " + py::repr(given).cast<std::string>() +
                              " holds a NUL byte, which no file name can");
    }
    return {std::filesystem::path(std::move(name)), given};
}

// The reverse of PathOf's encoding: bytes that do not decode are handled by Python's file-name
// error handler.
py::object PathObject(const std::filesystem::path& path) {
    const std::string& name = path.native();
    auto text = py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
    if (!text) {
        throw py::error_already_set();
    }
    return text;
}

FamilyCode InstanceArgument(const pybind11::object& value) {
    if (!py::isinstance<py::str>(value)) {
        // A bare integer carries no family, so it means the standard one with its default
        // parameters.
        return {DefaultFamilyParameters(Family::Standard), CodeArgument(value)};
    }
    const std::string text = TextArgument(value);
    const SeriesItem item = ParseSeriesItem(text);
    // A text can name a whole series; only one with exactly one code is accepted, and its first
    // code is then the only one.
    if (item.codes.size() != 1) {
        throw py::value_error("'" + text + "' names " + std::to_string(item.codes.size()) +
                              " instances, not one");
    }
    return {item.family, item.codes.first};
}

}  // namespace uflgen
