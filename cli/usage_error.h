#pragma once

// Input the user can put right that the command line itself finds (an unknown command, a file of
// instances that holds none): the program reports it and exits with code 2, before it has written
// anything, as it does for the series core's SeriesError.

#include <stdexcept>

namespace uflgen {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace uflgen
