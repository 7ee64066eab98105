/*
 * Reads an instance file for Python and keeps its path beside the result. The Python arguments are
 * turned into C++ values first, the file is then read without the GIL, and the warnings collected
 * meanwhile are raised last. When the read throws, the GIL is taken back and those warnings are
 * dropped.
 */
#include "named_instance.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <uflgen/formats/instance_reader.h>

#include "arguments.h"
#include "library_errors.h"

namespace py = pybind11;

namespace uflgen {

NamedInstance ReadNamedInstance(const py::object& path, const std::optional<std::string>& format,
                                const py::object& fixedCost) {
    const PathArgument file = PathOf(path);
    ReadOptions options;
    if (format) {
        try {
            options.format = ParseInputFormat(*format);
        } catch (const std::invalid_argument& error) {
            throw py::value_error("format must be 'native', 'orlib', 'table' or None: " +
                                  std::string(error.what()));
        }
    }
    if (!fixedCost.is_none()) {
        // Goes through str, so that a Python number such as 2.5 reaches the reader as the text
        // "2.5".
        options.fixedCost = py::str(fixedCost).cast<std::string>();
    }
    // Collected while the GIL is released, raised as Python warnings once it is taken again.
    std::vector<std::string> warnings;
    options.warn = [&warnings](const std::string& message) { warnings.push_back(message); };
    Instance instance;
    {
        py::gil_scoped_release unlocked;
        instance = ReadInstanceFile(file.path, options);
    }
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (const std::string& message : warnings) {
        // Under a filter that turns warnings into errors this call throws, and the caller gets no
        // instance.
        warn(MessageText(message), py::handle(PyExc_UserWarning), 1);
    }
    return {std::move(instance), file.path};
}

py::object PathOfInstance(const NamedInstance& named) {
    return named.file.empty() ? py::object(py::none()) : PathObject(named.file);
}

}  // namespace uflgen
