/*
 * Checks the accepted range of a time in seconds and of a number of jobs, at its edges and just
 * outside. ParsePositiveSeconds reports a refusal as an empty optional, while CheckTimeLimit and
 * CheckJobs throw SeriesError.
 */
#include <uflgen/series/option_checks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <uflgen/series/series_error.h>

namespace uflgen {
namespace {

TEST(PositiveSeconds, TakesPositiveFiniteNumbersInCSyntaxOnly) {
    struct Case {
        std::string text;
        std::optional<double> seconds;  // none: refused
    };
    // 5e-324 is the smallest positive double and is taken; 1e999 overflows to no finite value and
    // is refused. Spaces on either side, a unit and a leading plus are refused as well.
    const Case cases[] = {
        {"10", 10}, {"0.5", 0.5}, {"1e3", 1000}, {"5e-324", 5e-324}, {"0", {}},
        {"-1", {}}, {"inf", {}},  {"nan", {}},   {"1e999", {}},      {"", {}},
        {" 5", {}}, {"5 ", {}},   {"5s", {}},    {"+5", {}},         {"soon", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(ParsePositiveSeconds(c.text), c.seconds);
    }
    EXPECT_EQ(NotPositiveSecondsText("soon"), "'soon' is not a positive number of seconds");
}

TEST(PositiveSeconds, ATimeLimitThatIsNoneIsRefusedWithItsNumber) {
    struct Case {
        double seconds;
        std::string message;  // empty: taken
    };
    const Case cases[] = {
        {0.25, ""},
        {0, "time limit 0 is not a positive number of seconds"},
        {-1.5, "time limit -1.5 is not a positive number of seconds"},
        {std::numeric_limits<double>::infinity(),
         "time limit inf is not a positive number of seconds"},
        {std::nan(""), "time limit nan is not a positive number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            CheckTimeLimit(c.seconds);
            // Reached only when nothing was thrown, so a limit that should have been refused fails
            // here against its message.
            EXPECT_EQ(c.message, "");
        } catch (const SeriesError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(Jobs, FromOneToTheMostThreads) {
    EXPECT_NO_THROW(CheckJobs(1));
    EXPECT_NO_THROW(CheckJobs(MaxJobs));
    // The nearest values outside the range, whose two ends are both allowed.
    for (int jobs : {0, -1, MaxJobs + 1}) {
        SCOPED_TRACE(jobs);
        EXPECT_THROW(CheckJobs(jobs), SeriesError);
    }
    // The answer stays within the range CheckJobs accepts, so it can serve as a number of jobs
    // unchanged.
    EXPECT_GE(AvailableCpus(), 1);
    EXPECT_LE(AvailableCpus(), MaxJobs);
}

}  // namespace
}  // namespace uflgen
