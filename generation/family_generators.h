#pragma once

// The algorithm of each family, filling an instance whose sizes the caller has set and checked.
// docs/families.md gives each one draw by draw.

#include <uflgen/generation/family_instance.h>

namespace uflgen {

void GenerateStandard(const FamilyParameters& parameters, InstanceCode code,
                      FamilyInstance& instance);
void GenerateUniform(const FamilyParameters& parameters, InstanceCode code,
                     FamilyInstance& instance);
void GenerateEuclidean(const FamilyParameters& parameters, InstanceCode code,
                       FamilyInstance& instance);

}  // namespace uflgen
