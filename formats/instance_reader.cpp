#include <uflgen/formats/instance_reader.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include <uflgen/formats/instance_format.h>

#include "instance_layouts.h"

namespace uflgen {
namespace {

// A word is quoted in a message up to this length, so that a binary file gives a short line.
constexpr std::size_t MostQuoted = 40;

bool LooksLikeOrlib(const std::vector<Token>& tokens) {
    return tokens.size() >= 2 && tokens[0].line == 1 && tokens[1].line == 1 &&
           (tokens.size() == 2 || tokens[2].line > 1) && ParseCount(tokens[0].text) &&
           ParseCount(tokens[1].text);
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text.substr(0, MostQuoted)) +
           (text.size() > MostQuoted ? "...'" : "'");
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    auto fail = [&] {
        throw std::system_error(errno, std::generic_category(),
                                "cannot read '" + path.string() + "'");
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        fail();
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        fail();
    }
    return text;
}

// Both layouts end every line, the last one included, with a line end: a file without one was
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
    return FormatName(format == InputFormat::Native ? InstanceFormat::Native
                                                    : InstanceFormat::Orlib);
}

std::optional<InputFormat> InputFormatFromName(std::string_view name) {
    for (InputFormat format : AllInputFormats) {
        if (InputFormatName(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

InstanceReadError::InstanceReadError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what) {}

void ThrowExpected(const ReaderInput& input, const Token& token, const std::string& what) {
    throw InstanceReadError(input.file, token.line,
                            "expected " + what + ", found " + Quoted(token.text));
}

Decimal CostOf(const ReaderInput& input, const Token& token, const std::string& what) {
    std::string problem;
    if (std::optional<Decimal> decimal = ParseDecimal(token.text, &problem)) {
        return *decimal;
    }
    const std::string kind = problem == "negative"   ? ", which may not be negative"
                             : problem == "too long" ? " of at most 18 digits"
                                                     : " (a decimal such as 7500. or 6739.725)";
    ThrowExpected(input, token, what + kind);
}

Instance ReadInstanceText(std::string_view text, const std::string& file,
                          const ReadOptions& options) {
    CheckWhole(text, file);
    const ReaderInput input{text, SplitTokens(text), file};
    const InputFormat format = options.format.value_or(
        LooksLikeOrlib(input.tokens) ? InputFormat::Orlib : InputFormat::Native);
    if (format == InputFormat::Orlib) {
        if (options.fixedCost) {
            throw std::invalid_argument("a fixed cost is given for native files only; '" + file +
                                        "' is read as an orlib file, which holds its own");
        }
        return ReadOrlibLayout(input);
    }
    const std::string fixedText = options.fixedCost.value_or(std::to_string(FixedOpeningCost));
    const std::optional<Decimal> fixedCost = ParseDecimal(fixedText);
    if (!fixedCost) {
        throw std::invalid_argument("the fixed cost " + Quoted(fixedText) +
                                    " is no decimal of 0 or more");
    }
    return ReadNativeLayout(input, *fixedCost);
}

Instance ReadInstanceFile(const std::filesystem::path& path, const ReadOptions& options) {
    return ReadInstanceText(ReadWholeFile(path), path.string(), options);
}

}  // namespace uflgen
