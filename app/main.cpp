// The program: one window, run until it closes.

#include <QApplication>

#include <uflgen/generation/standard_streams.h>

#include "window/t_form1.h"

int main(int argc, char* argv[]) {
    if (!uflgen::OpenClosedStandardStreams()) {
        return 1;
    }
    QApplication application(argc, argv);
    uflgen::TForm1 form;
    form.show();
    application.exec();
    return 0;
}
