#include <uflgen/formats/instance_format.h>

#include <gtest/gtest.h>

#include <uflgen/generation/instance_file.h>

namespace uflgen {
namespace {

TEST(InstanceFormat, NamesAndExtensions) {
    struct Case {
        std::string name;
        InstanceFormat format;
        std::string extension;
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

TEST(InstanceFormat, UnknownNamesAreRefused) {
    for (const char* name : {"", "LP", "Native", "txt", " lp", "lp ", "cplex"}) {
        EXPECT_EQ(FormatFromName(name), std::nullopt) << "'" << name << "'";
    }
}

TEST(InstanceFormat, NativeIsTheInstanceFile) {
    CostMatrix matrix;
    for (InstanceCode code : {INT32_MIN, -1, 0, 331}) {
        GenerateCostMatrix(code, matrix);
        EXPECT_EQ(InstanceText(InstanceFormat::Native, matrix), InstanceFileText(matrix))
            << "code " << code;
    }
}

}  // namespace
}  // namespace uflgen
