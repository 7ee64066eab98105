#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>
#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/generation/instance.h>
#include <uflgen/series/message_names.h>

#include "arguments.h"
#include "family_bindings.h"
#include "library_errors.h"
#include "matrix_of_code.h"
#include "module_bindings.h"
#include "named_instance.h"

namespace py = pybind11;

namespace uflgen {
namespace {

// Integers only: a float array would lose the exactness that decimals keep.
py::array_t<std::int64_t> IntegerArray(const py::object& values, const char* name, int dimensions) {
    py::array array = py::array::ensure(values);
    if (!array || (array.dtype().kind() != 'i' && array.dtype().kind() != 'u')) {
        throw py::type_error(std::string(name) + " must be an array of integers");
    }
    if (array.ndim() != dimensions) {
        throw py::value_error(std::string(name) + " must have " + std::to_string(dimensions) +
                              (dimensions == 1 ? " dimension" : " dimensions"));
    }
    return py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
}

NamedInstance InstanceOfArrays(const py::object& fixedCosts, const py::object& costs,
                               int decimals) {
    const auto fixed = IntegerArray(fixedCosts, "fixed_costs", 1);
    const auto pairs = IntegerArray(costs, "costs", 2);
    if (pairs.shape(0) != fixed.shape(0)) {
        throw py::value_error("costs needs a row per facility: " + std::to_string(fixed.shape(0)) +
                              " fixed costs but " + std::to_string(pairs.shape(0)) + " rows");
    }
    Instance instance{{fixed.data(), fixed.data() + fixed.size()},
                      static_cast<int>(pairs.shape(1)),
                      {pairs.data(), pairs.data() + pairs.size()},
                      decimals};
    CheckInstance(instance);
    return {std::move(instance), {}};
}

py::array_t<std::int64_t> FixedCostsArray(const NamedInstance& named) {
    return py::array_t<std::int64_t>(named.instance.fixedCosts.size(),
                                     named.instance.fixedCosts.data());
}

py::array_t<std::int64_t> CostsArray(const NamedInstance& named) {
    const Instance& instance = named.instance;
    return py::array_t<std::int64_t>({instance.facilityCount(), instance.clientCount},
                                     instance.costs.data());
}

py::dict ServiceFields(const ClientService& service) {
    py::dict fields;
    fields[stats_field::Client] = service.client;
    fields[stats_field::Facilities] = service.facilities;
    return fields;
}

// The fields that the statistics of codes and of instances of any size share, after their own.
void AddServiceFields(py::dict& fields, const ServiceStats& stats) {
    fields[stats_field::UnservedClients] = py::tuple(py::cast(stats.unservedClients));
    fields[stats_field::LeastServed] = ServiceFields(stats.leastServed);
    fields[stats_field::MostServed] = ServiceFields(stats.mostServed);
    fields[stats_field::Feasible] = stats.feasible();
}

// Named as the fields of the package's InstanceStats, with the names of uflgen-cli stats --json.
py::dict CodeStatsFields(InstanceCode code) {
    const InstanceStats stats = ComputeInstanceStats(*MatrixOfCode(code));
    py::dict fields;
    fields[stats_field::FiniteEntries] = stats.finiteEntries;
    fields[stats_field::CostHistogram] = py::tuple(py::cast(stats.costHistogram));
    AddServiceFields(fields, stats);
    return fields;
}

// A cost as uflgen-cli stats --json writes it: an int, or a float where it has decimals.
py::object CostField(ScaledCost value, int decimals) {
    return std::visit([](auto number) { return py::cast(number); }, JsonNumber(value, decimals));
}

// Whom the statistics of an instance of any size are about, by the fields of uflgen-cli stats
// --json: "name" and "code" of a family's instance, "file" of one read from a file; None where
// the instance has none of them, as one made from arrays.
struct StatsSubject {
    py::object name = py::none();
    py::object code = py::none();
    py::object file = py::none();
};

// Named as the fields of the package's SizedInstanceStats, with the names of uflgen-cli stats
// --json.
py::dict SizedStatsFields(const StatsSubject& subject, int facilities, int clients, int decimals,
                          const FileInstanceStats& stats) {
    py::dict fields;
    fields[stats_field::Name] = subject.name;
    fields[stats_field::Code] = subject.code;
    fields[stats_field::File] = subject.file;
    fields[stats_field::FacilityCount] = facilities;
    fields[stats_field::ClientCount] = clients;
    fields[stats_field::FiniteEntries] = stats.finiteEntries;
    fields[stats_field::LowestCost] = CostField(stats.costs.lowest, decimals);
    fields[stats_field::HighestCost] = CostField(stats.costs.highest, decimals);
    fields[stats_field::LowestFixedCost] = CostField(stats.fixedCosts.lowest, decimals);
    fields[stats_field::HighestFixedCost] = CostField(stats.fixedCosts.highest, decimals);
    AddServiceFields(fields, stats);
    return fields;
}

py::dict InstanceStatsFields(const NamedInstance& named) {
    StatsSubject subject;
    if (named.generated) {
        subject.name = GeneratedName(named);
        subject.code = py::int_(named.generated->code);
    } else {
        subject.file = PathOfInstance(named);
    }
    const Instance& instance = named.instance;
    FileInstanceStats stats;
    {
        py::gil_scoped_release unlocked;
        stats = ComputeInstanceStats(instance);
    }
    return SizedStatsFields(subject, instance.facilityCount(), instance.clientCount,
                            instance.decimals, stats);
}

// A family's instance is counted in place, without the copy that an Instance of it would take.
py::dict FamilyStatsFields(const FamilyCode& named) {
    FamilyInstance instance;
    FileInstanceStats stats;
    {
        py::gil_scoped_release unlocked;
        GenerateFamilyInstance(named.family, named.code, instance);
        stats = ComputeInstanceStats(instance);
    }
    const StatsSubject subject{py::str(CanonicalName(named.family, named.code)),
                               py::int_(named.code)};
    return SizedStatsFields(subject, instance.facilityCount(), instance.clientCount, 0, stats);
}

// The facts of uflgen-cli stats: a bare code's, with its cost histogram, for an int, a code's
// text, a name of the standard family at its defaults and an Instance generated from one; those
// of any other instance as of a file. A str is a name, as generate takes it, never a path.
py::dict StatsFields(const py::object& instance) {
    if (py::isinstance<NamedInstance>(instance)) {
        const auto& named = instance.cast<const NamedInstance&>();
        if (named.generated && IsStandardDefaults(named.generated->family)) {
            return CodeStatsFields(named.generated->code);
        }
        return InstanceStatsFields(named);
    }
    if (IsPathArgument(instance) && !py::isinstance<py::str>(instance)) {
        return InstanceStatsFields(ReadNamedInstance(instance));
    }
    const FamilyCode named = InstanceArgument(instance);
    if (IsStandardDefaults(named.family)) {
        return CodeStatsFields(named.code);
    }
    return FamilyStatsFields(named);
}

// How a warning about an Instance names it before its words, as uflgen-cli names it: "code 32: ",
// a family's canonical name, the file it was read from; nothing for one made from arrays.
std::string WarningSubject(const NamedInstance& named) {
    if (const std::optional<InstanceName> name = GeneratedInstanceName(named)) {
        return NameText(*name) + ": ";
    }
    return named.file.empty() ? "" : named.file.string() + ": ";
}

// The function of a format's text: "orlib_text" for orlib. The native format's keeps the name
// it had before the other formats came, as the text of the instance file.
std::string TextFunctionName(InstanceFormat format) {
    return format == InstanceFormat::Native ? "instance_text"
                                            : std::string(FormatName(format)) + "_text";
}

std::string TextFunctionDoc(InstanceFormat format) {
    const std::string name(FormatName(format));
    return "Return the instance ``code`` in the " + name +
           " format, as a str.\n\nThe text of "
           "``uflgen-cli show CODE --format " +
           name + "``; ``uflgen-cli generate --format " + name + "``\nwrites it to the file CODE" +
           std::string(FileExtension(format)) + ". FORMATS[\"" + name +
           "\"] holds this function.\n``code`` may also be an Instance, of read_instance, generate "
           "or arrays. An infeasible instance\nin a format that cannot say so (orlib has no mark "
           "for an unavailable pair, so that\nits text reads back as feasible) gives a "
           "UserWarning, as uflgen-cli show warns.";
}

// A function per row of the format table, and FORMATS: every format by its name, with its file
// extension and that function. A format added to the table appears here without a word.
void BindFormatTexts(py::module_& module) {
    py::dict formats;
    for (const InstanceFormat format : AllInstanceFormats()) {
        const std::string name = TextFunctionName(format);
        module.def(
            name.c_str(),
            [format](const py::object& code) {
                std::string text;
                std::optional<std::string> warning;
                std::string subject;
                if (py::isinstance<NamedInstance>(code)) {
                    const auto& named = code.cast<const NamedInstance&>();
                    subject = WarningSubject(named);
                    py::gil_scoped_release unlocked;
                    text = InstanceText(format, named.instance);
                    warning = UnmarkedInfeasibility(format, named.instance);
                } else {
                    const InstanceCode instanceCode = CodeArgument(code);
                    subject = CodeName(instanceCode) + ": ";
                    std::unique_ptr<CostMatrix> matrix = MatrixOfCode(instanceCode);
                    py::gil_scoped_release unlocked;
                    text = InstanceText(format, *matrix);
                    warning = UnmarkedInfeasibility(format, *matrix);
                }
                if (warning) {
                    py::module_::import("warnings")
                        .attr("warn")(MessageText(subject + *warning),
                                      py::handle(PyExc_UserWarning), 1);
                }
                return text;
            },
            py::arg("code"), TextFunctionDoc(format).c_str());
        formats[py::str(std::string(FormatName(format)))] =
            py::make_tuple(std::string(FileExtension(format)), module.attr(name.c_str()));
    }
    module.attr("FORMATS") = formats;
}

// Pickled as its arrays, path and name, so that it travels to worker processes (Dask,
// multiprocessing).
py::tuple PickledInstance(const NamedInstance& named) {
    return py::make_tuple(FixedCostsArray(named), CostsArray(named), named.instance.decimals,
                          PathOfInstance(named), GeneratedName(named));
}

NamedInstance UnpickledInstance(const py::tuple& state) {
    NamedInstance named = InstanceOfArrays(state[0], state[1], state[2].cast<int>());
    if (!state[3].is_none()) {
        named.file = PathOf(state[3]).path;
    }
    if (!state[4].is_none()) {
        named.generated = GeneratedFromName(state[4]);
    }
    return named;
}

void BindInstance(py::module_& module) {
    module.attr("UNAVAILABLE") = UnavailablePair;
    py::class_<NamedInstance>(module, "Instance",
                              R"(Any instance of the uncapacitated facility location problem.

Costs are exact: whole numbers in units of ``10 ** -decimals``, so that at three decimals
6739.725 is held as 6739725. ``costs[i, j]`` serves client j + 1 from facility i + 1, and
UNAVAILABLE (the largest int64) marks a pair that is not available. Made by read_instance or
from arrays of integers: ``Instance(fixed_costs, costs, decimals=0)`` raises ValueError for
shapes that do not match or a negative cost, and OverflowError when a solution could cost
more than 64 bits hold.)")
        .def(py::init(&InstanceOfArrays), py::arg("fixed_costs"), py::arg("costs"),
             py::arg("decimals") = 0)
        .def_property_readonly(
            "facility_count",
            [](const NamedInstance& named) { return named.instance.facilityCount(); })
        .def_property_readonly(
            "client_count", [](const NamedInstance& named) { return named.instance.clientCount; })
        .def_property_readonly(
            "decimals", [](const NamedInstance& named) { return named.instance.decimals; },
            "The places of the costs' unit: a cost c stands for c / 10 ** decimals.")
        .def_property_readonly("fixed_costs", &FixedCostsArray,
                               "A new int64 array of shape (facility_count,).")
        .def_property_readonly("costs", &CostsArray,
                               "A new int64 array of shape (facility_count, client_count).")
        .def_property_readonly("path", &PathOfInstance,
                               "The file the instance was read from, as a str; None for any other.")
        .def_property_readonly(
            "name", &GeneratedName,
            R"(The canonical name of an instance that generate made, "uniform,n=50:1" or
"standard:331"; None for one read from a file or made from arrays.)")
        .def(py::pickle(&PickledInstance, &UnpickledInstance));
}

}  // namespace

void BindFormats(py::module_& module) {
    BindInstance(module);
    module.def("read_instance", &ReadNamedInstance, py::arg("path"), py::arg("format") = py::none(),
               py::arg("fixed_cost") = py::none(), R"(Read an instance file into an Instance.

A native instance file, one in OR-Library's uncapacitated layout, or a table file
(``FILE: name``, ``n m 0``, a line per facility); ``format`` "native", "orlib" or "table", in
any case, says which, None tells them apart by the first line. The Instance's ``decimals``
are the most the file's costs need, its ``path`` is ``path`` as a str. A native file's pairs
not listed are UNAVAILABLE, and its facilities open at the costs its header states, or else
at ``fixed_cost`` (an int or a decimal text such as "2500.5"; 3000 when None). A native file
read as 100 x 100 without saying so in its header gives a UserWarning. Only a regular file is
read: a named pipe or a device raises ValueError at once. Raises OSError when the file cannot
be read, ValueError naming the file, the line and what was expected there, and for a fixed
cost given with a file that holds its own. The GIL is released while it reads.)");
    BindFormatTexts(module);
    {
        // uflgen.stats wraps this function and takes its docstring: the signature pybind11 would
        // put first says dict, where the wrapper returns an InstanceStats.
        py::options options;
        options.disable_function_signatures();
        module.def("stats", &StatsFields, py::arg("instance"),
                   R"(Return the facts of an instance, as ``uflgen-cli stats`` reports them.

``instance`` is an int code, a str that names one instance as generate takes it ("331",
"uniform,n=50:1"), an Instance, or the path of an instance file as bytes or an os.PathLike
(pathlib.Path), read as read_instance reads it; a str is a name, never a path. A code's
instance, and one of the standard family at its defaults, gives an InstanceStats with the cost
histogram of the codes; any other a SizedInstanceStats, as uflgen-cli stats counts a file:
its name and code, or its file, its sizes and the ranges of its costs and opening costs.
Raises ValueError naming the bad part of a name. The GIL is released while it counts.)");
    }
}

}  // namespace uflgen
