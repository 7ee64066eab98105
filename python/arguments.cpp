#include "arguments.h"

#include <limits>
#include <stdexcept>

#include <uflgen/series/name_list.h>

namespace py = pybind11;

namespace uflgen {

InstanceCode CodeArgument(const py::object& value) {
    const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    using Limits = std::numeric_limits<InstanceCode>;
    int overflow = 0;
    const long long code = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0 || code < Limits::min() || code > Limits::max()) {
        throw std::overflow_error("instance code " + py::str(number).cast<std::string>() +
                                  " is outside the signed 32-bit range " +
                                  std::to_string(Limits::min()) + " .. " +
                                  std::to_string(Limits::max()));
    }
    return static_cast<InstanceCode>(code);
}

std::string TextArgument(const py::str& text) {
    const auto bytes = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
    if (!bytes) {
        throw py::error_already_set();
    }
    return bytes.cast<std::string>();
}

FamilyCode InstanceArgument(const pybind11::object& value) {
    if (!py::isinstance<py::str>(value)) {
        return {DefaultFamilySpec(Family::Standard), CodeArgument(value)};
    }
    const std::string text = TextArgument(value);
    const SeriesItem item = ParseSeriesItem(text);
    if (item.codes.size() != 1) {
        throw py::value_error("'" + text + "' names " + std::to_string(item.codes.size()) +
                              " instances, not one");
    }
    return {item.family, item.codes.first};
}

}  // namespace uflgen
