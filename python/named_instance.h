#pragma once

// The Instance of the Python module.

#include <pybind11/pybind11.h>

#include <filesystem>
#include <optional>
#include <string>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

// An instance of any size as Python sees it: the instance and the file it was read from, empty
// for one made from arrays or generated, or the code and family it was generated from.
struct NamedInstance {
    Instance instance;
    std::filesystem::path file;
    std::optional<FamilyCode> generated = std::nullopt;
};

// read_instance: the instance of the file at a path of any kind (see PathOf), in the input
// format named (any case; nothing tells it by the first line), a native file's facilities
// opening at fixedCost (None, an int or a decimal text). Raises the reader's warnings as
// UserWarning. The GIL is released while it reads.
NamedInstance ReadNamedInstance(const pybind11::object& path,
                                const std::optional<std::string>& format = std::nullopt,
                                const pybind11::object& fixedCost = pybind11::none());

// The path the instance was read from, as PathObject gives it; None for one made from arrays.
pybind11::object PathOfInstance(const NamedInstance& named);

}  // namespace uflgen
