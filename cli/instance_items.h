#pragma once

// The instances that solve, stats, evaluate and show name, codes and files side by side. A word
// that is a code or a range of codes ("331", "0..9") names codes, as everywhere; any other word
// that names an existing file names the instance in that file ("./331" is the file 331). Every
// file is read before the command starts, so that a bad one stops it with nothing done.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/instance.h>

#include "code_list.h"

namespace uflgen {

class InstanceItems {
public:
    enum class Ranges { Allowed, Refused };

    // Raises what CodeList raises for a word that is neither a code nor a file (with ranges
    // refused, what ParseInstanceCode raises), and UsageError naming the file, the line and
    // what was expected for a file that holds no instance.
    InstanceItems(const std::vector<std::string>& words, const ReadOptions& options,
                  Ranges ranges = Ranges::Allowed);

    // Calls onCode for every code and onFile for every file, in the order of the words.
    void forEach(const std::function<void(InstanceCode)>& onCode,
                 const std::function<void(const std::string&, const Instance&)>& onFile) const;
    // The same a word at a time: onCodes once with the codes of each code or range, for a
    // command that works through them on several threads.
    void forEachItem(const std::function<void(const CodeList&)>& onCodes,
                     const std::function<void(const std::string&, const Instance&)>& onFile) const;

private:
    struct Item {
        std::optional<CodeList> codes;
        std::string file;
        Instance instance;
    };
    std::vector<Item> items_;
};

}  // namespace uflgen
