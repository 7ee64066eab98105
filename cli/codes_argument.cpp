/*
 * Registers a positional option that also lets unknown words through, then sorts those words after
 * parsing into codes and errors. AddTo must come before CheckedTexts, which reads the command
 * through the stored pointer.
 */
#include "codes_argument.h"

#include <cctype>
#include <utility>

namespace uflgen {

namespace {

bool CanBeAnOption(const std::string& word) {
    // "-x" and "--x1" can be options; "--5", "-$10" and a word of dashes alone cannot.
    const std::size_t afterDashes = word.find_first_not_of('-');
    return afterDashes != std::string::npos &&
           std::isalpha(static_cast<unsigned char>(word[afterDashes]));
}

// The parser's own error; it lists its words in reverse.
CLI::ExtrasError Unexpected(const std::vector<std::string>& words) {
    return CLI::ExtrasError(std::vector<std::string>(words.rbegin(), words.rend()));
}

}  // namespace

CodesArgument::CodesArgument(std::string name, std::string help)
    : name_(std::move(name)), help_(std::move(help)) {}

void CodesArgument::AddTo(CLI::App& command) {
    command_ = &command;
    command.add_option(name_, positional_, help_);
    command.allow_extras();
}

std::vector<std::string> CodesArgument::CheckedTexts() const {
    // Words taken back go after the positional ones, so the typed order is not kept between the
    // two groups.
    std::vector<std::string> texts = positional_;
    std::vector<std::string> unexpected;
    for (const std::string& word : command_->remaining()) {
        (CanBeAnOption(word) ? unexpected : texts).push_back(word);
    }
    if (!unexpected.empty()) {
        throw Unexpected(unexpected);
    }
    if (texts.empty()) {
        throw CLI::RequiredError(name_);
    }
    return texts;
}

}  // namespace uflgen
