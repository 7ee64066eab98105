/*
 * Checks the lookups that find an instance format by its name and give its name and file
 * extension, and how the text of each format begins. A matrix is filled from a code first and then
 * handed to InstanceText with a format, which returns the whole text. The native text has to equal
 * what InstanceFileText makes of the same matrix. A name that is not known gives an empty optional
 * and no exception.
 */
#include <uflgen/formats/instance_format.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <uflgen/generation/instance_file.h>

namespace uflgen {
namespace {

TEST(InstanceFormat, NamesAndExtensions) {
    struct Case {
        std::string name;
        InstanceFormat format;
        std::string extension;
        // Held without its '\n'; the native line still ends in '\r', since that layout ends its
        // lines in CR LF.
        std::string firstLine;
    };
    const Case cases[] = {
        {"native", InstanceFormat::Native, ".txt",
         "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r"},
        {"orlib", InstanceFormat::Orlib, ".orlib", "100 100"},
        {"lp", InstanceFormat::Lp, ".lp",
         "\\ Uncapacitated facility location: 100 facilities, 100 clients, opening cost 3000"},
        {"mps", InstanceFormat::Mps, ".mps",
         "* Uncapacitated facility location: 100 facilities, 100 clients, opening cost 3000"},
    };
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFromName(c.name), c.format);
        EXPECT_EQ(FormatName(c.format), c.name);
        EXPECT_EQ(FileExtension(c.format), c.extension);
        const std::string text = InstanceText(c.format, matrix);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    }
}

TEST(InstanceFormat, NamesAreTakenInAnyCase) {
    const std::pair<const char*, InstanceFormat> cases[] = {
        {"LP", InstanceFormat::Lp},
        {"Native", InstanceFormat::Native},
        {"ORLIB", InstanceFormat::Orlib},
        {"mPs", InstanceFormat::Mps},
    };
    for (const auto& [name, format] : cases) {
        EXPECT_EQ(FormatFromName(name), format) << "'" << name << "'";
    }
}

// Names are neither trimmed nor matched by their start: " lp", "lp " and "LPX" fail although "lp"
// is known. "table" is a layout that is read but not written.
TEST(InstanceFormat, UnknownNamesAreRefused) {
    for (const char* name : {"", "txt", " lp", "lp ", "cplex", "LPX", "table"}) {
        EXPECT_EQ(FormatFromName(name), std::nullopt) << "'" << name << "'";
    }
}

TEST(InstanceFormat, EveryFormatOfTheTableIsListedOnceWithItsOwnName) {
    std::vector<std::string> names;
    for (InstanceFormat format : AllInstanceFormats()) {
        names.emplace_back(FormatName(format));
        EXPECT_EQ(FormatFromName(FormatName(format)), format);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"native", "orlib", "lp", "mps"}));
}

TEST(InstanceFormat, NativeIsTheInstanceFile) {
    CostMatrix matrix;
    // One matrix serves all the codes, so each generation has to overwrite what the one before it
    // left.
    for (InstanceCode code : {INT32_MIN, -1, 0, 331}) {
        GenerateCostMatrix(code, matrix);
        EXPECT_EQ(InstanceText(InstanceFormat::Native, matrix), InstanceFileText(matrix))
            << "code " << code;
    }
}

}  // namespace
}  // namespace uflgen
