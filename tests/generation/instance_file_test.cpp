/*
 * Compares the text of the instance file with lines written or counted by hand. Matrices are set
 * cell by cell or generated from a code, and their text comes from InstanceFileText or is read
 * back from a file that WriteInstanceFile made in a temporary folder. A data line has a facility
 * and a client of five characters each, a cost of at least four and CR LF, so 16 bytes unless the
 * cost is wider; the size sums rest on that.
 */
#include <uflgen/generation/instance_file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// 62 bytes with its CR LF. It must be defined before handMadeFile, which is built from it at
// start-up.
const std::string header = "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n";

// Holds costs on both sides of the cut: InfiniteCost and InfiniteCost + 1 get no line, while
// InfiniteCost - 1, which is 49999, is listed and runs into client 39 as 3949999. The fill comes
// first so that the cells not set here give no line either.
CostMatrix HandMadeMatrix() {
    CostMatrix matrix;
    std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
    matrix.cost(1, 4) = 1;
    matrix.cost(1, 100) = 0;
    matrix.cost(2, 3) = InfiniteCost;
    matrix.cost(3, 3) = InfiniteCost + 1;
    matrix.cost(7, 39) = InfiniteCost - 1;
    matrix.cost(100, 1) = 4;
    return matrix;
}

// The file of HandMadeMatrix, written out by hand: only the finite entries, a value wider than
// its field in full.
const std::string handMadeFile = header +
                                 "    1    4   1\r\n"
                                 "    1  100   0\r\n"
                                 "    7   3949999\r\n"
                                 "  100    1   4\r\n"
                                 "\r\n";

TEST(InstanceFile, HandMadeMatrixGivesExactBytes) {
    TemporaryFolder folder;
    WriteInstanceFile(folder.path() / "hand.txt", HandMadeMatrix());
    EXPECT_EQ(ReadFile(folder.path() / "hand.txt"), handMadeFile);
    EXPECT_EQ(InstanceFileText(HandMadeMatrix()), handMadeFile);
}

// One finite entry in an otherwise unavailable matrix, and the data line it must give. The
// places cover the first and last column of a row and the columns on either side of each
// 16-column block and 64-column word; the costs cover the generated range, its neighbours, the
// widths of the cost field and a sign.
struct DataLineCase {
    const char* name;
    int facility;
    int client;
    std::int32_t cost;
    // Includes its CR LF but neither the header nor the closing empty line, which the test adds.
    const char* line;
};

const DataLineCase dataLineCases[] = {
    {"first cell", 1, 1, 0, "    1    1   0\r\n"},
    {"last cell", 100, 100, 4, "  100  100   4\r\n"},
    {"end of the first block", 5, 16, 2, "    5   16   2\r\n"},
    {"start of the second block", 5, 17, 3, "    5   17   3\r\n"},
    {"end of the first word", 50, 64, 1, "   50   64   1\r\n"},
    {"start of the second word", 50, 65, 1, "   50   65   1\r\n"},
    {"end of the last block", 99, 96, 0, "   99   96   0\r\n"},
    {"start of the last four", 99, 97, 4, "   99   97   4\r\n"},
    {"cost above the generated ones", 2, 3, 5, "    2    3   5\r\n"},
    {"two-digit cost", 2, 3, 10, "    2    3  10\r\n"},
    {"cost as wide as its field", 2, 3, 9999, "    2    39999\r\n"},
    {"cost wider than its field", 2, 3, 10000, "    2    310000\r\n"},
    {"negative cost", 2, 3, -1, "    2    3  -1\r\n"},
    {"lowest int", 2, 3, INT32_MIN, "    2    3-2147483648\r\n"},
};

TEST(InstanceFile, EachEntryGivesItsLine) {
    for (const DataLineCase& c : dataLineCases) {
        SCOPED_TRACE(c.name);
        CostMatrix matrix;
        std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
        matrix.cost(c.facility, c.client) = c.cost;
        EXPECT_EQ(InstanceFileText(matrix), header + c.line + "\r\n");
    }
}

// A matrix with no unavailable pair lists every cell: 10,000 lines of 16 bytes.
TEST(InstanceFile, FullMatrixListsEveryCell) {
    // Not filled here: the expected lines need a new matrix to hold cost 0 in every cell.
    CostMatrix matrix;
    const std::string text = InstanceFileText(matrix);
    EXPECT_EQ(text.size(), header.size() + 10000 * 16 + 2);
    EXPECT_EQ(text.substr(header.size(), 32), "    1    1   0\r\n    1    2   0\r\n");
    EXPECT_TRUE(text.ends_with("  100   99   0\r\n  100  100   0\r\n\r\n"));
}

TEST(InstanceFile, GeneratedInstanceHasHeaderThousandLinesAndEmptyLine) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    TemporaryFolder folder;
    WriteInstanceFile(folder.path() / "331.txt", matrix);
    const std::string text = ReadFile(folder.path() / "331.txt");

    // 62 for the header + 1000 * 16 + 2 for the closing empty line.
    EXPECT_EQ(text.size(), 16064u);
    ASSERT_TRUE(text.starts_with(header));
    const std::string row1 =
        "    1    4   1\r\n    1    8   0\r\n    1   26   4\r\n    1   38   4\r\n"
        "    1   39   3\r\n    1   57   3\r\n    1   68   0\r\n    1   72   0\r\n"
        "    1   82   0\r\n    1   91   2\r\n";
    EXPECT_EQ(text.substr(header.size(), row1.size()), row1);
    EXPECT_TRUE(text.ends_with("  100   90   0\r\n\r\n"));

    std::size_t lines = 0;
    // Stops before the closing CR LF, so 16000 / 16 gives 1000 steps; bytes 14 and 15 of each line
    // must be its line end.
    for (std::size_t start = header.size(); start < text.size() - 2; start += 16, ++lines) {
        ASSERT_EQ(text.substr(start + 14, 2), "\r\n") << "data line " << lines + 1;
    }
    EXPECT_EQ(lines, 1000u);
}

TEST(InstanceFile, EveryGeneratedInstanceHas16064Bytes) {
    // Reused for all codes, so a finite cost left over from the code before would add a line and
    // change the size.
    CostMatrix matrix;
    for (InstanceCode code : {INT32_MIN, -1, 0, 1, 331, 1000000, INT32_MAX}) {
        GenerateCostMatrix(code, matrix);
        EXPECT_EQ(InstanceFileText(matrix).size(), 16064u) << "code " << code;
    }
}

TEST(InstanceFile, ExistingFileIsReplacedByExactlyTheNewInstance) {
    TemporaryFolder folder;
    const auto path = folder.path() / "old.txt";
    // Longer than the 129 bytes that replace it, so a file not cut to length would keep a tail of
    // x. The temporary stream closes at the end of this statement, before the new write.
    std::ofstream(path) << std::string(40000, 'x');
    WriteInstanceFile(path, HandMadeMatrix());
    EXPECT_EQ(ReadFile(path), handMadeFile);
}

TEST(InstanceFile, CharacterDeviceIsWritten) {
    EXPECT_NO_THROW(WriteInstanceFile("/dev/null", HandMadeMatrix()));
}

}  // namespace
}  // namespace uflgen
