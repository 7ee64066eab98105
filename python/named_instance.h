#pragma once

// An instance of any size as Python sees it, uflgen.Instance: the instance and its name, the
// file it was read from (empty for one made from arrays) or the code and family it was generated
// from.

#include <pybind11/pybind11.h>

#include <string>

#include <uflgen/generation/instance.h>

namespace uflgen {

struct NamedInstance {
    Instance instance;
    InstanceName name = std::string();
};

}  // namespace uflgen
