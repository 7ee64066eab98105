#pragma once

// The system's font configuration, read on a thread of its own while the application starts.
// Reading it (the configuration files and the caches of every font folder) is a large part of
// the cost of the window's first text, and it needs nothing of Qt: begun before QApplication
// connects to the display, it runs beside that, and Qt, finding it loaded, does not read it
// again.

#include <thread>

namespace uflgen {

class FontConfigurationPreload {
public:
    FontConfigurationPreload();

    // Returns once the configuration is loaded; the destructor waits as well.
    void Wait();

private:
    std::jthread reader_;
};

}  // namespace uflgen
