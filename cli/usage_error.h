#pragma once

// Input the user can put right (a bad code, a reversed range, a missing output folder): the
// program reports it and exits with code 2, before it has written anything.

#include <stdexcept>

namespace uflgen {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace uflgen
