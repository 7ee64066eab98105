// The lp and mps files of a hand-made matrix, read as text: the names, the strong form and the
// treatment of a client that no facility serves. Whether solvers read them is tested with the
// solvers themselves.

#include <gtest/gtest.h>

#include <algorithm>

#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>

namespace uflgen {
namespace {

// Available pairs: (1, 4) at cost 1, (1, 100) at cost 0 and (100, 1) at cost 4; every other
// client, 2 among them, is served by no facility.
CostMatrix ThreePairs() {
    CostMatrix matrix;
    // The fill comes first because it overwrites the whole matrix; the three costs set after it
    // are then the only available pairs.
    std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
    matrix.cost(1, 4) = 1;
    matrix.cost(1, 100) = 0;
    matrix.cost(100, 1) = 4;
    return matrix;
}

// Matches whole lines, so serve_1 is not found inside serve_100. The LF put before the text lets
// its first line match; a last line without an LF would not.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Steps from line start to line start. The text has to end in an LF: the step past the last one
// makes `at` equal to the size, which ends the loop. compare stops at the end of the text, so a
// start longer than what remains counts as no match.
int CountLinesStartingWith(const std::string& text, const std::string& start) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        count += text.compare(at, start.size(), start) == 0 ? 1 : 0;
    }
    return count;
}

// With present false the line must not occur, which pins what a writer leaves out.
struct Expectation {
    std::string line;
    bool present;
};

void CheckLines(const std::string& text, const std::vector<Expectation>& expected) {
    for (const Expectation& e : expected) {
        EXPECT_EQ(HasLine(text, e.line), e.present) << "line '" << e.line << "'";
    }
}

TEST(LpFormat, ThreePairs) {
    const std::string text = LpText(ThreePairs());
    EXPECT_TRUE(
        text.starts_with("\\ Uncapacitated facility location: 100 facilities, 100 "
                         "clients, opening cost 3000\nMinimize\n cost: 3000 open_1 + "
                         "3000 open_2 + "));
    EXPECT_TRUE(text.ends_with(" open_97 open_98 open_99 open_100\nEnd\n"));
    // Client 2 has no assign term to sum, so its row is 0 open_1 = 1. No value of open_1 meets
    // that, which keeps the model infeasible instead of quietly dropping the client.
    CheckLines(text,
               {
                   {"   + 3000 open_97 + 3000 open_98 + 3000 open_99 + 3000 open_100 + "
                    "assign_1_4 + 4 assign_100_1",
                    true},
                   {"Subject To", true},
                   {" serve_1: assign_100_1 = 1", true},
                   {" serve_4: assign_1_4 = 1", true},
                   {" serve_100: assign_1_100 = 1", true},
                   {"\\ client 2 is served by no facility, so no solution meets serve_2", true},
                   {" serve_2: 0 open_1 = 1", true},
                   {" link_1_4: assign_1_4 - open_1 <= 0", true},
                   {" link_1_100: assign_1_100 - open_1 <= 0", true},
                   {" link_100_1: assign_100_1 - open_100 <= 0", true},
                   {"Binaries", true},
                   {" open_1 open_2 open_3 open_4 open_5 open_6 open_7 open_8", true},
               });
    // One link per available pair, but a serve row for each of the 100 clients. Only clients 1, 4
    // and 100 have a facility, so the other 97 get the comment line.
    EXPECT_EQ(CountLinesStartingWith(text, " link_"), 3);
    EXPECT_EQ(CountLinesStartingWith(text, " serve_"), 100);
    EXPECT_EQ(CountLinesStartingWith(text, "\\ client "), 97);
    // assign_1_100 does occur in serve_100 and link_1_100, so the search is limited to the text
    // before the constraints.
    const std::string objective = text.substr(0, text.find("Subject To"));
    EXPECT_EQ(objective.find("assign_1_100"), std::string::npos) << "a zero cost is left out";
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// The same model by columns: link_1_4 is an L row with 1 for assign_1_4 and -1 for open_1, which
// says assign_1_4 - open_1 <= 0. Unlike the LP text, this one writes out the zero cost of
// assign_1_100.
TEST(MpsFormat, ThreePairs) {
    const std::string text = MpsText(ThreePairs());
    EXPECT_TRUE(
        text.starts_with("* Uncapacitated facility location: 100 facilities, 100 "
                         "clients, opening cost 3000\nNAME uflgen FREE\nROWS\n N cost\n "
                         "E serve_1\n"));
    EXPECT_TRUE(text.ends_with("\n BV bnd open_100\nENDATA\n"));
    // Two lines must be absent. A link row needs no rhs entry, because MPS takes a missing
    // right-hand side as 0, and assign_1_4 is not declared binary, so it has no BV bound.
    CheckLines(text,
               {
                   {"* client 2 is served by no facility, so no solution meets serve_2", true},
                   {" E serve_2", true},
                   {" L link_1_4", true},
                   {"COLUMNS", true},
                   {" open_1 cost 3000", true},
                   {" open_1 link_1_4 -1", true},
                   {" open_1 link_1_100 -1", true},
                   {" open_2 cost 3000", true},
                   {" open_100 link_100_1 -1", true},
                   {" assign_1_4 cost 1", true},
                   {" assign_1_4 serve_4 1", true},
                   {" assign_1_4 link_1_4 1", true},
                   {" assign_1_100 cost 0", true},
                   {" assign_100_1 cost 4", true},
                   {"RHS", true},
                   {" rhs serve_2 1", true},
                   {" rhs link_1_4 0", false},
                   {"BOUNDS", true},
                   {" BV bnd open_1", true},
                   {" BV bnd assign_1_4", false},
               });
    EXPECT_EQ(CountLinesStartingWith(text, " L link_"), 3);
    EXPECT_EQ(CountLinesStartingWith(text, " E serve_"), 100);
    EXPECT_EQ(CountLinesStartingWith(text, " rhs serve_"), 100);
    EXPECT_EQ(CountLinesStartingWith(text, " BV bnd open_"), 100);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace uflgen
