/*
 * Stores the offending part of the text beside the exception's message.
 */
#include <uflgen/generation/family_error.h>

#include <utility>

namespace uflgen {

EFamilyError::EFamilyError(std::string part, const std::string& message)
    : std::runtime_error(message), part_(std::move(part)) {}

}  // namespace uflgen
