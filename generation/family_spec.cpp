/*
 * Does for a FamilySpec what has to happen before it can be used: fills in the family's defaults,
 * checks the result, and describes or hashes it. The checks are driven by the key rules, which
 * name the field, its bounds and its kind, and only relations between fields are written out by
 * hand. CheckFamilySpec calls the helpers from the narrowest rule to the widest and stops at the
 * first that throws. The families' descriptions come from the same rules, so a new key in a table
 * appears in both.
 */
#include <uflgen/generation/family_spec.h>

#include <uflgen/generation/family_error.h>

#include "family_keys.h"

namespace uflgen {

using namespace family_keys;

namespace {

// Bytes a pair in the family instance's matrix.
constexpr std::int64_t BytesPerPair = sizeof(std::int32_t);

// The value is spelled first because each error below quotes it. Count and the two cost kinds are
// told apart by the type the variant holds, and a yes or no value needs no test.
void CheckInRange(const KeyRule& key, const Value& value) {
    const std::string part = KeyText(key, value);
    if (const auto* range = std::get_if<WholeRange>(&value)) {
        if (range->lowest < key.lowest || range->highest > key.highest) {
            throw OutOfRange(key, part);
        }
        if (range->lowest > range->highest) {
            throw EFamilyError(part, part + ": its lowest, " + std::to_string(range->lowest) +
                                         ", is above its highest, " +
                                         std::to_string(range->highest));
        }
        // Both cost kinds share the WholeRange type, so only the kind tells that unequal ends are
        // wrong: 5 to 5 passes for a OneCost key, 5 to 6 does not.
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
void CheckKeysNotTaken(const FamilySpec& spec) {
    const FamilyRule& family = RuleOf(spec.family);
    const FamilySpec defaults = DefaultsFor(spec);
    for (const FamilyRule& other : FamilyRules()) {
        for (const KeyRule& key : other.keys) {
            const Value value = ValueOf(spec, key);
            // The walk includes the family's own keys, which KeyOf finds and so exempts. What
            // remains are fields that have no effect on this family, and a changed one most likely
            // means a mistaken family or key.
            if (KeyOf(family, key.name) == nullptr && value != ValueOf(defaults, key)) {
                throw NotTaken(family, key.name, KeyText(key, value));
            }
        }
    }
}

// Called only when the option is on, hence the fixed "=yes" in the message.
void CheckSquare(const FamilySpec& spec, std::string_view key) {
    if (spec.n != spec.m) {
        const std::string part = std::string(key) + "=yes";
        throw EFamilyError(part, part + " needs n = m, not n=" + std::to_string(spec.n) +
                                     " and m=" + std::to_string(spec.m));
    }
}

void CheckPairs(const FamilySpec& spec) {
    // The 64-bit product also serves the message: 100000 x 100000 is reported as 10000000000 pairs
    // needing 40000000000 bytes at 4 a pair.
    const std::int64_t pairs = std::int64_t{spec.n} * spec.m;
    if (pairs <= MostPairs) {
        return;
    }
    std::string part = "n=" + std::to_string(spec.n);
    // Naming an m that merely follows n would quote something the user may never have written, so
    // m appears only where it departs from its default.
    if (spec.m != DefaultsFor(spec).m) {
        part += ",m=" + std::to_string(spec.m);
    }
    throw EFamilyError(part, part + " makes " + std::to_string(pairs) + " pairs (" +
                                 std::to_string(spec.n) + " x " + std::to_string(spec.m) +
                                 "), which would need " + std::to_string(pairs * BytesPerPair) +
                                 " bytes at " + std::to_string(BytesPerPair) +
                                 " a pair; the most is " + std::to_string(MostPairs) + " pairs (" +
                                 std::to_string(MostPairs * BytesPerPair) + " bytes)");
}

}  // namespace

// The standard case changes nothing, so its values are those a plain FamilySpec starts with. These
// defaults also decide which keys a canonical spelling leaves out, so changing one changes the
// meaning of names already written without that key.
FamilySpec DefaultFamilySpec(Family family) {
    FamilySpec spec;
    spec.family = family;
    switch (family) {
        case Family::Standard:
            break;
        case Family::Uniform:
            spec.cost = {1000, 2000};
            spec.fixed = {1000, 2000};
            break;
        case Family::Euclidean:
            spec.fixed = {1000, 2000};
            break;
    }
    return spec;
}

std::string_view FamilyName(Family family) { return RuleOf(family).name; }

// Call this before sizing anything by n and m: when it returns, both are within their ranges and
// their product is at most MostPairs.
void CheckFamilySpec(const FamilySpec& spec) {
    const FamilyRule& family = RuleOf(spec.family);
    for (const KeyRule& key : family.keys) {
        CheckInRange(key, ValueOf(spec, key));
    }
    // Runs before the rules on symmetric and same, so an option changed in a family that does not
    // take it is reported as an unknown key and not as a mismatch of n and m.
    CheckKeysNotTaken(spec);
    // The bound is inclusive: k equal to m pairs a facility with each client.
    if (KeyOf(family, "k") != nullptr && spec.k > spec.m) {
        const std::string part = "k=" + std::to_string(spec.k);
        throw EFamilyError(part, part + " is above m=" + std::to_string(spec.m) +
                                     ": a facility has at most m clients to be paired with");
    }
    if (spec.symmetric) {
        CheckSquare(spec, "symmetric");
    }
    if (spec.same) {
        CheckSquare(spec, "same");
    }
    CheckPairs(spec);
}

std::vector<FamilyDescription> DescribeFamilies() {
    std::vector<FamilyDescription> families;
    for (const FamilyRule& family : FamilyRules()) {
        FamilyDescription description{
            family.family, std::string(family.name), std::string(family.summary), {}};
        const FamilySpec defaults = DefaultFamilySpec(family.family);
        for (const KeyRule& key : family.keys) {
            // Where m follows n, the description says "n" instead of a number that would hold only
            // for the default n.
            const bool followsN = family.clientsFollowFacilities && key.name == "m";
            description.keys.push_back({std::string(key.name), std::string(key.meaning),
                                        AllowedValues(key),
                                        followsN ? "n" : ValueText(ValueOf(defaults, key))});
        }
        families.push_back(std::move(description));
    }
    return families;
}

// Goes by values, not by how they were given: a spec with each default spelled out still counts as
// the default.
bool IsStandardDefaults(const FamilySpec& spec) {
    return spec == DefaultFamilySpec(Family::Standard);
}

// Has to stay in step with equality: a value folded here that equality ignored would let equal
// instances hash differently.
std::size_t HashOf(const FamilyCode& instance) {
    const FamilySpec& spec = instance.family;
    std::size_t hash = 0;
    // Boost's way of folding one more value into a hash.
    const auto fold = [&hash](std::int64_t value) {
        hash ^= std::hash<std::int64_t>{}(value) + 0x9E3779B9 + (hash << 6) + (hash >> 2);
    };
    // The braces need a single element type, so the family number, the flags and the code are
    // widened to 64 bits along with the rest.
    for (const std::int64_t value :
         {std::int64_t{static_cast<int>(spec.family)}, std::int64_t{spec.n}, std::int64_t{spec.m},
          std::int64_t{spec.k}, std::int64_t{spec.side}, std::int64_t{spec.cost.lowest},
          std::int64_t{spec.cost.highest}, std::int64_t{spec.fixed.lowest},
          std::int64_t{spec.fixed.highest}, std::int64_t{spec.symmetric}, std::int64_t{spec.same},
          std::int64_t{instance.code}}) {
        fold(value);
    }
    return hash;
}

}  // namespace uflgen
