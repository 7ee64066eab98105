#pragma once

// The Instance of the Python module.

#include <string>

#include <uflgen/generation/instance.h>

namespace uflgen {

// An instance of any size as Python sees it: the instance and the file it was read from, empty
// for one made from arrays.
struct NamedInstance {
    Instance instance;
    std::string file;
};

}  // namespace uflgen
