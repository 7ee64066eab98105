#pragma once

// The instances that solve, stats, evaluate and show name, codes, names of a family's instances
// and files side by side, told apart by ClassifyInstanceWord ("./331" is the file 331,
// "./uniform:1" the file uniform:1). Every file is read before the command starts, so that a bad
// one stops it with nothing done.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/instance.h>
#include <uflgen/series/name_list.h>

namespace uflgen {

class InstanceItems {
public:
    // Raises what ClassifyInstanceWord raises for a word that is neither codes nor a file, and
    // UsageError naming the file, the line and what was expected for a file that holds no
    // instance.
    InstanceItems(const std::vector<std::string>& words, const ReadOptions& options);

    // The instances named: every code of a range counts, and so does every file.
    std::uint64_t size() const;
    // The instances at index begin .. end - 1, as a list of their own; begin <= end <= size().
    InstanceItems Slice(std::uint64_t begin, std::uint64_t end) const;

    // Calls onInstance with every instance and its name (NameOfInstance), in the order of the
    // words: a bare code's instance is InstanceOfMatrix of its matrix, a family's ToInstance of
    // its own.
    void forEachInstance(
        const std::function<void(const InstanceName&, const Instance&)>& onInstance) const;
    // The same a run at a time: onNames once with the codes and names of the words between two
    // files, for a command that works through them on several threads.
    void forEachItem(const std::function<void(const NameList&)>& onNames,
                     const std::function<void(const std::string&, const Instance&)>& onFile) const;

private:
    struct Item {
        std::optional<NameList> codes;
        std::string file;
        Instance instance;

        std::uint64_t size() const { return codes ? codes->size() : 1; }
    };

    InstanceItems() = default;

    std::vector<Item> items_;
};

}  // namespace uflgen
