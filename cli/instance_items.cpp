/*
 * Turns the words of a command line into an ordered list of items, each either a run of codes and
 * names or one file already read into memory. The constructor builds the list, Slice cuts it by
 * instance index, and forEachInstance walks it through forEachItem. Instances of codes are
 * generated only during that walk, one at a time, while those of files are held from the start.
 */
#include "instance_items.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/instance_word.h>

#include "usage_error.h"

namespace uflgen {
namespace {

// Each of these errors becomes a UsageError, so that main reports an unreadable file as bad input,
// with exit code 2.
Instance ReadItemFile(const std::string& file, const ReadOptions& options) {
    try {
        return ReadInstanceFile(file, options);
    } catch (const InstanceReadError& error) {
        throw UsageError(error.what());
    } catch (const std::system_error& error) {
        throw UsageError(error.what());
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
}

}  // namespace

InstanceItems::InstanceItems(const std::vector<std::string>& words, const ReadOptions& options) {
    // The code words and names between two files make one item, so that a command runs them as
    // one series: with its threads started once, not once for each word.
    NameList names;
    const auto endNames = [&] {
        // With no names gathered, as between two files in a row, no item is made. The exchange
        // leaves names empty for the next run.
        if (names.size() != 0) {
            items_.push_back({std::exchange(names, NameList()), {}, {}});
        }
    };
    for (const std::string& text : words) {
        const InstanceWord word = ClassifyInstanceWord(text);
        if (word.kind == WordKind::File) {
            // The run before the file must be stored first, or the items would lose the order of
            // the words.
            endNames();
            items_.push_back({std::nullopt, text, ReadItemFile(text, options)});
        } else {
            names.Append({word.family, word.codes});
        }
    }
    // Stores the names after the last file, which no later file would close.
    endNames();
}

std::uint64_t InstanceItems::size() const {
    std::uint64_t size = 0;
    for (const Item& item : items_) {
        size += item.size();
    }
    return size;
}

// Takes from each item the part that overlaps begin .. end - 1. With items of 3 codes, a file and
// 4 codes, Slice(2, 6) takes code 2 of the first, the file, and codes 0 and 1 of the last. Files
// are copied with their instance, so the slice stands on its own.
InstanceItems InstanceItems::Slice(std::uint64_t begin, std::uint64_t end) const {
    InstanceItems slice;
    std::uint64_t start = 0;  // the index of the item's first instance
    for (const Item& item : items_) {
        const std::uint64_t first = std::max(begin, start);
        const std::uint64_t stop = std::min(end, start + item.size());
        // Also keeps the unsigned subtractions below from wrapping, since first is never below
        // start.
        if (first < stop) {
            slice.items_.push_back(
                item.codes ? Item{item.codes->Slice(first - start, stop - start), {}, {}} : item);
        }
        start += item.size();
    }
    return slice;
}

void InstanceItems::forEachInstance(
    const std::function<void(const InstanceName&, const Instance&)>& onInstance) const {
    // One matrix serves all standard codes in turn. The instance passed on is a temporary, so
    // onInstance must copy what it wants to keep.
    CostMatrix matrix;
    forEachItem(
        [&](const NameList& names) {
            for (std::uint64_t index = 0; index < names.size(); ++index) {
                const FamilyParameters& family = names.family(index);
                const InstanceCode code = names.code(index);
                if (IsStandardDefaults(family)) {
                    GenerateCostMatrix(code, matrix);
                    onInstance(code, InstanceOfMatrix(matrix));
                } else {
                    onInstance(NameOfInstance(family, code),
                               ToInstance(GenerateFamilyInstance(family, code)));
                }
            }
        },
        [&](const std::string& file, const Instance& instance) { onInstance(file, instance); });
}

void InstanceItems::forEachItem(
    const std::function<void(const NameList&)>& onNames,
    const std::function<void(const std::string&, const Instance&)>& onFile) const {
    for (const Item& item : items_) {
        if (item.codes) {
            onNames(*item.codes);
        } else {
            onFile(item.file, item.instance);
        }
    }
}

}  // namespace uflgen
