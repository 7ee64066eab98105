/*
 * Turns the text of an instance file into an Instance by choosing one of three layouts and handing
 * the whole text to that layout's reader. ReadInstanceText first checks that the text is complete,
 * then looks at the first few words, refuses solver model files, and settles on the caller's
 * format or else the one those words suggest. The parsing and reporting helpers that the layouts
 * share are defined here too. Problems found in the text raise InstanceReadError; unusable options
 * or format names raise std::invalid_argument.
 */
#include <uflgen/formats/instance_reader.h>

#include <system_error>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/escaped_text.h>

#include "format_names.h"
#include "instance_layouts.h"
#include "regular_file.h"

namespace uflgen {
namespace {

// A word is quoted in a message up to this length, so that a binary file gives a short line.
constexpr std::size_t MostQuoted = 40;

// Continues a sentence in two messages, after "is " and after "file, ", so a new wording has to
// fit both.
constexpr std::string_view WrittenOnly = "a format uflgen writes for solvers but does not read";

// Indexed by the value of InputFormat, so the order here must be that of its enumerators.
constexpr std::array<std::string_view, AllInputFormats.size()> InputFormatNames = {
    "native", "orlib", "table"};

// The words of the first line, as many as tell the layouts apart.
std::vector<Word> FirstLineWords(std::string_view text) {
    TextScanner scanner(text);
    std::vector<Word> words;
    Word word;
    // The third word matters only by being there, since an orlib first line has exactly two. A
    // blank first line gives no words, as the first word found is then on a later line.
    while (words.size() < 3 && scanner.next(word) && word.line == 1) {
        words.push_back(word);
    }
    return words;
}

InputFormat LayoutOf(const std::vector<Word>& first) {
    if (!first.empty() && first[0].text.starts_with("FILE:")) {
        return InputFormat::Table;
    }
    // "100 50" is read as orlib, while "100 50 3" has a third word and falls through to native.
    if (first.size() == 2 && ParseCount(first[0].text) && ParseCount(first[1].text)) {
        return InputFormat::Orlib;
    }
    return InputFormat::Native;
}

// "lp" or "mps" for a file that starts as uflgen's model files (and those of most other
// programs) do, which no instance file does.
std::optional<std::string_view> ModelFormatOf(const std::vector<Word>& first) {
    if (first.empty()) {
        return std::nullopt;
    }
    const std::string_view word = first[0].text;
    // A backslash starts a comment in an LP file, and WriteLp opens its text with one.
    if (word.starts_with('\\')) {
        return "lp";
    }
    for (std::string_view objective :
         {"minimize", "minimise", "maximize", "maximise", "minimum", "maximum", "min", "max"}) {
        if (SameFormatName(word, objective)) {
            return "lp";
        }
    }
    // An asterisk starts a comment in MPS, and NAME and ROWS are section headers there.
    if (word.starts_with('*') || SameFormatName(word, "NAME") || SameFormatName(word, "ROWS")) {
        return "mps";
    }
    return std::nullopt;
}

// Names exactly three formats; one added to the table has to be added here as well.
std::string ReadNames() {
    return std::string(InputFormatNames[0]) + ", " + std::string(InputFormatNames[1]) + " or " +
           std::string(InputFormatNames[2]);
}

// Every layout ends every line, the last one included, with a line end: a file without one was
// cut short, perhaps in the middle of a number, and an empty file is no instance at all. Either
// would otherwise be read as a different instance.
void CheckWhole(std::string_view text, const std::string& file) {
    if (text.empty()) {
        throw InstanceReadError(file, 0, "the file is empty");
    }
    if (text.back() != '\n') {
        throw InstanceReadError(file, EndLine(text),
                                "the last line has no line end: the file looks cut short");
    }
}

}  // namespace

std::string_view InputFormatName(InputFormat format) {
    return InputFormatNames[static_cast<std::size_t>(format)];
}

std::optional<InputFormat> InputFormatFromName(std::string_view name) {
    for (InputFormat format : AllInputFormats) {
        if (SameFormatName(name, InputFormatName(format))) {
            return format;
        }
    }
    return std::nullopt;
}

InputFormat ParseInputFormat(std::string_view name) {
    if (const std::optional<InputFormat> format = InputFormatFromName(name)) {
        return *format;
    }
    // The names that are read were tried first, so of the written formats only lp and mps get this
    // far.
    const std::optional<InstanceFormat> written = FormatFromName(name);
    if (written) {
        throw std::invalid_argument(std::string(FormatName(*written)) + " is " +
                                    std::string(WrittenOnly) + "; the formats read are " +
                                    ReadNames());
    }
    throw std::invalid_argument(Quoted(name) + " is no format read; the formats read are " +
                                ReadNames());
}

InstanceReadError::InstanceReadError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what) {}

std::string Quoted(std::string_view text) {
    // The text is cut before it is escaped, so the limit counts its own bytes and the quoted form
    // can come out longer.
    return "'" + EscapedText(text.substr(0, MostQuoted)) +
           (text.size() > MostQuoted ? "...'" : "'");
}

void ThrowExpected(const ReaderInput& input, const Word& word, const std::string& what) {
    throw InstanceReadError(input.file, word.line,
                            "expected " + what + ", found " + Quoted(word.text));
}

void ThrowEnded(const ReaderInput& input, const std::string& what) {
    throw InstanceReadError(input.file, EndLine(input.text),
                            "expected " + what + ", found the end of the file");
}

// The value is written only when Decimal is returned; for Other the word is left for the caller to
// report.
Scanned NextWord(TextScanner& scanner, Word& word, Decimal& value) {
    if (!scanner.next(word)) {
        return Scanned::End;
    }
    const std::optional<Decimal> decimal = ParseDecimal(word.text);
    if (!decimal) {
        return Scanned::Other;
    }
    value = *decimal;
    return Scanned::Decimal;
}

Decimal CostOf(const ReaderInput& input, const Word& word, const std::string& what) {
    std::string problem;
    if (std::optional<Decimal> decimal = ParseDecimal(word.text, &problem)) {
        return *decimal;
    }
    // These must match the words ParseDecimal puts into problem; any other falls to the general
    // hint. A word refused as negative gives "expected <what>, which may not be negative, found
    // '-5'".
    const std::string kind = problem == "negative"   ? ", which may not be negative"
                             : problem == "too long" ? " of at most 18 digits"
                                                     : " (a decimal such as 7500. or 6739.725)";
    ThrowExpected(input, word, what + kind);
}

Instance ReadInstanceText(std::string_view text, const std::string& file,
                          const ReadOptions& options) {
    CheckWhole(text, file);
    // Holds a view and a reference, not copies, so the text and the file name must outlive the
    // layout's reading.
    const ReaderInput input{text, file};
    const std::vector<Word> first = FirstLineWords(text);
    // Comes before the format is settled, so a model file is refused even when the caller names a
    // format.
    if (const std::optional<std::string_view> model = ModelFormatOf(first)) {
        throw InstanceReadError(file, 1,
                                "this looks like an " + std::string(*model) + " file, " +
                                    std::string(WrittenOnly) +
                                    "; give an instance file in the layout " + ReadNames());
    }
    // A format given in the options wins over the guess from the first line.
    const InputFormat format = options.format.value_or(LayoutOf(first));
    if (format != InputFormat::Native) {
        if (options.fixedCost) {
            throw std::invalid_argument("a fixed cost is given for native files only; '" + file +
                                        "' is read as " +
                                        (format == InputFormat::Orlib ? "an orlib" : "a table") +
                                        " file, which holds its own");
        }
        return format == InputFormat::Orlib ? ReadOrlibLayout(input) : ReadTableLayout(input);
    }
    // Stays empty when the options give no fixed cost; one that does not parse is refused before
    // any of the file's numbers are read.
    std::optional<Decimal> fixedCost;
    if (options.fixedCost) {
        fixedCost = ParseDecimal(*options.fixedCost);
        if (!fixedCost) {
            throw std::invalid_argument("the fixed cost " + Quoted(*options.fixedCost) +
                                        " is no decimal of 0 or more");
        }
    }
    return ReadNativeLayout(input, fixedCost, options.warn);
}

Instance ReadInstanceFile(const std::filesystem::path& path, const ReadOptions& options) {
    // The path's string is a temporary that lasts until ReadInstanceText returns, as the reference
    // kept in ReaderInput needs.
    return ReadInstanceText(ReadRegularFile(path), path.string(), options);
}

}  // namespace uflgen
