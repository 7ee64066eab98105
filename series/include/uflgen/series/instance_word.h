#pragma once

// What a word of a command line names among the instances: a code, a range of codes or an
// instance file. A word shaped like a name (family_name.h) names codes of its family, whether its
// family exists or not; a word in the code syntax names codes of the standard family at its
// defaults, whether or not a file has that name, so that files named 331 and uniform:1 are given
// as ./331 and ./uniform:1; any other word names the file of that name. Every front end tells its
// words apart here, and nowhere else.

#include <string_view>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/series/code_list.h>

namespace uflgen {

enum class WordKind { Code, Range, File };

struct InstanceWord {
    WordKind kind;
    CodeRange codes;  // of a Code or a Range; a Range holds RangeMark, even "5..5"
    FamilyParameters family = DefaultFamilyParameters(Family::Standard);  // of its codes
};

// Raises what ParseSeriesItem raises for a name that names no instances, and SeriesError for any
// other word that is neither codes nor an existing file, saying both: what ParseCodeRange says of
// the word, then ", and no instance file has that name". A word that holds a slash and is no name
// is a file whether or not it exists, so that reading it says why it cannot be read.
InstanceWord ClassifyInstanceWord(std::string_view word);

}  // namespace uflgen
