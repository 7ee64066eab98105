/*
 * Reads names of the shape FAMILY[,KEY=VALUE...]:CODES into parameters and writes parameters back
 * in one canonical spelling. Parsing cuts the text at commas, finds the family by the first part,
 * starts from that family's defaults and stores each value through its key's rule. The finished
 * parameters then pass CheckFamilyParameters, which catches what one number cannot show, such as a
 * reversed range or k above m. Spelling runs the same check first and writes only the keys that
 * differ from their defaults. An unknown family or a bad key is thrown as EFamilyError.
 */
#include <uflgen/generation/family_name.h>

#include <optional>
#include <set>
#include <vector>

#include <uflgen/generation/escaped_text.h>

#include "family_keys.h"

namespace uflgen {

using namespace family_keys;

namespace {

constexpr char PartMark = ',';
constexpr char ValueMark = '=';
constexpr char CodesMark = ':';
constexpr std::string_view RangeMark = "..";

bool IsLowerCaseLetter(char c) { return c >= 'a' && c <= 'z'; }

// The result has at least one element, even for empty text, so the caller may take front(). A
// trailing comma yields an empty last part, which is later refused for having no '='. The parts
// are views into the caller's text.
std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t end; (end = text.find(PartMark)) != std::string_view::npos;) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// The names gathered on the way serve only the error, which lists them when no family matches.
const FamilyRule& FamilyOfWord(std::string_view word) {
    std::vector<std::string_view> names;
    for (const FamilyRule& family : FamilyRules()) {
        if (family.name == word) {
            return family;
        }
        names.push_back(family.name);
    }
    throw EFamilyError(std::string(word), "unknown family '" + EscapedText(word) +
                                              "': the families are " + Listed(names));
}

// Decimal digits alone, at least one. Beyond every key's range a value only has to stay above
// it, so the reading stops growing there instead of overflowing.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    constexpr std::int64_t AboveEveryRange = std::int64_t{1} << 40;
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Once the cap of 2^40 is reached, further digits leave the value there, and ten times the
        // cap still fits in 64 bits.
        value = std::min(value * 10 + (c - '0'), AboveEveryRange);
    }
    return value;
}

EFamilyError NotAValue(const KeyRule& key, std::string_view part) {
    return EFamilyError(std::string(part), EscapedText(part) + " is not a value of " +
                                               std::string(key.name) + ": " +
                                               std::string(key.name) + " is " + AllowedValues(key));
}

// Text that is not a number and a number outside the key's range get different errors. The range
// check has to precede the cast, which would otherwise cut a large value down to 32 bits.
std::int32_t NumberOf(const KeyRule& key, std::string_view text, std::string_view part) {
    const std::optional<std::int64_t> number = WholeNumber(text);
    if (!number) {
        throw NotAValue(key, part);
    }
    if (*number < key.lowest || *number > key.highest) {
        throw OutOfRange(key, part);
    }
    return static_cast<std::int32_t>(*number);
}

Value ValueOfText(const KeyRule& key, std::string_view text, std::string_view part) {
    switch (key.kind) {
        case KeyKind::Count:
            return NumberOf(key, text, part);
        case KeyKind::Costs:
        case KeyKind::OneCost: {
            const std::size_t mark = text.find(RangeMark);
            if (mark == std::string_view::npos) {
                const std::int32_t cost = NumberOf(key, text, part);
                // A single number becomes a range with equal ends, so "250" is held as 250 to 250.
                return WholeRange{cost, cost};
            }
            // For "100..200" the mark is at 3, so the ends are read from "100" and "200". A second
            // ".." stays in the right-hand text and fails as a non-number. Reversed ends, or a
            // range given to a OneCost key, pass here and are refused by CheckInRange.
            return WholeRange{NumberOf(key, text.substr(0, mark), part),
                              NumberOf(key, text.substr(mark + RangeMark.size()), part)};
        }
        case KeyKind::YesNo:
            break;
    }
    if (text != "yes" && text != "no") {
        throw NotAValue(key, part);
    }
    return text == "yes";
}

}  // namespace

// Tests the shape alone: "uniform:1" and "abc,x" pass, while "uniform", "12" and "Uniform:1" do
// not. Whether the family exists is found out by parsing.
bool IsShapedLikeName(std::string_view word) {
    std::size_t letters = 0;
    while (letters < word.size() && IsLowerCaseLetter(word[letters])) {
        ++letters;
    }
    return letters > 0 && letters < word.size() &&
           (word[letters] == PartMark || word[letters] == CodesMark);
}

FamilyParameters ParseFamilyParameters(std::string_view text) {
    const std::vector<std::string_view> parts = Parts(text);
    const FamilyRule& family = FamilyOfWord(parts.front());
    FamilyParameters parameters = DefaultFamilyParameters(family.family);
    std::set<std::string_view> given;
    for (std::size_t at = 1; at < parts.size(); ++at) {
        const std::string_view part = parts[at];
        const std::size_t mark = part.find(ValueMark);
        if (mark == std::string_view::npos) {
            throw EFamilyError(std::string(part),
                               "'" + EscapedText(part) + "' is not KEY=VALUE, as in n=250");
        }
        const std::string_view name = part.substr(0, mark);
        const KeyRule* key = KeyOf(family, name);
        if (key == nullptr) {
            throw NotTaken(family, name, part);
        }
        // The insertion fails when the key is already in the set, so a repeated key is an error
        // even if both values agree.
        if (!given.insert(key->name).second) {
            throw EFamilyError(std::string(part), EscapedText(part) + ": " +
                                                      std::string(key->name) + " is given twice");
        }
        SetValue(parameters, *key, ValueOfText(*key, part.substr(mark + 1), part));
    }
    // This waits until the loop is over because keys may come in any order. "uniform,n=50" gets
    // m=50, while "uniform,m=20,n=50" keeps m=20.
    if (family.clientsFollowFacilities && !given.contains("m")) {
        parameters.m = parameters.n;
    }
    CheckFamilyParameters(parameters);
    return parameters;
}

// Cuts at the first colon. The codes are handed on unread, so that the caller can take either one
// code or a list such as "1..5".
NameParts ParseName(std::string_view name) {
    const std::size_t mark = name.find(CodesMark);
    if (mark == std::string_view::npos) {
        throw EFamilyError(std::string(name),
                           "'" + EscapedText(name) +
                               "' has no codes: a name is FAMILY[,KEY=VALUE...]:CODES, as in "
                               "'uniform,n=50:1..5'");
    }
    return {ParseFamilyParameters(name.substr(0, mark)), name.substr(mark + 1)};
}

// Parses nothing and does not throw for a missing colon. An empty result means either no colon or
// nothing after it.
std::string_view CodesOfName(std::string_view name) {
    const std::size_t mark = name.find(CodesMark);
    return mark == std::string_view::npos ? std::string_view() : name.substr(mark + 1);
}

std::string CanonicalSpelling(const FamilyParameters& parameters) {
    CheckFamilyParameters(parameters);
    const FamilyRule& family = RuleOf(parameters.family);
    const FamilyParameters defaults = DefaultsFor(parameters);
    std::string text(family.name);
    for (const KeyRule& key : family.keys) {
        const Value value = ValueOf(parameters, key);
        // The defaults take m from these parameters' n, so uniform with n=50 and m=50 leaves m
        // out, and with m=20 it writes ",m=20".
        if (value != ValueOf(defaults, key)) {
            text += PartMark + KeyText(key, value);
        }
    }
    return text;
}

std::string CanonicalName(const FamilyParameters& parameters, InstanceCode code) {
    return CanonicalSpelling(parameters) + CodesMark + std::to_string(code);
}

FamilyCode ParseInstanceName(std::string_view name) {
    const NameParts parts = ParseName(name);
    return {parts.family, ParseInstanceCode(parts.codes)};
}

// The standard family with its defaults is named by the bare code; other parameters have to travel
// with it.
InstanceName NameOfInstance(const FamilyParameters& parameters, InstanceCode code) {
    if (IsStandardDefaults(parameters)) {
        return code;
    }
    return FamilyCode{parameters, code};
}

// Replaces the marks of a canonical name: "uniform,cost=100..200:7" becomes
// "uniform_cost-100-200_7". Standard defaults give the code alone.
std::string FileStem(const FamilyParameters& parameters, InstanceCode code) {
    if (IsStandardDefaults(parameters)) {
        return std::to_string(code);
    }
    const std::string name = CanonicalName(parameters, code);
    std::string stem;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name[at] == PartMark || name[at] == CodesMark) {
            stem += '_';
        } else if (name[at] == ValueMark) {
            stem += '-';
        } else if (name.compare(at, RangeMark.size(), RangeMark) == 0) {
            stem += '-';
            // Steps over the first dot; the loop's own increment steps over the second.
            at += RangeMark.size() - 1;
        } else {
            stem += name[at];
        }
    }
    return stem;
}

}  // namespace uflgen
