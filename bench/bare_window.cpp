// The barest Qt window, the measure of the program's start in window_start.py: an empty
// QWidget with the program's caption, shown at once.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString(47, ' ') + "Benchmarks generator");
    window.show();
    return application.exec();
}
