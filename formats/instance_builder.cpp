#include "instance_builder.h"

#include <algorithm>
#include <stdexcept>

#include <uflgen/formats/instance_reader.h>

namespace uflgen {

namespace {

// The number of facilities, once the pairs are known to be no more than MostPairs.
int CheckedSize(const std::string& file, int facilityCount, int clientCount, int line) {
    if (std::int64_t{facilityCount} * clientCount > MostPairs) {
        throw InstanceReadError(file, line,
                                std::to_string(facilityCount) + " facilities by " +
                                    std::to_string(clientCount) + " clients are more than the " +
                                    std::to_string(MostPairs) + " pairs an instance may hold");
    }
    return facilityCount;
}

}  // namespace

InstanceBuilder::InstanceBuilder(std::string file, int facilityCount, int clientCount, int line)
    : file_(std::move(file)),
      clientCount_(clientCount),
      fixedCosts_(CheckedSize(file_, facilityCount, clientCount, line)),
      costs_(static_cast<std::size_t>(facilityCount) * clientCount),
      available_(costs_.size(), false) {}

void InstanceBuilder::setFixedCost(int facility, const Decimal& cost, int line) {
    fixedCosts_[facility - 1] = {cost, line};
}

void InstanceBuilder::setCost(int facility, int client, const Decimal& cost, int line) {
    const std::size_t cell = static_cast<std::size_t>(facility - 1) * clientCount_ + client - 1;
    costs_[cell] = {cost, line};
    available_[cell] = true;
}

int InstanceBuilder::lineOf(int facility, int client) const {
    const std::size_t cell = static_cast<std::size_t>(facility - 1) * clientCount_ + client - 1;
    return available_[cell] ? costs_[cell].line : 0;
}

Instance InstanceBuilder::build() const {
    int places = 0;
    for (const auto* entries : {&fixedCosts_, &costs_}) {
        for (const Entry& entry : *entries) {
            places = std::max(places, entry.value.places);
        }
    }
    if (places > MostDecimals) {
        throw InstanceReadError(file_, 0,
                                "costs with more than " + std::to_string(MostDecimals) +
                                    " decimals cannot be held exactly");
    }
    auto scaled = [&](const Entry& entry) {
        if (auto value = ScaledTo(entry.value, places)) {
            return *value;
        }
        throw InstanceReadError(file_, entry.line,
                                "a cost too large to hold exactly in 64 bits at the " +
                                    std::to_string(places) + " decimals the file's costs need");
    };
    Instance instance;
    instance.clientCount = clientCount_;
    instance.decimals = places;
    std::ranges::transform(fixedCosts_, std::back_inserter(instance.fixedCosts), scaled);
    instance.costs.reserve(costs_.size());
    for (std::size_t cell = 0; cell < costs_.size(); ++cell) {
        instance.costs.push_back(available_[cell] ? scaled(costs_[cell]) : UnavailablePair);
    }
    try {
        CheckInstance(instance);
    } catch (const std::overflow_error& error) {
        throw InstanceReadError(file_, 0, error.what());
    }
    return instance;
}

}  // namespace uflgen
