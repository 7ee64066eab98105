#pragma once

// The infeasible instances of a series, gathered so that the series warns of them once, however
// many there are: a long series of codes holds many, and a line for each would bury the rest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance.h>

namespace uflgen {

class InfeasibleInstances {
public:
    // The most instances the warning names; it counts the others.
    static constexpr std::size_t NamedInWarning = 5;

    // Notes the instance, in the order of the series, when unservedClients (those that no
    // facility serves, ascending) is not empty.
    void Note(const InstanceName& name, const std::vector<int>& unservedClients);

    std::uint64_t count() const { return count_; }

    // Nothing when none was noted. For one, "code 32: client 90 is served by no facility; the
    // instance is infeasible"; for more, "12 of the 1000 instances are infeasible, a client of
    // each served by no facility: code 32, code 93, code 251, code 340, code 399 and 7 more",
    // out of the series' size. With a leftOut of "file", "; its file is left out" or "; their
    // files are left out" follows.
    std::optional<std::string> Warning(std::uint64_t seriesSize,
                                       std::string_view leftOut = {}) const;

private:
    std::uint64_t count_ = 0;
    std::vector<InstanceName> named_;  // the first NamedInWarning
    std::vector<int> firstClients_;    // the unserved clients of the first
};

}  // namespace uflgen
