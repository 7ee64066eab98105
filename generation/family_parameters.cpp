/*
 * Supplies each family's default parameters, checks parameters against the key tables, and
 * describes and hashes them. CheckFamilyParameters is the gate: it tests each key by itself, then
 * the keys the family does not take, and then the rules that join several fields, throwing at the
 * first fault. The errors quote the fault as "key=value" in canonical spelling, so parameters
 * filled in by code are reported like parsed ones.
 */
#include <uflgen/generation/family_parameters.h>

#include <uflgen/generation/family_error.h>

#include "family_keys.h"

namespace uflgen {

using namespace family_keys;

namespace {

// Bytes a pair in the family instance's matrix.
constexpr std::int64_t BytesPerPair = sizeof(std::int32_t);

// Tests one key's value, in an order that matters for the message: bounds, then reversed ends,
// then a range where one number is wanted. A bool has no further values to refuse and passes
// through.
void CheckInRange(const KeyRule& key, const Value& value) {
    const std::string part = KeyText(key, value);
    if (const auto* range = std::get_if<WholeRange>(&value)) {
        if (range->lowest < key.lowest || range->highest > key.highest) {
            throw OutOfRange(key, part);
        }
        // The bounds test looks at the low end from below and the high end from above only. With
        // bounds 0 and 10, a range of 12 to 5 passes it and is caught here; once the ends are in
        // order, both lie within the bounds.
        if (range->lowest > range->highest) {
            throw EFamilyError(part, part + ": its lowest, " + std::to_string(range->lowest) +
                                         ", is above its highest, " +
                                         std::to_string(range->highest));
        }
        if (key.kind == KeyKind::OneCost && range->lowest != range->highest) {
            throw EFamilyError(part, part + " is a range, but " + std::string(key.name) + " is " +
                                         AllowedValues(key));
        }
    } else if (const auto* count = std::get_if<int>(&value)) {
        if (*count < key.lowest || *count > key.highest) {
            throw OutOfRange(key, part);
        }
    }
}

// Every key of every family that this one does not take must keep its default.
void CheckKeysNotTaken(const FamilyParameters& parameters) {
    const FamilyRule& family = RuleOf(parameters.family);
    const FamilyParameters defaults = DefaultsFor(parameters);
    for (const FamilyRule& other : FamilyRules()) {
        for (const KeyRule& key : other.keys) {
            const Value value = ValueOf(parameters, key);
            // Keys are matched by name, so fixed counts as taken in each family even though
            // standard has its own rule for it. For uniform, a k other than the default is refused
            // here instead of being silently ignored.
            if (KeyOf(family, key.name) == nullptr && value != ValueOf(defaults, key)) {
                throw NotTaken(family, key.name, KeyText(key, value));
            }
        }
    }
}

// The key names the option that needs as many clients as facilities, and the error quotes it as
// set to yes.
void CheckSquare(const FamilyParameters& parameters, std::string_view key) {
    if (parameters.n != parameters.m) {
        const std::string part = std::string(key) + "=yes";
        throw EFamilyError(part, part + " needs n = m, not n=" + std::to_string(parameters.n) +
                                     " and m=" + std::to_string(parameters.m));
    }
}

void CheckPairs(const FamilyParameters& parameters) {
    // Widened before multiplying: n and m can each be within range while their product is not, and
    // 100000 x 100000 is already beyond 32 bits.
    const std::int64_t pairs = std::int64_t{parameters.n} * parameters.m;
    if (pairs <= MostPairs) {
        return;
    }
    std::string part = "n=" + std::to_string(parameters.n);
    // An m that equals its default is left out of the quoted part, as in the canonical spelling.
    // With uniform and n=m=100000 the part is just "n=100000".
    if (parameters.m != DefaultsFor(parameters).m) {
        part += ",m=" + std::to_string(parameters.m);
    }
    throw EFamilyError(part, part + " makes " + std::to_string(pairs) + " pairs (" +
                                 std::to_string(parameters.n) + " x " +
                                 std::to_string(parameters.m) + "), which would need " +
                                 std::to_string(pairs * BytesPerPair) + " bytes at " +
                                 std::to_string(BytesPerPair) + " a pair; the most is " +
                                 std::to_string(MostPairs) + " pairs (" +
                                 std::to_string(MostPairs * BytesPerPair) + " bytes)");
}

}  // namespace

// Starts from the member defaults of FamilyParameters, which are the standard family's, and
// overrides what differs. Euclidean leaves cost alone because it takes no such key;
// CheckKeysNotTaken compares that field with the value left here.
FamilyParameters DefaultFamilyParameters(Family family) {
    FamilyParameters parameters;
    parameters.family = family;
    switch (family) {
        case Family::Standard:
            break;
        case Family::Uniform:
            parameters.cost = {1000, 2000};
            parameters.fixed = {1000, 2000};
            break;
        case Family::Euclidean:
            parameters.fixed = {1000, 2000};
            break;
    }
    return parameters;
}

std::string_view FamilyName(Family family) { return RuleOf(family).name; }

// Returns quietly when the parameters are acceptable and otherwise throws for the first fault
// only.
void CheckFamilyParameters(const FamilyParameters& parameters) {
    const FamilyRule& family = RuleOf(parameters.family);
    for (const KeyRule& key : family.keys) {
        CheckInRange(key, ValueOf(parameters, key));
    }
    CheckKeysNotTaken(parameters);
    // Only a family that takes k is held to this. In the others k keeps its default, which may
    // well be above a small m without meaning anything.
    if (KeyOf(family, "k") != nullptr && parameters.k > parameters.m) {
        const std::string part = "k=" + std::to_string(parameters.k);
        throw EFamilyError(part, part + " is above m=" + std::to_string(parameters.m) +
                                     ": a facility has at most m clients to be paired with");
    }
    if (parameters.symmetric) {
        CheckSquare(parameters, "symmetric");
    }
    if (parameters.same) {
        CheckSquare(parameters, "same");
    }
    // The product is tested after the single ranges, so an n or m that is wrong by itself gets the
    // more direct message.
    CheckPairs(parameters);
}

std::vector<FamilyDescription> DescribeFamilies() {
    std::vector<FamilyDescription> families;
    for (const FamilyRule& family : FamilyRules()) {
        FamilyDescription description{
            family.family, std::string(family.name), std::string(family.summary), {}};
        const FamilyParameters defaults = DefaultFamilyParameters(family.family);
        for (const KeyRule& key : family.keys) {
            // The default shown for such an m is the letter n, because the number in the defaults
            // applies only while n is left at its own default.
            const bool followsN = family.clientsFollowFacilities && key.name == "m";
            description.keys.push_back({std::string(key.name), std::string(key.meaning),
                                        AllowedValues(key),
                                        followsN ? "n" : ValueText(ValueOf(defaults, key))});
        }
        families.push_back(std::move(description));
    }
    return families;
}

// Compares the whole object, family included, so one changed field is enough to give false.
bool IsStandardDefaults(const FamilyParameters& parameters) {
    return parameters == DefaultFamilyParameters(Family::Standard);
}

// Equal instances hash alike because the result depends only on their field values, folded in a
// fixed order. Each step mixes in the hash so far, so the same number in n or in m generally leads
// to different results. A field left out of the list would not break lookups but would make
// instances differing only there collide.
std::size_t HashOf(const FamilyCode& instance) {
    const FamilyParameters& parameters = instance.family;
    std::size_t hash = 0;
    // Boost's way of folding one more value into a hash.
    const auto fold = [&hash](std::int64_t value) {
        hash ^= std::hash<std::int64_t>{}(value) + 0x9E3779B9 + (hash << 6) + (hash >> 2);
    };
    for (const std::int64_t value :
         {std::int64_t{static_cast<int>(parameters.family)}, std::int64_t{parameters.n},
          std::int64_t{parameters.m}, std::int64_t{parameters.k}, std::int64_t{parameters.side},
          std::int64_t{parameters.cost.lowest}, std::int64_t{parameters.cost.highest},
          std::int64_t{parameters.fixed.lowest}, std::int64_t{parameters.fixed.highest},
          std::int64_t{parameters.symmetric}, std::int64_t{parameters.same},
          std::int64_t{instance.code}}) {
        fold(value);
    }
    return hash;
}

}  // namespace uflgen
