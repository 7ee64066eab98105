#include <uflgen/generation/family_instance.h>

#include "family_generators.h"

namespace uflgen {

FamilyInstance GenerateFamilyInstance(const FamilySpec& spec, InstanceCode code) {
    FamilyInstance instance;
    GenerateFamilyInstance(spec, code, instance);
    return instance;
}

// Every family sets every cost and opening cost, so that what the instance held before is gone.
void GenerateFamilyInstance(const FamilySpec& spec, InstanceCode code, FamilyInstance& instance) {
    CheckFamilySpec(spec);
    instance.fixedCosts.resize(spec.n);
    instance.clientCount = spec.m;
    instance.costs.resize(static_cast<std::size_t>(spec.n) * spec.m);
    switch (spec.family) {
        case Family::Standard:
            GenerateStandard(spec, code, instance);
            break;
        case Family::Uniform:
            GenerateUniform(spec, code, instance);
            break;
        case Family::Euclidean:
            GenerateEuclidean(spec, code, instance);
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
        converted.costs[cell] = cost == FamilyInstance::Unavailable ? UnavailablePair : cost;
    }
    return converted;
}

}  // namespace uflgen
