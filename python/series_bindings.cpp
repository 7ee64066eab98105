/*
 * Converts Python arguments into the library's types, runs the series functions on them and
 * converts the results back. The two functions that write files finish reading their Python
 * arguments first, release the GIL only around the writing, and build Python objects again once
 * they hold it. A bad argument therefore raises before a file is touched, and a FileWriteError
 * goes to RaiseFileWriteError with a Python path. Nothing is kept between calls; BindSeries puts
 * the functions into the module, several of them library functions bound directly.
 */
#include "module_bindings.h"

#include <pybind11/stl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/code_list.h>
#include <uflgen/series/infeasible_instances.h>
#include <uflgen/series/instance_word.h>
#include <uflgen/series/option_checks.h>
#include <uflgen/series/output_folder.h>
#include <uflgen/series/series_file.h>
#include <uflgen/series/shard.h>
#include <uflgen/series/whole_file.h>

#include "arguments.h"
#include "family_bindings.h"
#include "library_errors.h"

namespace py = pybind11;

namespace uflgen {
namespace {

// FormatFromName answers an unknown name with an empty optional; this turns it into a ValueError
// listing the formats, so callers go on only with a format that exists.
InstanceFormat FormatArgument(const std::string& name) {
    const std::optional<InstanceFormat> format = FormatFromName(name);
    if (!format) {
        std::string known;
        for (const InstanceFormat each : AllInstanceFormats()) {
            known += (known.empty() ? "" : ", ") + std::string(FormatName(each));
        }
        throw py::value_error("unknown format '" + name + "'; the formats are " + known);
    }
    return *format;
}

// Calls Python's own range type. A Python range leaves out its stop while CodeRange includes its
// last code, so the stop is one higher: codes 1 .. 3 become range(1, 4), and the single code 5
// becomes range(5, 6).
py::object RangeObject(const CodeRange& range) {
    // The range type belongs to the interpreter, so it is borrowed: the wrapper adds a reference
    // of its own and drops that one alone.
    const auto pythonRange =
        py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyRange_Type));
    // The sum is made in 64 bits because last may be 2147483647, where adding 1 in 32 bits would
    // overflow.
    return pythonRange(range.first, std::int64_t{range.last} + 1);
}

py::object CodeRangeObject(const py::str& item) {
    return RangeObject(ParseCodeRange(TextArgument(item)));
}

// The word is taken as a path, so that a file whose name is not UTF-8 is found.
std::pair<std::string, py::object> ClassifyWord(const py::object& word) {
    const InstanceWord classified = ClassifyInstanceWord(PathOf(word).path.native());
    // The codes have a meaning only for a code or a range, so a file returns before they are read.
    if (classified.kind == WordKind::File) {
        return {"file", py::none()};
    }
    py::list entries;
    // The counter is 64 bits wide so that it can pass the last code; a 32-bit one could never
    // exceed 2147483647 and the loop would not end. Unlike code_range, this spells out the range,
    // so the list grows with it.
    for (std::int64_t code = classified.codes.first; code <= classified.codes.last; ++code) {
        entries.append(InstanceEntry(classified.family, static_cast<InstanceCode>(code)));
    }
    // The kind decides the word, not the number of entries: "5..5" is a "range" with one entry.
    return {classified.kind == WordKind::Code ? "code" : "range", entries};
}

std::pair<std::uint64_t, std::uint64_t> ShardText(const std::string& text) {
    const std::optional<Shard> shard = ParseShard(text);
    if (!shard) {
        throw py::value_error(NotShardText(text));
    }
    return {shard->index, shard->count};
}

// The files are written without the GIL; the instances are checked before the first one.
std::vector<std::pair<py::object, std::vector<int>>> WriteSeriesFiles(
    const py::object& folderPath, const std::vector<py::object>& instances,
    const std::string& formatName) {
    const PathArgument folder = PathOf(folderPath);
    const InstanceFormat format = FormatArgument(formatName);
    // InstanceArgument reads Python objects and so needs the GIL. Its results are C++ values,
    // which the loop below can use without it.
    std::vector<FamilyCode> checked;
    for (const py::object& instance : instances) {
        checked.push_back(InstanceArgument(instance));
    }
    // Paths stay C++ values here because PathObject makes Python objects, which must not happen
    // while the GIL is released.
    std::vector<std::pair<std::filesystem::path, std::vector<int>>> written;
    try {
        // The release ends with the try block. When an exception leaves the block, the GIL is
        // taken back before the handler runs, so the handler may make Python objects.
        py::gil_scoped_release unlocked;
        // Made even for an empty list of instances, so a folder that it refuses raises although
        // there is nothing to write.
        const OutputFolder output(folder.path);
        // One scratch on the heap serves every file of the call, rather than a new one for each
        // instance.
        const auto scratch = std::make_unique<SeriesScratch>();
        for (const FamilyCode& instance : checked) {
            std::vector<int> unserved =
                WriteSeriesFile(output, instance.family, instance.code, format, *scratch);
            written.emplace_back(
                output.PathOf(SeriesFileName(instance.family, instance.code, format)),
                std::move(unserved));
        }
    } catch (const FileWriteError& error) {
        // The path comes from the error because the failure may concern any file of the series.
        // This function removes none of the files finished before it.
        RaiseFileWriteError(error, PathObject(error.path()));
    }
    std::vector<std::pair<py::object, std::vector<int>>> paths;
    for (auto& [path, unserved] : written) {
        paths.emplace_back(PathObject(path), std::move(unserved));
    }
    return paths;
}

// Passes on every pair, since Note skips those with no unserved clients, and keeps their order,
// since the warning names the first ones noted. The series size is an argument of its own, so the
// pairs need not cover the whole series. An empty result reaches Python as None.
std::optional<std::string> InfeasibleSeriesWarning(
    const std::vector<std::pair<py::object, std::vector<int>>>& instances,
    std::uint64_t seriesSize) {
    InfeasibleInstances infeasible;
    for (const auto& [instance, unserved] : instances) {
        const FamilyCode named = InstanceArgument(instance);
        infeasible.Note(NameOfInstance(named.family, named.code), unserved);
    }
    return infeasible.Warning(seriesSize);
}

void WriteWhole(const py::object& path, const py::bytes& data, bool fresh) {
    const PathArgument file = PathOf(path);
    char* bytes = nullptr;
    Py_ssize_t size = 0;
    // Gives a pointer into the bytes object and its length, without a copy. The pointer holds as
    // long as data does, which outlives the write, and a bytes object does not change, so it can
    // be read without the GIL. The explicit length keeps zero bytes inside the data.
    if (PyBytes_AsStringAndSize(data.ptr(), &bytes, &size) != 0) {
        throw py::error_already_set();
    }
    try {
        py::gil_scoped_release unlocked;
        WriteWholeFile(file.path, std::string_view(bytes, static_cast<std::size_t>(size)),
                       fresh ? Replacement::Fresh : Replacement::Keeping);
    } catch (const FileWriteError& error) {
        // Only one file is involved, so the error carries the caller's own argument rather than a
        // path rebuilt from the error.
        RaiseFileWriteError(error, file.given);
    }
}

}  // namespace

// Runs while the module is being initialised. The vectors, pairs and optionals in these signatures
// are converted by pybind11/stl.h, without which the calls would fail when made.
void BindSeries(py::module_& module) {
    module.attr("MAX_JOBS") = MaxJobs;
    module.def("code_range", &CodeRangeObject, py::arg("item"),
               R"(Return the codes that ``item`` names as a range: a code or a range "A..B".

Raises ValueError with uflgen-cli's message for an item that is neither.)");
    module.def("checked_code", &CodeArgument, py::arg("code"),
               "Return ``code`` as an int, or raise OverflowError for one outside 32 bits.");
    // Uses the same argument checks and SeriesFileName as WriteSeriesFiles, so the name returned
    // is the one that a series gives its file.
    module.def(
        "series_file_name",
        [](const py::object& instance, const std::string& format) {
            const FamilyCode named = InstanceArgument(instance);
            return SeriesFileName(named.family, named.code, FormatArgument(format));
        },
        py::arg("instance"), py::arg("format"),
        R"(Return the name of the file of one instance (an int code or a name of one instance) in a
series of the format: "331.txt", "-1.lp", "uniform_n-50_1.orlib".)");
    module.def("write_series_files", &WriteSeriesFiles, py::arg("folder"), py::arg("instances"),
               py::arg("format"),
               R"(Write the file of every instance into ``folder`` as uflgen-cli generate does.

Each instance is an int code or a name of one instance. Returns a (path, unserved clients) pair
per instance, in order; the clients that no facility serves make the instance infeasible, and
none are listed for the others. Raises OSError naming the file that could not be written, which
stops the series there, and ValueError for a folder that cannot be written into. The GIL is
released while it writes.)");
    module.def(
        "infeasible_series_warning", &InfeasibleSeriesWarning, py::arg("instances"),
        py::arg("series_size"),
        R"(Return the one warning of a series of ``series_size`` instances, as uflgen-cli words it.

``instances`` are (instance, unserved clients) pairs, in the order of the series, each instance
an int code or a name of one instance; those without unserved clients are feasible and not
named. None when all are.)");
    module.def("write_whole", &WriteWhole, py::arg("path"), py::arg("data"),
               py::arg("fresh") = false,
               R"(Create or replace the file ``path`` with exactly ``data``, whole or not at all.

A regular file of that name is replaced keeping its permission bits, unless the user may not
write it; anything else of the name (a folder, a pipe, a device, a link to one) is not. With
``fresh``, a new file takes the place of anything but a folder. Raises OSError naming ``path``,
with no temporary file left. The GIL is released while it writes.)");
    // Going from name to format and back to name yields the one spelling that FormatName uses.
    module.def(
        "format_name",
        [](const std::string& name) { return std::string(FormatName(FormatArgument(name))); },
        py::arg("name"),
        R"(Return the name of the format that ``name`` names in any case, as uflgen-cli takes it:
"native" for "Native". Raises ValueError naming the formats for any other name.)");
    module.def("check_time_limit", &CheckTimeLimit, py::arg("seconds"),
               "Raise ValueError unless ``seconds`` is a positive, finite number.");
    module.def("parse_positive_seconds", &ParsePositiveSeconds, py::arg("text"),
               R"(Return the seconds of a text in C syntax ("10", "0.5", "1e3") as uflgen-cli reads
its --time-limit, or None unless the whole text is a positive, finite number.)");
    module.def("not_positive_seconds_text", &NotPositiveSecondsText, py::arg("text"),
               R"(Return how a text refused by parse_positive_seconds is named: "'0' is not a
positive number of seconds".)");
    module.def("check_jobs", &CheckJobs, py::arg("jobs"),
               "Raise ValueError unless ``jobs`` is a count of threads 1 .. MAX_JOBS.");
    module.def("available_cpus", &AvailableCpus,
               R"(Return the CPUs this process may run on, 1 .. MAX_JOBS: its affinity (narrowed by
taskset, a cgroup's cpuset or a container's CPU limit) rather than the machine's count.)");
    module.def("classify_instance_word", &ClassifyWord, py::arg("word"),
               R"(Return what a word of a command line names among the instances, as uflgen-cli
tells it: ("code", entries) for a code, ("range", entries) for a range A..B, both bare or after
the colon of a name of a family's instances, with an entry per instance as series_instances gives
them, or ("file", None) for any other word that names an existing file (so a file named 331 is
given as ./331). A word shaped like a name is never a file. Raises ValueError naming the bad part
of a name, or saying both what the word lacks as codes and that no instance file has its name.)");
    module.def("parse_shard", &ShardText, py::arg("text"),
               R"(Return (K, N) of a text "K/N" with 1 <= K <= N, as uflgen-cli's --shard reads it;
raise ValueError "'0/3' is not K/N with 1 <= K <= N" for any other.)");
    // The index counts from 1, as parse_shard returns it, so its pair can be passed on unchanged.
    // The parameters are unsigned, so pybind11 refuses a negative int with TypeError before the
    // body runs.
    module.def(
        "shard_bounds",
        [](std::uint64_t size, std::uint64_t index, std::uint64_t count) {
            return ShardBounds(size, Shard{index, count});
        },
        py::arg("size"), py::arg("index"), py::arg("count"),
        R"(Return the indexes (begin, end) of part ``index`` of ``count`` of a list of ``size``
instances, the part uflgen-cli's --shard index/count takes: the parts are contiguous, in list
order, and differ in size by one at most. Raises ValueError when the list has fewer instances
than there are parts.)");
}

}  // namespace uflgen
