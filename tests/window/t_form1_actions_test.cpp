// "Create and Save" and "Exit" driven through the real save dialog and error box.

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>

#include "window/t_form1.h"

namespace {

// One click on "Create and Save": the code typed first, then what the user answers in the save
// dialog: a name (relative to the test folder unless absolute), Cancel, or KeepInitial to
// confirm the name the dialog offers.
struct Step {
    QString code;
    QString answer;
};
const QString Cancel = "<cancel>";
const QString KeepInitial = "<initial>";
const QString TypeThenCancel = "<type, then cancel>";
// A step with this answer queues nothing, because no dialog would take the entry and the next
// dialog would get it instead.
const QString NoDialog = "<no dialog>";

// What the modal handler saw of the dialogs and boxes it answered.
struct Seen {
    // One entry per dialog, in the order they opened, so comparing the list also checks how many
    // dialogs there were.
    QStringList initialNames;
    QStringList boxes;
    // Problems are collected here and compared after the clicks. A failing QCOMPARE in the handler
    // would return from it before the dialog was answered.
    QStringList faults;
};

// Each file left in the folder, with the code whose instance it must hold.
using Files = QMap<QString, QString>;

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TForm1ActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createAndSave_data();
    void createAndSave();
    void exitRightAfterAnErrorEndsTheProgram();

private:
    void click(const char* button);
    void answerModal();
    void answerDialog(QFileDialog* dialog);
    void answerBox(QMessageBox* box);
    QString inFolder(const QString& name) const;

    uflgen::TForm1* form_ = nullptr;
    // One folder serves all rows; cleanup empties it between them.
    QTemporaryDir folder_;
    // Fires from the event loop of an open dialog, while the click that opened it has not returned
    // yet.
    QTimer modalWatch_;
    // Answers still to be given: createAndSave appends them and answerDialog takes them from the
    // front.
    QStringList answers_;
    Seen seen_;
};

void TForm1ActionsTest::init() {
    QVERIFY(folder_.isValid());
    form_ = new uflgen::TForm1;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    seen_ = {};
    modalWatch_.setInterval(10);
    // A single shot cannot fire again while answerModal is still busy with a dialog; answerModal
    // starts it anew when it is done.
    modalWatch_.setSingleShot(true);
    // This runs before each row on the same timer. Without the unique connection, every further
    // row would add one more call of answerModal per timeout.
    connect(&modalWatch_, &QTimer::timeout, this, &TForm1ActionsTest::answerModal,
            Qt::UniqueConnection);
}

void TForm1ActionsTest::cleanup() {
    delete form_;
    form_ = nullptr;
    // createAndSave compares the whole listing of the folder, so a file left by one row would fail
    // the next. The folder is made again because folder_ keeps its path for the later rows.
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
}

QString TForm1ActionsTest::inFolder(const QString& name) const {
    return QDir::isAbsolutePath(name) ? name : folder_.filePath(name);
}

// The watch has to start before the click: a modal dialog runs its own event loop inside the
// click, and mouseClick returns only once the dialog is closed. Stopping it afterwards keeps the
// handler from looking for dialogs outside a click.
void TForm1ActionsTest::click(const char* button) {
    modalWatch_.start();
    QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
    modalWatch_.stop();
}

void TForm1ActionsTest::answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        answerDialog(dialog);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answerBox(box);
    }
    // Started again even after an answer, since one click can bring a save dialog and then an
    // error box, as in the row with the missing folder. With nothing modal open yet, this simply
    // looks again 10 ms later.
    modalWatch_.start();
}

void TForm1ActionsTest::answerDialog(QFileDialog* dialog) {
    if (dialog->nameFilters() != QStringList{"Text file (*.txt)"} ||
        dialog->acceptMode() != QFileDialog::AcceptSave || !dialog->defaultSuffix().isEmpty() ||
        !dialog->testOption(QFileDialog::DontConfirmOverwrite)) {
        seen_.faults << "dialog set up wrongly";
    }
    // The name box inside Qt's own file dialog. If it cannot be found, the dialog is cancelled
    // below, because an open dialog would keep the click from returning.
    auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
    seen_.initialNames << (nameBox ? nameBox->text() : QString());
    // A dialog nobody expected is cancelled instead of hanging the test; its extra entry in
    // initialNames then fails the comparison.
    const QString answer = answers_.isEmpty() ? Cancel : answers_.takeFirst();
    if (answer == TypeThenCancel && nameBox) {
        QTest::keyClicks(nameBox, "typed.txt");
    }
    if (answer == Cancel || answer == TypeThenCancel || !nameBox) {
        dialog->reject();
        return;
    }
    if (answer != KeepInitial) {
        // The dialog takes a file selected in its list before the typed name; a user's typing
        // drops the selection of the offered file, setting the text does not.
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            view->clearSelection();
        }
        nameBox->setText(inFolder(answer));
    }
    // Accepted at once, so that the dialog's background listing of the folder cannot select
    // the offered file again in between.
    static_cast<QDialog*>(dialog)->accept();
    // A dialog that does not take the name stays open after accept(). It is cancelled so that the
    // click can return, and the fault fails the row.
    if (dialog->isVisible()) {
        seen_.faults << "the dialog refused " + answer;
        dialog->reject();
    }
}

void TForm1ActionsTest::answerBox(QMessageBox* box) {
    seen_.boxes << box->text();
    if (box->windowTitle() != "t_form1_actions_test" || box->icon() != QMessageBox::Critical ||
        box->standardButtons() != QMessageBox::Ok ||
        box->windowModality() != Qt::ApplicationModal) {
        seen_.faults << "error box set up wrongly: " + box->windowTitle();
    }
    // Closing the box lets the click that raised the error return.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

void TForm1ActionsTest::createAndSave_data() {
    QTest::addColumn<QStringList>("existing");  // files there before, with other content
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("offered");  // the name each dialog offers at first
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<Files>("files");
    // The code whose instance the process-wide matrix holds at the end; empty: untouched.
    QTest::addColumn<QString>("matrixCode");

    QTest::newRow("code 331 saved")
        << QStringList{} << QList<Step>{{"331", "a.txt"}} << QStringList{""} << QStringList{}
        << Files{{"a.txt", "331"}} << "331";
    QTest::newRow("same code twice under two names, another between")
        << QStringList{} << QList<Step>{{"331", "a.txt"}, {"7", "b.txt"}, {"331", "c.txt"}}
        << QStringList{"", "a.txt", "b.txt"} << QStringList{}
        << Files{{"a.txt", "331"}, {"b.txt", "7"}, {"c.txt", "331"}} << "331";
    // Only the file depends on the answer: the matrix is expected to hold the instance of code -1
    // although the dialog was cancelled.
    QTest::newRow("cancel writes nothing and shows nothing")
        << QStringList{} << QList<Step>{{"-1", Cancel}} << QStringList{""} << QStringList{}
        << Files{} << "-1";
    QTest::newRow("code with a trailing space")
        << QStringList{} << QList<Step>{{"331 ", NoDialog}} << QStringList{}
        << QStringList{"'331 ' is not a valid integer value."} << Files{} << "";
    // $14B is 1*256 + 4*16 + 11 = 331.
    QTest::newRow("hexadecimal code names the same instance")
        << QStringList{} << QList<Step>{{"$14B", "a.txt"}} << QStringList{""} << QStringList{}
        << Files{{"a.txt", "331"}} << "331";
    QTest::newRow("existing file replaced without a question")
        << QStringList{"a.txt"} << QList<Step>{{"331", "a.txt"}} << QStringList{""} << QStringList{}
        << Files{{"a.txt", "331"}} << "331";
    QTest::newRow("name without extension kept as typed")
        << QStringList{} << QList<Step>{{"331", "plain"}} << QStringList{""} << QStringList{}
        << Files{{"plain", "331"}} << "331";
    // The name that failed is still the one offered by the next dialog.
    QTest::newRow("missing folder, then a good save")
        << QStringList{} << QList<Step>{{"331", "missing/a.txt"}, {"8", "b.txt"}}
        << QStringList{"", "missing/a.txt"} << QStringList{"Invalid filename."}
        << Files{{"b.txt", "8"}} << "8";
    // The path is absolute, so inFolder leaves it as it is. Linux answers each write to /dev/full
    // with ENOSPC, which is error 28. The matrix keeps the new instance even though the save
    // failed.
    QTest::newRow("full disk") << QStringList{} << QList<Step>{{"331", "/dev/full"}}
                               << QStringList{""} << QStringList{"I/O error 28."} << Files{}
                               << "331";
    // Code 5 is saved as a.txt and code 6 is cancelled, then code 7 goes to the offered a.txt, so
    // one file is left and it holds instance 7.
    QTest::newRow("a cancel keeps the last name offered")
        << QStringList{} << QList<Step>{{"5", "a.txt"}, {"6", Cancel}, {"7", KeepInitial}}
        << QStringList{"", "a.txt", "a.txt"} << QStringList{} << Files{{"a.txt", "7"}} << "7";
    QTest::newRow("a name typed into a cancelled dialog is not offered")
        << QStringList{} << QList<Step>{{"5", TypeThenCancel}, {"6", Cancel}} << QStringList{"", ""}
        << QStringList{} << Files{} << "6";
}

// The start of the file of code 331: the header and facility 1's first picks in storage order.
const QByteArray Header331 =
    "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n"
    "    1    4   1\r\n    1    8   0\r\n    1   26   4\r\n    1   38   4\r\n";

// The expected text comes from the library itself, so it shows only that the form agrees with the
// library; the fixed size, start and end for code 331 below pin the content.
std::string InstanceOf(const QString& code) {
    uflgen::CostMatrix matrix;
    uflgen::GenerateCostMatrix(uflgen::ParseInstanceCode(code.toStdString()), matrix);
    return uflgen::InstanceFileText(matrix);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TForm1ActionsTest::createAndSave() {
    QFETCH(QStringList, existing);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, boxes);
    QFETCH(Files, files);
    QFETCH(QString, matrixCode);

    for (const QString& name : existing) {
        QFile file(inFolder(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Longer than the 16064 bytes of an instance file, so old content left behind the new
        // would show.
        file.write(QByteArray(40000, 'x'));
    }
    uflgen::CostMatrix untouched;
    // A fill that marks the matrix as not written to. It also replaces whatever an earlier row
    // left in the process-wide matrix.
    std::fill(untouched.cells().begin(), untouched.cells().end(), 7);
    uflgen::GlobalCostMatrix = untouched;

    auto* code = form_->findChild<QLineEdit*>("Edit6");
    for (const Step& step : steps) {
        code->setText(step.code);
        if (step.answer != NoDialog) {
            answers_ << step.answer;
        }
        click("SpeedButton1");
    }

    // Compared first, so that a dialog set up wrongly is reported before the differences it
    // causes.
    QCOMPARE(seen_.faults, QStringList{});
    QCOMPARE(seen_.initialNames, offered);
    QCOMPARE(seen_.boxes, boxes);
    // Folders are listed too, so a "missing" folder created by the save would be noticed. The
    // listing is sorted by name, as are the keys of the map it is compared with.
    QStringList left =
        QDir(folder_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList(files.keys()));
    for (auto [name, instance] : files.asKeyValueRange()) {
        const QByteArray bytes = ReadAll(inFolder(name));
        QCOMPARE(bytes.toStdString(), InstanceOf(instance));
        if (instance == "331") {
            // The header line takes 62 bytes with its line end, the 1000 rows take 16 bytes each,
            // and the empty last line takes 2: 62 + 16000 + 2 = 16064.
            QCOMPARE(bytes.size(), 16064);
            QVERIFY(bytes.startsWith(Header331));
            QVERIFY(bytes.endsWith("  100   90   0\r\n\r\n"));
        }
    }
    if (matrixCode.isEmpty()) {
        QVERIFY(uflgen::GlobalCostMatrix == untouched);
    } else {
        uflgen::CostMatrix expected;
        uflgen::GenerateCostMatrix(uflgen::ParseInstanceCode(matrixCode.toStdString()), expected);
        QVERIFY(uflgen::GlobalCostMatrix == expected);
    }
    // Neither an error nor a cancel may close the window.
    QVERIFY(form_->isVisible());
}

void TForm1ActionsTest::exitRightAfterAnErrorEndsTheProgram() {
    form_->findChild<QLineEdit*>("Edit6")->setText("x");
    click("SpeedButton1");
    QCOMPARE(seen_.boxes, QStringList{"'x' is not a valid integer value."});

    // The program's own event loop must end when Exit closes the window.
    QTimer::singleShot(0, this, [this] { click("SpeedButton2"); });
    // If closing the window does not end the loop, this ends it after 10 seconds with code 1, so
    // the comparison below fails instead of the test hanging.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
}

QTEST_MAIN(TForm1ActionsTest)
#include "t_form1_actions_test.moc"
