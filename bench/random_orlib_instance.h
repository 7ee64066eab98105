#pragma once

// A random instance in the layout of OR-Library's files, made from a fixed seed: facilities and
// clients at whole coordinates in a square of side 1000; client j has a demand from 1 to 100,
// and serving it from facility i costs its demand times the distance, at three decimals. Fixed
// costs from 50000 to 150000 open some 20 facilities. mt19937_64's raw draws are the same
// everywhere, so the instance is too.

#include <uflgen/generation/instance.h>

namespace uflgen::bench {

Instance RandomOrlibInstance(int facilities, int clients);

}  // namespace uflgen::bench
