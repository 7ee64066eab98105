/*
 * Turns a name, a text or an int code from Python into a family and a code, and from those makes
 * the instance, its sizes, its file stem or a list of entries. InstanceArgument parses a single
 * instance, while the items of a list are gathered in a NameList first. The functions outside the
 * unnamed namespace serve the other bindings: they turn the family and code kept in a
 * NamedInstance into a name and back, for pickling, statistics and warnings.
 */
#include "family_bindings.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/name_list.h>

#include "arguments.h"
#include "module_bindings.h"

namespace py = pybind11;

namespace uflgen {
namespace {

// Runs without the GIL, as every generation of the module does.
NamedInstance Generate(const py::object& name) {
    const FamilyCode instance = InstanceArgument(name);
    // The name is parsed above with the lock held, because that reads a Python object and can
    // raise; nothing below this line touches one.
    py::gil_scoped_release unlocked;
    if (IsStandardDefaults(instance.family)) {
        CostMatrix matrix;
        GenerateCostMatrix(instance.code, matrix);
        // Both returns leave the second member, the file, empty and keep the family and code in
        // the third, where GeneratedName later finds them.
        return {InstanceOfMatrix(matrix), {}, instance};
    }
    return {ToInstance(GenerateFamilyInstance(instance.family, instance.code)), {}, instance};
}

// One entry per instance: the code of a bare code's, the canonical name of any other.
std::vector<py::object> SeriesInstances(const std::vector<py::object>& items) {
    NameList names;
    for (const py::object& item : items) {
        if (py::isinstance<py::str>(item)) {
            names.Append(ParseSeriesItem(TextArgument(item)));
        } else {
            const InstanceCode code = CodeArgument(item);
            // An int joins the list as a range of one code, 331 as 331..331, so the expansion
            // below needs no case of its own for it.
            names.Append({DefaultFamilyParameters(Family::Standard), {code, code}});
        }
    }
    // Entries are made only once every item has been parsed, so a bad last item raises before any
    // entry exists.
    std::vector<py::object> entries;
    for (std::uint64_t index = 0; index < names.size(); ++index) {
        entries.push_back(InstanceEntry(names.family(index), names.code(index)));
    }
    return entries;
}

}  // namespace

// The casts give both branches of the conditional one type, which int_ and str alone would not.
py::object InstanceEntry(const FamilyParameters& family, InstanceCode code) {
    return IsStandardDefaults(family) ? py::object(py::int_(code))
                                      : py::object(py::str(CanonicalName(family, code)));
}

py::object GeneratedName(const NamedInstance& named) {
    if (!named.generated) {
        return py::none();
    }
    return py::str(CanonicalName(named.generated->family, named.generated->code));
}

std::optional<InstanceName> GeneratedInstanceName(const NamedInstance& named) {
    if (!named.generated) {
        return std::nullopt;
    }
    return NameOfInstance(named.generated->family, named.generated->code);
}

// Gives back the family and code alone: UnpickledInstance restores the costs from the pickled
// arrays, so nothing is generated again.
FamilyCode GeneratedFromName(const py::object& name) {
    return ParseInstanceName(TextArgument(name));
}

void BindFamilies(py::module_& module) {
    module.def(
        "generate", &Generate, py::arg("name"),
        R"(Return the instance that ``name`` names as an Instance, as read_instance does a file.

``name`` is a name of one instance of a family, FAMILY[,KEY=VALUE...]:CODE as uflgen-cli takes
it ("uniform,n=250,fixed=100..200:1"), a code in the text of the window ("331") or an int code,
the instance of the standard family at its defaults. The Instance's ``name`` is the canonical
name ("uniform,n=250,fixed=100..200:1"), and solve and evaluate name it so beside its code.
Raises ValueError naming the bad part of a name (an unknown family, key or value, a size above
the cap on pairs) and for a name of more than one instance. The GIL is released while it
generates.)");
    module.def(
        "is_name", [](const py::str& word) { return IsShapedLikeName(TextArgument(word)); },
        py::arg("word"),
        R"(Whether ``word`` is shaped like a name, lower-case letters then a comma or a colon: such a
word names instances of a family, whether or not the family exists, and never a file.)");
    module.def(
        "instance_sizes",
        [](const py::object& instance) {
            // Only the parsed parameters are read, so the call costs the same however large the
            // instance is.
            const FamilyParameters family = InstanceArgument(instance).family;
            return py::make_tuple(family.n, family.m);
        },
        py::arg("instance"),
        R"(Return the facilities and clients of the instance of an int code or a name of one
instance, as a pair, without making the instance.)");
    module.def(
        "file_stem",
        [](const py::object& instance) {
            const FamilyCode named = InstanceArgument(instance);
            return FileStem(named.family, named.code);
        },
        py::arg("instance"),
        R"(Return the stem of the file of the instance of an int code or a name of one instance,
of a-z, 0-9, _ and - alone: "331", "uniform_n-50_1".)");
    module.def("series_instances", &SeriesInstances, py::arg("items"),
               R"(Return one entry per instance of the items: its code for a bare code, its
canonical name for a family's. Items are int codes, or str codes, ranges A..B and names
FAMILY[,KEY=VALUE...]:CODES; a bad one raises ValueError naming its bad part.)");
}

}  // namespace uflgen
