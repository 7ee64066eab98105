// The window program started with standard descriptors closed: it opens them on /dev/null
// before anything else, so that no file or socket of Qt's takes their numbers.

#include <unistd.h>

#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

Q_DECLARE_METATYPE(std::vector<int>)

class ProgramStartTest : public QObject {
    Q_OBJECT

private slots:
    void closedDescriptorsAreDevNull_data();
    void closedDescriptorsAreDevNull();
};

namespace {

// What the link of the process refers to; empty while there is none (a closed descriptor).
std::string Target(pid_t process, const std::string& link) {
    std::error_code none;
    return std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/" + link, none)
        .string();
}

std::string Descriptor(pid_t process, int descriptor) {
    return Target(process, "fd/" + std::to_string(descriptor));
}

// The program runs (the child of the test has been replaced by it) and each closed descriptor
// refers to /dev/null. Before that the loader may hold a library at a free number for a moment;
// without the opening on /dev/null the numbers go to Qt's files and the wait fails.
bool ClosedOnesAreDevNull(pid_t process, const std::vector<int>& closed) {
    if (Target(process, "exe") != std::filesystem::canonical(UFLGEN_APP).string()) {
        return false;
    }
    for (int descriptor : closed) {
        if (Descriptor(process, descriptor) != "/dev/null") {
            return false;
        }
    }
    return true;
}

}  // namespace

void ProgramStartTest::closedDescriptorsAreDevNull_data() {
    QTest::addColumn<std::vector<int>>("closed");
    QTest::newRow("all three") << std::vector<int>{0, 1, 2};
    QTest::newRow("output and error") << std::vector<int>{1, 2};
    QTest::newRow("input") << std::vector<int>{0};
}

void ProgramStartTest::closedDescriptorsAreDevNull() {
    QFETCH(std::vector<int>, closed);
    uflgen::RunningProgram window(UFLGEN_APP, {}, {.closedDescriptors = closed});
    for (int wait = 0; !ClosedOnesAreDevNull(window.pid(), closed); ++wait) {
        QVERIFY2(wait < 20000, "the closed standard descriptors were not opened on /dev/null");
        QTest::qSleep(1);
    }
}

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "program_start_test.moc"
