/*
 * Keeps the process-wide generator and forwards the free functions to it, so all their callers
 * share one stream.
 */
#include <uflgen/generation/random_source.h>

namespace uflgen {

RandomSource GlobalRandomSource;

void SeedRandom(InstanceCode code) { GlobalRandomSource.Seed(code); }

double NextUniform() { return GlobalRandomSource.NextUniform(); }

int NextIndex(int n) { return GlobalRandomSource.NextIndex(n); }

}  // namespace uflgen
