// evaluate --open: the spellings of a set of open facilities that it takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"

namespace uflgen {
namespace {

// All spellings name the same 15 facilities, so one expected line serves them all. The reversed
// spelling shows that the answer lists them in ascending order, not as typed.
TEST(EvaluateCommand, OpenFacilitiesSeparatedByCommasSpacesOrBoth) {
    // The optimum of code 331.
    const std::string line =
        "code 331: cost 45126, open 6 10 11 35 45 54 62 66 70 80 85 91 94 97 99\n";
    // The third spelling has empty pieces, as between the commas of "11,,35", which are skipped.
    // The last two spread the set over a repeated option and over several words after one option.
    const std::vector<std::vector<std::string>> spellings = {
        {"--open", "6,10,11,35,45,54,62,66,70,80,85,91,94,97,99"},
        {"--open", "6 10 11 35 45 54 62 66 70 80 85 91 94 97 99"},
        {"--open", " 6, 10 ,11,,35\t45\n54  62, 66, 70, 80, 85, 91, 94, 97, 99 "},
        {"--open", "99 97 94 91 85 80 70 66 62 54 45 35 11 10 6"},
        {"--open", "6 10 11 35 45 54 62", "--open", "66,70,80,85,91,94,97,99"},
        {"--open", "6", "10", "11,35", "45 54", "62", "66", "70", "80", "85", "91", "94", "97",
         "99"},
    };
    for (const std::vector<std::string>& spelling : spellings) {
        SCOPED_TRACE(spelling[1]);
        std::vector<std::string> arguments = {"evaluate", "331"};
        // Code 331 comes first, so the numbers after --open cannot be mistaken for codes to
        // evaluate.
        arguments.insert(arguments.end(), spelling.begin(), spelling.end());
        const ProgramRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, line);
    }
}

}  // namespace
}  // namespace uflgen
