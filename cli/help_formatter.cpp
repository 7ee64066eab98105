#include "help_formatter.h"

#include <sstream>

namespace uflgen {

namespace {

constexpr std::size_t Indent = 2;  // before each option, as CLI11 indents it
constexpr std::size_t Gap = 2;     // the fewest spaces between an option and its description

}  // namespace

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
    const std::string names = make_option_name(option, isPositional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    std::stringstream out;
    if (!description.empty() && Indent + names.size() + Gap > get_column_width()) {
        out << std::string(Indent, ' ') << names << '\n';
        CLI::detail::format_help(out, "", description, get_column_width());
    } else {
        CLI::detail::format_help(out, names, description, get_column_width());
    }
    return out.str();
}

}  // namespace uflgen
