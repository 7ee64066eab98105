#pragma once

// The error of a family part of a name that names no instance.

#include <stdexcept>
#include <string>

namespace uflgen {

// what() says what is wrong and what would be right, beginning with the bad part as written:
// "n=0 is out of range: n is a whole number from 1 to 100000000". part() is that part alone
// ("n=0", the family's word, or the whole name when its codes are missing), for a caller that
// shows it in its own way. Control characters of the text are escaped as EscapedText does.
class EFamilyError : public std::runtime_error {
public:
    EFamilyError(std::string part, const std::string& message);

    const std::string& part() const { return part_; }

private:
    std::string part_;
};

}  // namespace uflgen
