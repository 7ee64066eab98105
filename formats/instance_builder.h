#pragma once

// Collects the decimals a reader finds, each with its line, and turns them into an Instance at
// the places the costs need, so that both layouts scale and check in one way.

#include <string>
#include <vector>

#include <uflgen/generation/instance.h>

#include "decimal_number.h"

namespace uflgen {

class InstanceBuilder {
public:
    // Every pair starts unavailable.
    InstanceBuilder(std::string file, int facilityCount, int clientCount);

    // Numbers are 1-based; line 0 stands for the options rather than the file.
    void setFixedCost(int facility, const Decimal& cost, int line);
    void setCost(int facility, int client, const Decimal& cost, int line);
    // The line where the pair was set before, 0 if it was not.
    int lineOf(int facility, int client) const;

    // Raises InstanceReadError for a cost that does not fit in 64 bits at the places needed, or
    // for costs too large to add up exactly.
    Instance build() const;

private:
    struct Entry {
        Decimal value;
        int line = 0;
    };

    std::string file_;
    int clientCount_;
    std::vector<Entry> fixedCosts_;
    std::vector<Entry> costs_;
    std::vector<bool> available_;
};

}  // namespace uflgen
