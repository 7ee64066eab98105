/*
 * Collects the infeasible instances of a series and words a single warning about them. Note is
 * given each instance with its unserved clients and ignores a feasible one; Warning turns the
 * gathered state into text, or into nothing when no instance was noted.
 */
#include <uflgen/series/infeasible_instances.h>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/series/message_names.h>

namespace uflgen {

void InfeasibleInstances::Note(const InstanceName& name, const std::vector<int>& unservedClients) {
    if (unservedClients.empty()) {
        return;
    }
    // Only the warning about a single instance lists clients, so those of the first are enough.
    if (count_ == 0) {
        firstClients_ = unservedClients;
    }
    // Names stop at the cap while count_ goes on, so the names stay few however long the series.
    if (named_.size() < NamedInWarning) {
        named_.push_back(name);
    }
    ++count_;
}

std::optional<std::string> InfeasibleInstances::Warning(std::uint64_t seriesSize,
                                                        std::string_view leftOut) const {
    const std::string noun(leftOut);
    if (count_ == 0) {
        return std::nullopt;
    }
    if (count_ == 1) {
        return NameText(named_.front()) + ": " + ServedByNoFacilityText(firstClients_) +
               "; the instance is infeasible" +
               (noun.empty() ? "" : "; its " + noun + " is left out");
    }
    std::string names;
    for (const InstanceName& name : named_) {
        names += (names.empty() ? "" : ", ") + NameText(name);
    }
    // With 7 instances noted and 5 names kept, the list ends in " and 2 more".
    if (count_ > named_.size()) {
        names += " and " + std::to_string(count_ - named_.size()) + " more";
    }
    return std::to_string(count_) + " of the " + std::to_string(seriesSize) +
           " instances are infeasible, a client of each served by no facility: " + names +
           (noun.empty() ? "" : "; their " + noun + "s are left out");
}

}  // namespace uflgen
