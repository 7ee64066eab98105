#pragma once

// What the bindings of the other libraries ask of an Instance that generate made from a name.

#include <pybind11/pybind11.h>

#include <optional>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance.h>

#include "named_instance.h"

namespace uflgen {

// The entry of an instance in the module's lists: its code, an int, for the standard family at
// its defaults; its canonical name for any other.
pybind11::object InstanceEntry(const FamilyParameters& family, InstanceCode code);

// The canonical name of a generated instance ("uniform,n=50:1", "standard:331"); None for one
// read from a file or made from arrays.
pybind11::object GeneratedName(const NamedInstance& named);

// The name of a generated instance in the records of solve and evaluate: its code for the
// standard family at its defaults, its family and code for any other; nothing for an instance
// that was not generated.
std::optional<InstanceName> GeneratedInstanceName(const NamedInstance& named);

// The Instance again of a canonical name that GeneratedName gave, for an Instance unpickled.
FamilyCode GeneratedFromName(const pybind11::object& name);

}  // namespace uflgen
