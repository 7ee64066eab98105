#include "families_command.h"

#include <string>

#include <uflgen/generation/family_parameters.h>

#include "standard_output.h"

namespace uflgen {

namespace {

// The width of the "key=default" column: the longest of today's, "fixed=1000..2000", and two
// spaces.
constexpr std::size_t KeyColumn = 18;

// A name is FAMILY[,KEY=VALUE...]:CODES, ...
//
// uniform: every pair available at a uniform cost (the Koerkel-Ghosh recipe)
//   n=100             facilities
//                     a whole number from 1 to 100000000
//   m=n               clients
//   ...
std::string FamiliesText() {
    const std::string indent(2 + KeyColumn, ' ');
    std::string text =
        "A name is FAMILY[,KEY=VALUE...]:CODES, as in uniform,n=250,fixed=100..200:1..5; a bare "
        "code\nor range is the standard family at its defaults. Each key is shown at its "
        "default, m=n\nwhere m is n unless given.\n";
    for (const FamilyDescription& family : DescribeFamilies()) {
        text += "\n" + family.name + ": " + family.summary + "\n";
        for (const KeyDescription& key : family.keys) {
            std::string column = key.name + "=" + key.defaultValue;
            column.append(column.size() < KeyColumn ? KeyColumn - column.size() : 2, ' ');
            text += "  " + column + key.meaning + "\n" + indent + key.values + "\n";
        }
    }
    return text;
}

}  // namespace

void AddFamiliesCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "families", "List the families of instances with their keys, values and defaults");
    command->callback([] {
        WriteStandardOutput(FamiliesText());
        FlushStandardOutput();
    });
}

}  // namespace uflgen
