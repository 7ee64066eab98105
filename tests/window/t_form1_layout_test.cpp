// The main window's components, look and keyboard focus.

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>

#include "window/t_form1.h"

using uflgen::TForm1;

// Holds the main window to fixed values: the place, font and colour of each component, then how
// focus, keys, clicks and resizing behave. init gives every test a new, active window, which the
// focus tests depend on, and cleanup deletes it. Components are looked up by object name through
// find.
class TForm1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void components_data();
    void components();
    void windowFrame();
    void description();
    void firstFocusSelectsTheCode();
    void theCodeIsSelectedWithoutActivation();
    void tabMovesBetweenCodeAndDescriptionOnly();
    void clickIntoCodeOnlyPlacesTheCaret();
    void enterAndEscapeStartNothing();
    void scrollBars_data();
    void scrollBars();

private:
    // Ends the whole run when the component is missing, so callers use the result without a null
    // check. The type counts as well as the name: Panel1 is fetched once as a QWidget and once as
    // a QFrame.
    template <typename T>
    T* find(const char* name) {
        T* widget = form_->findChild<T*>(name);
        if (!widget) {
            qFatal("no component %s", name);
        }
        return widget;
    }

    TForm1* form_ = nullptr;
};

void TForm1LayoutTest::init() {
    form_ = new TForm1;
    form_->show();
    form_->activateWindow();
    // Being shown is not enough: the focus widget gets the keyboard focus only once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TForm1LayoutTest::cleanup() {
    delete form_;
    form_ = nullptr;
}

// Each row is named after the component's object name, which components() uses to find the widget.
// A new row therefore needs the exact object name as its tag.
void TForm1LayoutTest::components_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");       // relative to the panel
    QTest::addColumn<bool>("sizedByText");  // labels take their text's size, so theirs is near
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("enabled");

    const QColor red(255, 0, 0), white(255, 255, 255), silver(192, 192, 192), black(0, 0, 0),
        maroon(128, 0, 0);
    // Only the boxes the user cannot edit pass false for enabled; the other rows rely on the
    // default.
    auto row = [](const char* name, const char* kind, QRect place, bool sizedByText,
                  const char* text, int height, bool bold, bool italic, QColor colour,
                  bool enabled = true) {
        QTest::newRow(name) << QString(kind) << place << sizedByText << QString(text) << height
                            << bold << italic << colour << enabled;
    };
    row("Label1", "QLabel", {104, 16, 438, 26}, true, "Uncapacitated Facility Location Problem", 23,
        true, true, red);
    row("Label2", "QLabel", {72, 72, 108, 23}, true, "Dimension", 20, true, true, white);
    row("Label3", "QLabel", {368, 72, 48, 23}, true, "Data", 20, true, true, white);
    row("Label8", "QLabel", {416, 104, 31, 16}, true, "from", 13, true, false, white);
    row("Label9", "QLabel", {504, 104, 14, 16}, true, "to", 13, true, false, white);
    row("Label4", "QLabel", {48, 128, 64, 16}, true, "Facilities", 13, true, false, silver);
    row("Label6", "QLabel", {248, 128, 135, 16}, true, "Transportation cost", 13, true, false,
        silver);
    row("Label5", "QLabel", {48, 168, 48, 16}, true, "Clients", 13, true, false, silver);
    row("Label7", "QLabel", {296, 172, 80, 16}, true, "Density (%)", 13, true, false, silver);
    row("Label10", "QLabel", {54, 228, 47, 20}, true, "Code", 17, true, false, white);
    row("Edit1", "QLineEdit", {136, 126, 73, 24}, false, "100", 13, true, false, black, false);
    row("Edit3", "QLineEdit", {400, 126, 73, 24}, false, "0", 13, true, false, black, false);
    row("Edit4", "QLineEdit", {488, 126, 73, 24}, false, "4", 13, true, false, black, false);
    row("Edit2", "QLineEdit", {136, 164, 73, 24}, false, "100", 13, true, false, black, false);
    row("Edit5", "QLineEdit", {400, 166, 73, 24}, false, "10", 13, true, false, black, false);
    row("Edit6", "QLineEdit", {120, 228, 57, 24}, false, "331", 13, true, false, black);
    row("SpeedButton1", "QPushButton", {232, 224, 217, 33}, false, "Create and Save", 17, true,
        true, maroon);
    row("SpeedButton2", "QPushButton", {504, 224, 89, 33}, false, "Exit", 17, true, true, maroon);
    // A null text makes components() skip the text check, which an empty string would not do. The
    // memo's text is compared in description() instead.
    row("Memo1", "QPlainTextEdit", {60, 278, 520, 177}, false, nullptr, 13, true, false, black);
    row("Bevel1", "QFrame", {30, 64, 580, 145}, false, nullptr, 13, true, false, black);
    row("Splitter1", "QFrame", {2, 2, 3, 467}, false, nullptr, 13, true, false, black);
}

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text();
    }
    return {};
}

// The palette role that colours the text depends on the kind of widget. A QPlainTextEdit is also a
// QFrame, through QAbstractScrollArea, so scroll areas are ruled out before WindowText is chosen
// for frames.
QColor TextColourOf(QWidget* widget) {
    const bool drawsText =
        qobject_cast<QLabel*>(widget) ||
        (qobject_cast<QFrame*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget));
    if (drawsText) {
        return widget->palette().color(QPalette::WindowText);
    }
    if (qobject_cast<QPushButton*>(widget)) {
        return widget->palette().color(QPalette::ButtonText);
    }
    // The Active group is named because a lookup without a group uses the widget's current one,
    // which for the disabled boxes Edit1 to Edit5 is the disabled group with its own text colour.
    return widget->palette().color(QPalette::Active, QPalette::Text);
}

void TForm1LayoutTest::components() {
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    QFETCH(bool, sizedByText);
    QFETCH(QString, text);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, colour);
    QFETCH(bool, enabled);

    QWidget* panel = find<QWidget>("Panel1");
    QWidget* widget = find<QWidget>(QTest::currentDataTag());
    // Accepts the class itself or one derived from it, so a component may be a subclass of the
    // listed kind.
    QCOMPARE(widget->metaObject()->className() == kind || widget->inherits(kind.toLatin1()), true);
    QCOMPARE(widget->parentWidget(), panel);
    QCOMPARE(widget->pos(), place.topLeft());
    // A label has to be exactly as large as its own text needs, and only near the listed size.
    // Label1 is listed 438 wide and 438 / 5 is 87, so 351 to 525 passes; Label9, at 14, may differ
    // by only 2.
    if (sizedByText) {
        // A substitute font gives a slightly different text size; the text is never clipped.
        QCOMPARE(widget->size(), widget->sizeHint());
        QVERIFY2(qAbs(widget->width() - place.width()) <= place.width() / 5,
                 qPrintable(QString("width %1").arg(widget->width())));
        QVERIFY2(qAbs(widget->height() - place.height()) <= 5,
                 qPrintable(QString("height %1").arg(widget->height())));
    } else {
        QCOMPARE(widget->size(), place.size());
    }
    // Tests for null rather than empty, since rows without a text pass a null pointer.
    if (!text.isNull()) {
        QCOMPARE(TextOf(widget), text);
    }
    QCOMPARE(widget->font().pixelSize(), pixelHeight);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().italic(), italic);
    QCOMPARE(TextColourOf(widget), colour);
    QCOMPARE(widget->isEnabled(), enabled);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // The disabled boxes are read-only as well; Edit6 is neither.
        QCOMPARE(edit->isReadOnly(), !enabled);
    }
}

void TForm1LayoutTest::windowFrame() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    // The title starts with 47 spaces, which are part of the expected text.
    QCOMPARE(form_->windowTitle(), QString(47, ' ') + "Benchmarks generator");
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(0, 0, 128));
    // frameGeometry includes whatever frame the window system adds, so place and size are those of
    // the whole window and not of its client area.
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(75, 42));
    QCOMPARE(form_->frameGeometry().size(), QSize(653, 508));
    // An icon made from a name that is not there is not null; its picture is.
    QVERIFY(!form_->windowIcon().pixmap(32).isNull());

    QWidget* panel = find<QWidget>("Panel1");
    QCOMPARE(panel->mapTo(form_, QPoint(0, 0)), QPoint(2, 2));
    QCOMPARE(panel->size(), QSize(640, 471));
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(10, 36, 106));
    QCOMPARE(panel->font().pixelSize(), 13);
    QVERIFY(panel->font().bold());
    // The same widget as above, fetched as a QFrame to reach the frame's style and widths.
    auto* panelFrame = find<QFrame>("Panel1");
    QCOMPARE(panelFrame->frameStyle(),
             QFrame::Box | QFrame::Raised);  // raised outside, lowered inside
    QCOMPARE(panelFrame->lineWidth(), 1);
    QCOMPARE(panelFrame->midLineWidth(), 0);
    QCOMPARE(find<QFrame>("Bevel1")->frameStyle(), QFrame::Panel | QFrame::Sunken);
    // A QLineEdit stops at 32767 characters unless told otherwise; this expects the code box to
    // have no such practical limit.
    QCOMPARE(find<QLineEdit>("Edit6")->maxLength(), std::numeric_limits<int>::max());

    auto* memo = find<QPlainTextEdit>("Memo1");
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(find<QWidget>("Splitter1")->cursor().shape(), Qt::SplitHCursor);
    // The buttons are for the mouse only. Without focus, default state or shortcut, no key press
    // can reach them, which is what the tests for Tab and for Enter and Escape rely on.
    for (const char* name : {"SpeedButton1", "SpeedButton2"}) {
        auto* button = find<QPushButton>(name);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
        QVERIFY(button->shortcut().isEmpty());
    }
}

void TForm1LayoutTest::description() {
    const QStringList expected = {
        "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the ",
        "     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly ",
        "     10 noninfinity elements for each row i.  In other words, each facility ",
        "     has exactly 10 available clients. The fixed costs are  equal  to 3000 ",
        "     for all facilities.",
        "",
        "    The generator allows to choose  a  convenient  drive  and  saves  the ",
        "     noninfinity elements of the matrix in the following format: ",
        "                     i   j  g[ij]  - facility, client, transportation cost. ",
        "    The resulted file has 1000 rows.",
    };
    // Compared as a list of lines, so a failure names the first line that differs. Spaces count,
    // including those at the ends of lines.
    QCOMPARE(find<QPlainTextEdit>("Memo1")->toPlainText().split('\n'), expected);
}

void TForm1LayoutTest::firstFocusSelectsTheCode() {
    auto* code = find<QLineEdit>("Edit6");
    QCOMPARE(QApplication::focusWidget(), code);
    QCOMPARE(code->selectedText(), QString("331"));
}

// Keeps the focus-in events from a widget, as on an X server without a window manager, where
// the window appears without being activated and its focus widget never gets the focus.
class FocusInBlocker : public QObject {
public:
    // Returning true stops the event before the widget sees it; every other event passes through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FocusIn; }
};

void TForm1LayoutTest::theCodeIsSelectedWithoutActivation() {
    // A window of its own, because init has already activated form_ and its code box has had the
    // focus.
    TForm1 unactivated;
    auto* code = unactivated.findChild<QLineEdit*>("Edit6");
    FocusInBlocker blocker;
    // Installed before show(), since the focus could arrive as soon as the window appears.
    code->installEventFilter(&blocker);
    unactivated.show();
    // Waits only until the window is on the screen; waiting for activation would defeat the test.
    QVERIFY(QTest::qWaitForWindowExposed(&unactivated));
    QCOMPARE(code->selectedText(), QString("331"));
}

void TForm1LayoutTest::tabMovesBetweenCodeAndDescriptionOnly() {
    auto* code = find<QLineEdit>("Edit6");
    auto* memo = find<QPlainTextEdit>("Memo1");
    // The code is selected when the window opens. Dropping that selection here, and again after
    // each return to the box, means a selection seen later was made by the Tab key.
    code->deselect();
    const QString memoText = memo->toPlainText();
    // The steps build on each other: each key goes to the widget the step before left focused. Qt
    // reports Shift+Tab as Key_Backtab with the Shift modifier.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* expected;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, memo},
                 {Qt::Key_Tab, Qt::NoModifier, code},
                 {Qt::Key_Tab, Qt::NoModifier, memo},
                 {Qt::Key_Backtab, Qt::ShiftModifier, code}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        QCOMPARE(QApplication::focusWidget(), step.expected);
        if (step.expected == code) {
            QCOMPARE(code->selectedText(), QString("331"));
            code->deselect();
        } else {
            // Unlike the code box, the description is entered without its text being selected.
            QVERIFY(!memo->textCursor().hasSelection());
        }
    }
    QCOMPARE(memo->toPlainText(), memoText);  // Tab moved the focus; it inserted nothing
    // Clicking is tried as well as Tab, since a widget may refuse one way of getting the focus and
    // take the other.
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
        auto* box = find<QLineEdit>(name);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY2(QApplication::focusWidget() != box, name);
    }
}

void TForm1LayoutTest::clickIntoCodeOnlyPlacesTheCaret() {
    auto* code = find<QLineEdit>("Edit6");
    auto* memo = find<QPlainTextEdit>("Memo1");
    // The memo takes the focus first, so that the click on the code box is what brings the focus
    // back. Mouse events of a scroll area go to its viewport, not to the widget around it.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), memo);
    // The click lands 4 pixels from the right edge, x = 53 in a box 57 wide, past the end of
    // "331". The caret therefore goes behind the third character, position 3, and nothing is
    // selected, in contrast to arriving by Tab.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 4, code->height() / 2));
    QCOMPARE(QApplication::focusWidget(), code);
    QVERIFY(!code->hasSelectedText());
    QCOMPARE(code->cursorPosition(), 3);
}

// Sends four keys to each of the two widgets that take the focus, eight presses in all, and counts
// the clicks of both buttons. The memo may take the keys as text; what matters is that neither
// button reacts and Escape does not close the window.
void TForm1LayoutTest::enterAndEscapeStartNothing() {
    QSignalSpy create(find<QPushButton>("SpeedButton1"), &QPushButton::clicked);
    QSignalSpy exit(find<QPushButton>("SpeedButton2"), &QPushButton::clicked);
    for (QWidget* target : {find<QWidget>("Edit6"), find<QWidget>("Memo1")}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
            QTest::keyClick(target, key);
        }
    }
    QCOMPARE(create.count(), 0);
    QCOMPARE(exit.count(), 0);
    QVERIFY(form_->isVisible());
}

void TForm1LayoutTest::scrollBars_data() {
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("initial size") << QSize(653, 508) << false << false;
    // The panel starts at (2, 2) and is 640 by 471, so it ends at 642 and 473. This is the
    // smallest size that needs no bar.
    QTest::newRow("exactly the panel") << QSize(642, 473) << false << false;
    QTest::newRow("larger") << QSize(900, 700) << false << false;
    // Only the width falls short of 642. The height of 600 leaves 127 pixels to spare over 473, so
    // the horizontal bar does not take enough room to call for a vertical one.
    QTest::newRow("narrower") << QSize(500, 600) << true << false;
    // The reverse case: 700 leaves 58 pixels beyond the panel's 642, enough for the vertical bar
    // to fit without hiding part of the panel's width.
    QTest::newRow("lower") << QSize(700, 400) << false << true;
    QTest::newRow("smaller both ways") << QSize(300, 200) << true << true;
}

void TForm1LayoutTest::scrollBars() {
    QFETCH(QSize, clientSize);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QWidget* panel = find<QWidget>("Panel1");
    // Noted before the resize, to show afterwards that the panel did not move, be centred or
    // stretch.
    const QPoint panelPlace = panel->pos();
    form_->resize(clientSize);
    auto* area = form_->findChild<QScrollArea*>();
    // The scroll area has to fill the whole client area, and its new size may come only after
    // pending events have run, so the comparison is repeated until it holds or times out.
    QTRY_COMPARE(area->size(), clientSize);
    // The scroll area shows or hides its bars from a queued call.
    QTest::qWait(20);
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(panel->pos(), panelPlace);  // nothing moves or stretches
    QCOMPARE(panel->size(), QSize(640, 471));
}

QTEST_MAIN(TForm1LayoutTest)
#include "t_form1_layout_test.moc"
