// The program: one window, run until it closes.

#include <QApplication>

#include <uflgen/generation/standard_streams.h>

#include "window/font_configuration_preload.h"
#include "window/t_form1.h"

int main(int argc, char* argv[]) {
    if (!uflgen::OpenClosedStandardStreams()) {
        return 1;
    }
    uflgen::FontConfigurationPreload fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    uflgen::TForm1 form;
    form.show();
    // The event loop's result is dropped: main returns 0 however the loop ended, and 1 only when
    // the check of the streams fails.
    application.exec();
    return 0;
}
