/*
 * Holds the key tables of the three families, with helpers that find a rule, move a value between
 * the parameters and a variant, and spell values and errors. A rule's member pointer tells
 * std::visit which field to read or write, so callers handle a key without knowing its type. The
 * rule's kind has to agree with that field: int for Count, WholeRange for Costs and OneCost, bool
 * for YesNo. Lookups return references and pointers into static tables, so callers need not copy
 * or free them.
 */
#include "family_keys.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <uflgen/generation/escaped_text.h>

namespace uflgen::family_keys {

namespace {

// Shared by the three tables, so that n has the same range and field in each family.
constexpr KeyRule FacilitiesKey{"n", KeyKind::Count, &FamilyParameters::n,
                                1,   MostPairs,      "facilities"};
constexpr KeyRule ClientsKey{"m", KeyKind::Count, &FamilyParameters::m, 1, MostPairs, "clients"};
constexpr KeyRule OpeningCostsKey{"fixed", KeyKind::Costs, &FamilyParameters::fixed,
                                  0,       MostCost,       "opening costs, uniform whole numbers"};

// The key fixed has an entry of its own here because its kind is OneCost: the field is still a
// WholeRange, but its two ends have to be equal.
constexpr std::array StandardKeys = {
    FacilitiesKey,
    ClientsKey,
    KeyRule{"k", KeyKind::Count, &FamilyParameters::k, 1, MostPairs,
            "available pairs of each facility, at most m"},
    // Below the mark of an unavailable pair, as in every instance of today's generator.
    KeyRule{"cost", KeyKind::Costs, &FamilyParameters::cost, 0, InfiniteCost - 1,
            "connection costs of the available pairs"},
    KeyRule{"fixed", KeyKind::OneCost, &FamilyParameters::fixed, 0, MostCost,
            "opening cost of every facility"},
};

constexpr std::array UniformKeys = {
    FacilitiesKey,
    ClientsKey,
    KeyRule{"cost", KeyKind::Costs, &FamilyParameters::cost, 0, MostCost,
            "connection costs, uniform whole numbers"},
    OpeningCostsKey,
    KeyRule{"symmetric", KeyKind::YesNo, &FamilyParameters::symmetric, 0, 1,
            "n = m, and the cost of facility i to client j is that of facility j to client i"},
};

constexpr std::array EuclideanKeys = {
    FacilitiesKey,
    ClientsKey,
    KeyRule{"side", KeyKind::Count, &FamilyParameters::side, 1, MostSide,
            "points at whole coordinates from 0 to side, both included"},
    OpeningCostsKey,
    KeyRule{"same", KeyKind::YesNo, &FamilyParameters::same, 0, 1,
            "n = m, and facility i and client i stand at one point"},
};

// Each entry only views its key array, which therefore needs static storage. The order here is
// also the order in which the families are listed.
const std::array Families = {
    FamilyRule{Family::Standard, "standard",
               "today's generator with its parameters open: k available pairs a facility", false,
               StandardKeys},
    FamilyRule{Family::Uniform, "uniform",
               "every pair available at a uniform cost (the Koerkel-Ghosh recipe)", true,
               UniformKeys},
    FamilyRule{Family::Euclidean, "euclidean",
               "points in a square, a pair's cost the whole number nearest their distance", true,
               EuclideanKeys},
};

}  // namespace

std::span<const FamilyRule> FamilyRules() { return Families; }

// Throws for a value outside the table, so a family added to the enum needs an entry there before
// its parameters can be checked or spelled.
const FamilyRule& RuleOf(Family family) {
    for (const FamilyRule& rule : Families) {
        if (rule.family == family) {
            return rule;
        }
    }
    throw std::invalid_argument("no such family");
}

// The match is exact: "N" or an empty key gives nullptr.
const KeyRule* KeyOf(const FamilyRule& family, std::string_view key) {
    for (const KeyRule& rule : family.keys) {
        if (rule.name == key) {
            return &rule;
        }
    }
    return nullptr;
}

// The result holds the alternative of the field's own type, so two values read through one key can
// be compared directly.
Value ValueOf(const FamilyParameters& parameters, const KeyRule& key) {
    return std::visit([&](auto member) { return Value(parameters.*member); }, key.field);
}

void SetValue(FamilyParameters& parameters, const KeyRule& key, const Value& value) {
    std::visit(
        [&](auto member) {
            using Held = std::remove_reference_t<decltype(parameters.*member)>;
            // Nothing is converted here: std::get throws std::bad_variant_access when the value
            // holds another type than the field.
            parameters.*member = std::get<Held>(value);
        },
        key.field);
}

// For uniform with n=50 the result has m=50, while its own n stays at the family's default.
FamilyParameters DefaultsFor(const FamilyParameters& parameters) {
    FamilyParameters defaults = DefaultFamilyParameters(parameters.family);
    if (RuleOf(parameters.family).clientsFollowFacilities) {
        defaults.m = parameters.n;
    }
    return defaults;
}

std::string ValueText(const Value& value) {
    if (const auto* range = std::get_if<WholeRange>(&value)) {
        std::string text = std::to_string(range->lowest);
        // A range with equal ends is spelled as one number: 250 to 250 gives "250", 100 to 200
        // gives "100..200".
        return range->lowest == range->highest ? text
                                               : text + ".." + std::to_string(range->highest);
    }
    if (const auto* yes = std::get_if<bool>(&value)) {
        return *yes ? "yes" : "no";
    }
    return std::to_string(std::get<int>(value));
}

std::string KeyText(const KeyRule& key, const Value& value) {
    return std::string(key.name) + "=" + ValueText(value);
}

std::string AllowedValues(const KeyRule& key) {
    const std::string numbers =
        " from " + std::to_string(key.lowest) + " to " + std::to_string(key.highest);
    switch (key.kind) {
        case KeyKind::Count:
            return "a whole number" + numbers;
        case KeyKind::Costs:
            return "a whole number or a range LO..HI of whole numbers" + numbers;
        case KeyKind::OneCost:
            return "one whole number" + numbers;
        case KeyKind::YesNo:
            // The numeric bounds of a yes or no key are left out of its text.
            break;
    }
    return "yes or no";
}

std::string Listed(std::span<const std::string_view> words) {
    std::string text;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (at > 0) {
            // With three words, the second is preceded by a comma and the third by "and"; with
            // two, only "and" is used.
            text += at + 1 == words.size() ? " and " : ", ";
        }
        text += words[at];
    }
    return text;
}

// The error keeps the part as written, while the message shows it through EscapedText, since it
// may come straight from parsed input.
EFamilyError OutOfRange(const KeyRule& key, std::string_view part) {
    return EFamilyError(std::string(part), EscapedText(part) + " is out of range: " +
                                               std::string(key.name) + " is " + AllowedValues(key));
}

EFamilyError NotTaken(const FamilyRule& family, std::string_view key, std::string_view part) {
    std::vector<std::string_view> names;
    for (const KeyRule& rule : family.keys) {
        names.push_back(rule.name);
    }
    return EFamilyError(std::string(part), std::string(family.name) + " takes no key '" +
                                               EscapedText(key) + "': its keys are " +
                                               Listed(names));
}

}  // namespace uflgen::family_keys
