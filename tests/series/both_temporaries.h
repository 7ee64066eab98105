#pragma once

// The two ways of making the temporary file, for suites that run through both: the unnamed one
// this file system has, and the named one that file systems without unnamed files get.
//     INSTANTIATE_TEST_SUITE_P(Temporaries, Suite, BothTemporaries(), TemporariesName);

#include <gtest/gtest.h>

#include <string>

#include <uflgen/series/whole_file.h>

namespace uflgen {

inline auto BothTemporaries() { return testing::Values(Temporaries::Unnamed, Temporaries::Named); }

inline std::string TemporariesName(const testing::TestParamInfo<Temporaries>& info) {
    return info.param == Temporaries::Unnamed ? "Unnamed" : "Named";
}

}  // namespace uflgen
