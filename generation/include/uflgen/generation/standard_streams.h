#pragma once

// The standard descriptors of a program. A program started with descriptor 0, 1 or 2 closed
// would hand that number to the next file it opens, and then its messages would land in that
// file; each program therefore opens the closed ones on /dev/null before it opens anything else.

namespace uflgen {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Returns false when one of
// them cannot be opened, in which case the program must not go on.
bool OpenClosedStandardStreams();

}  // namespace uflgen
