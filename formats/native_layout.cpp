#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/cost_matrix.h>

#include <algorithm>

#include "instance_builder.h"
#include "instance_layouts.h"

namespace uflgen {
namespace {

struct Pair {
    int facility;
    int client;
    Decimal cost;
    int line;
};

int NumberOf(const ReaderInput& input, const Token& token, const std::string& what) {
    const std::optional<int> number = ParseCount(token.text);
    if (!number || *number < 1) {
        ThrowExpected(input, token, what + " number (1 or more)");
    }
    return *number;
}

// The words of each line that has any, in order.
std::vector<std::vector<Token>> LinesOf(const std::vector<Token>& tokens) {
    std::vector<std::vector<Token>> lines;
    for (const Token& token : tokens) {
        if (lines.empty() || lines.back().front().line != token.line) {
            lines.emplace_back();
        }
        lines.back().push_back(token);
    }
    return lines;
}

}  // namespace

Instance ReadNativeLayout(const ReaderInput& input, const Decimal& fixedCost) {
    std::vector<std::vector<Token>> lines = LinesOf(input.tokens);
    // The header is the first line unless that starts with a number: then it is a pair line
    // and is read as one, so that a file without the header loses nothing.
    if (!lines.empty() && lines.front().front().line == 1 &&
        !ParseCount(lines.front().front().text)) {
        lines.erase(lines.begin());
    }
    std::vector<Pair> pairs;
    int facilityCount = FacilityCount;
    int clientCount = ClientCount;
    for (const auto& words : lines) {
        if (words.size() != 3) {
            ThrowExpected(input, words.size() > 3 ? words[3] : words.back(),
                          "a line 'facility client cost' of three numbers");
        }
        Pair pair{NumberOf(input, words[0], "a facility"), NumberOf(input, words[1], "a client"),
                  CostOf(input, words[2], "a cost"), words[0].line};
        facilityCount = std::max(facilityCount, pair.facility);
        clientCount = std::max(clientCount, pair.client);
        pairs.push_back(pair);
    }
    if (static_cast<std::size_t>(facilityCount) * clientCount > MostPairs) {
        throw InstanceReadError(input.file, 0,
                                std::to_string(facilityCount) + " facilities by " +
                                    std::to_string(clientCount) + " clients are more than the " +
                                    std::to_string(MostPairs) + " pairs an instance may hold");
    }
    InstanceBuilder builder(input.file, facilityCount, clientCount);
    for (int facility = 1; facility <= facilityCount; ++facility) {
        builder.setFixedCost(facility, fixedCost, 0);
    }
    for (const Pair& pair : pairs) {
        if (int before = builder.lineOf(pair.facility, pair.client); before != 0) {
            throw InstanceReadError(input.file, pair.line,
                                    "facility " + std::to_string(pair.facility) + " and client " +
                                        std::to_string(pair.client) +
                                        " are listed already, at line " + std::to_string(before));
        }
        builder.setCost(pair.facility, pair.client, pair.cost, pair.line);
    }
    return builder.build();
}

}  // namespace uflgen
