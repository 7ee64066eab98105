/*
 * Fills a family instance by checking the parameters, sizing the arrays and handing over to the
 * family's generator, and converts the result to the general Instance. The overload that returns a
 * value starts from an empty instance and calls the one that fills in place.
 */
#include <uflgen/generation/family_instance.h>

#include "family_generators.h"

namespace uflgen {

FamilyInstance GenerateFamilyInstance(const FamilyParameters& parameters, InstanceCode code) {
    FamilyInstance instance;
    GenerateFamilyInstance(parameters, code, instance);
    return instance;
}

// Every family sets every cost and opening cost, so that what the instance held before is gone.
void GenerateFamilyInstance(const FamilyParameters& parameters, InstanceCode code,
                            FamilyInstance& instance) {
    // The check comes first, so a refusal leaves the caller's instance untouched and the sizes
    // below are known to be positive and within the pair limit.
    CheckFamilyParameters(parameters);
    instance.fixedCosts.resize(parameters.n);
    instance.clientCount = parameters.m;
    instance.costs.resize(static_cast<std::size_t>(parameters.n) * parameters.m);
    switch (parameters.family) {
        case Family::Standard:
            GenerateStandard(parameters, code, instance);
            break;
        case Family::Uniform:
            GenerateUniform(parameters, code, instance);
            break;
        case Family::Euclidean:
            GenerateEuclidean(parameters, code, instance);
            break;
    }
}

Instance ToInstance(const FamilyInstance& instance) {
    Instance converted;
    converted.fixedCosts.assign(instance.fixedCosts.begin(), instance.fixedCosts.end());
    converted.clientCount = instance.clientCount;
    converted.costs.resize(instance.costs.size());
    for (std::size_t cell = 0; cell < instance.costs.size(); ++cell) {
        const std::int32_t cost = instance.costs[cell];
        // The two instance types mark an unavailable pair differently, so a plain copy would turn
        // the mark into an ordinary cost.
        converted.costs[cell] = cost == FamilyInstance::Unavailable ? UnavailablePair : cost;
    }
    return converted;
}

}  // namespace uflgen
