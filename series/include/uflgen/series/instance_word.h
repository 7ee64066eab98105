#pragma once

// What a word of a command line names among the instances: a code, a range of codes or an
// instance file. A word in the code syntax names codes whether or not a file has that name, so a
// file named 331 is given as ./331; any other word names the file of that name. Every front end
// tells its words apart here, and nowhere else.

#include <string_view>

#include <uflgen/series/code_list.h>

namespace uflgen {

enum class WordKind { Code, Range, File };

struct InstanceWord {
    WordKind kind;
    CodeRange codes;  // of a Code or a Range; a Range holds RangeMark, even "5..5"
};

// Raises SeriesError for a word that is neither codes nor an existing file, saying both: what
// ParseCodeRange says of the word, then ", and no instance file has that name".
InstanceWord ClassifyInstanceWord(std::string_view word);

}  // namespace uflgen
