// The program: one window, run until it closes.

#include <QApplication>

#include "window/t_form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    uflgen::TForm1 form;
    form.show();
    application.exec();
    return 0;
}
