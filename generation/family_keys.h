#pragma once

// The rules of each family's keys: which it takes, in the order of the canonical spelling, the
// values each allows and the field of FamilyParameters it sets. The checks, the parser, the
// canonical spelling and the listing of the families all read these tables, so that they cannot
// disagree.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <uflgen/generation/family_error.h>
#include <uflgen/generation/family_parameters.h>

namespace uflgen::family_keys {

enum class KeyKind {
    Count,    // a whole number
    Costs,    // a range LO..HI of whole numbers, or one of them
    OneCost,  // one whole number, held as a range of one
    YesNo,    // yes or no
};

using Field =
    std::variant<int FamilyParameters::*, WholeRange FamilyParameters::*, bool FamilyParameters::*>;
using Value = std::variant<int, WholeRange, bool>;

struct KeyRule {
    std::string_view name;
    KeyKind kind;
    Field field;
    std::int64_t lowest = 0;  // the range of a whole number or of both ends of a range
    std::int64_t highest = 0;
    std::string_view meaning;
};

struct FamilyRule {
    Family family;
    std::string_view name;
    std::string_view summary;
    // m follows n where a name leaves it out, instead of keeping its default.
    bool clientsFollowFacilities;
    std::span<const KeyRule> keys;
};

std::span<const FamilyRule> FamilyRules();
const FamilyRule& RuleOf(Family family);
// The family's rule for the key, or nullptr when the family does not take it.
const KeyRule* KeyOf(const FamilyRule& family, std::string_view key);

Value ValueOf(const FamilyParameters& parameters, const KeyRule& key);
void SetValue(FamilyParameters& parameters, const KeyRule& key, const Value& value);

// The defaults of the parameters' family, m following their n where the family says so: a key is
// left out of the canonical spelling exactly when it has this value.
FamilyParameters DefaultsFor(const FamilyParameters& parameters);

// "250", "100..200", "yes": the canonical spelling of a value.
std::string ValueText(const Value& value);
// "key=value" in the canonical spelling.
std::string KeyText(const KeyRule& key, const Value& value);
// What the key allows, as a listing and the errors say it: "a whole number from 1 to 100000000".
std::string AllowedValues(const KeyRule& key);
// "a, b and c".
std::string Listed(std::span<const std::string_view> words);

// The errors that both the checks of a family's parameters and the parser of their text find. part
// is the "key=value" as written.
EFamilyError OutOfRange(const KeyRule& key, std::string_view part);
EFamilyError NotTaken(const FamilyRule& family, std::string_view key, std::string_view part);

}  // namespace uflgen::family_keys
