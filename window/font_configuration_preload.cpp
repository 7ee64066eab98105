#include "font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

namespace uflgen {

// Fontconfig loads its configuration once per process and may be called from any thread.
FontConfigurationPreload::FontConfigurationPreload() : reader_([] { FcInit(); }) {}

void FontConfigurationPreload::Wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace uflgen
