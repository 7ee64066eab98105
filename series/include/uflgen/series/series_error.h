#pragma once

// Input that the user can put right, found by the series core: a reversed range of codes, an
// output folder that is missing, a time limit that is no positive number of seconds. The
// command-line tool reports it as bad input, before it has written anything; the Python module
// raises ValueError with the same message.

#include <stdexcept>

namespace uflgen {

class SeriesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace uflgen
