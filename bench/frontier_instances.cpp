/*
 * Builds the benchmark's catalogue as a list of light entries, each holding its labels and a
 * closure that makes the instance later, so no cost matrix is made until a caller runs make.
 * FrontierInstances passes one vector through the Add helpers, and the order of those calls is the
 * order of the list. The family helpers set up FamilyParameters and hand them to OfFamily, which
 * NamedInstance uses too for a single name. The OR-Library files and the random dense instance
 * belong to no family here and fill in their entries directly.
 */
#include "frontier_instances.h"

#include <filesystem>
#include <stdexcept>

#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

#include "orlib_files.h"
#include "panel_codes.h"
#include "random_orlib_instance.h"

namespace uflgen::bench {
namespace {

struct KgClass {
    const char* kind;
    WholeRange fixed;
};

// The order matters: AddDense takes class C's opening costs by position, as KgClasses[2].
constexpr KgClass KgClasses[] = {
    {"A", {100, 200}},
    {"B", {1000, 2000}},
    {"C", {10000, 20000}},
};

FrontierInstance OfFamily(std::string group, std::string kind, const FamilyParameters& parameters,
                          InstanceCode code, bool allCores = false) {
    // The closure copies parameters and code because the entry outlives the caller's locals. Name
    // and instance come from the same pair, so they cannot drift apart.
    return {std::move(group), std::move(kind), CanonicalName(parameters, code), allCores,
            [parameters, code] { return ToInstance(GenerateFamilyInstance(parameters, code)); }};
}

void AddOrlib(std::vector<FrontierInstance>& list, const std::string& folder) {
    for (const std::filesystem::path& file : OrlibFiles(folder)) {
        // The path is captured by value, since the list that file refers into is gone once the
        // loop ends.
        list.push_back(
            {"orlib", "cap", file.stem().string(), false, [file] { return ReadOrlibFile(file); }});
    }
}

// Opening costs of 500..1500 against distances of up to 1414: on these codes the LP
// relaxation is integral or within a unit of the optimum, so that a solve is little more than
// its root and any fixed cost of the solver shows. "same" stands each client at a facility.
void AddEuclidean(std::vector<FrontierInstance>& list) {
    for (const bool same : {false, true}) {
        FamilyParameters parameters = DefaultFamilyParameters(Family::Euclidean);
        parameters.n = parameters.m = 200;
        parameters.fixed = {500, 1500};
        parameters.same = same;
        for (InstanceCode code = 1; code <= 3; ++code) {
            list.push_back(OfFamily("euclidean", same ? "same" : "apart", parameters, code));
        }
    }
}

void AddPanel(std::vector<FrontierInstance>& list) {
    const FamilyParameters parameters = DefaultFamilyParameters(Family::Standard);
    for (const InstanceCode code : Panel) {
        list.push_back(OfFamily("panel", "standard", parameters, code));
    }
}

// Adds 2 x 3 x lastCode entries: 18 for codes 1 to 3, 6 for code 1 alone.
void AddKg(std::vector<FrontierInstance>& list, int size, InstanceCode lastCode, bool allCores) {
    const std::string group = "kg" + std::to_string(size);
    for (const bool symmetric : {false, true}) {
        for (const KgClass& kgClass : KgClasses) {
            FamilyParameters parameters = DefaultFamilyParameters(Family::Uniform);
            parameters.n = parameters.m = size;
            parameters.fixed = kgClass.fixed;
            parameters.symmetric = symmetric;
            // The suffix keeps the symmetric classes apart in the key, so that a filter of
            // "kg250/A/" does not also match "kg250/A-sym/".
            const std::string kind = std::string(kgClass.kind) + (symmetric ? "-sym" : "");
            for (InstanceCode code = 1; code <= lastCode; ++code) {
                list.push_back(OfFamily(group, kind, parameters, code, allCores));
            }
        }
    }
}

void AddDense(std::vector<FrontierInstance>& list) {
    FamilyParameters parameters = DefaultFamilyParameters(Family::Uniform);
    parameters.n = parameters.m = 1000;
    parameters.fixed = KgClasses[2].fixed;
    list.push_back(OfFamily("dense", "C", parameters, 1));
    list.push_back({"dense", "orlib-layout", "random-1000x1000", false,
                    [] { return RandomOrlibInstance(1000, 1000); }});
}

}  // namespace

std::vector<FrontierInstance> FrontierInstances(const std::string& orlibFolder) {
    std::vector<FrontierInstance> list;
    AddOrlib(list, orlibFolder);
    AddEuclidean(list);
    AddPanel(list);
    AddKg(list, 250, 3, false);
    AddDense(list);
    AddKg(list, 500, 3, true);
    AddKg(list, 750, 1, true);
    return list;
}

FrontierInstance NamedInstance(std::string_view name) {
    // Only the code part is searched, because a parameter may rightly hold a range, as in
    // "fixed=100..200:7".
    if (CodesOfName(name).find("..") != std::string_view::npos) {
        throw std::invalid_argument("'" + std::string(name) +
                                    "' names more than one instance: give one code");
    }
    const FamilyCode named = ParseInstanceName(name);
    return OfFamily("named", std::string(FamilyName(named.family.family)), named.family,
                    named.code);
}

}  // namespace uflgen::bench
