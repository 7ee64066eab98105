#include "t_form1.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <limits>

#include <uflgen/generation/cost_matrix.h>

#include "code_edit.h"
#include "description_text.h"
#include "window_look.h"

// The icon is a resource of this static library, which nothing else links into the program:
// the library registers it itself, and the macro must stand outside any namespace.
static void RegisterWindowResources() { Q_INIT_RESOURCE(window); }

namespace uflgen {

namespace {

// The window's place and outer size; everything else is placed on the panel.
constexpr QPoint WindowPlace(75, 42);
constexpr QSize WindowOuterSize(653, 508);
// Scroll bars appear when the client area is smaller than the panel's right and bottom edges.
constexpr QSize ContentSize(642, 473);
constexpr QRect PanelPlace(2, 2, 640, 471);
constexpr QSize ParameterBoxSize(73, 24);

const QString Caption = QString(47, ' ') + "Benchmarks generator";

QFont PanelFont() { return WindowFont("MS Sans Serif", 13, FontStyle::Bold); }

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The three-dimensional edges are drawn from the light and dark roles: a white highlight and a
// grey shadow, as on classic push buttons.
void SetBevelColours(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Light, White);
    palette.setColor(QPalette::Dark, Grey);
    widget->setPalette(palette);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    createFrame();
    createTitle();
    createParameterArea();
    createCodeRow();
    createDescription();
    setTabOrder(Edit6, Memo1);
    Edit6->setFocus();
}

void TForm1::createFrame() {
    setObjectName("Form1");
    setWindowTitle(Caption);
    RegisterWindowResources();
    setWindowIcon(QIcon(":/uflgen/uflgen.png"));
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, Navy);
    setFont(WindowFont("MS Sans Serif", 13, FontStyle::Regular));
    move(WindowPlace);
    resize(WindowOuterSize);

    // The scroll area fills the window through resizeEvent, not a layout: a layout would ask
    // its size hint, which measures text in the window's own font, loading a font that no
    // component shows.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* content = new QWidget;
    content->setFixedSize(ContentSize);
    content->setAutoFillBackground(true);
    SetColour(content, QPalette::Window, Navy);
    scrollArea_->setWidget(content);
    SetColour(scrollArea_->viewport(), QPalette::Window, Navy);

    Panel1 = new QFrame(content);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(PanelPlace);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    Panel1->setAutoFillBackground(true);
    SetColour(Panel1, QPalette::Window, ActiveCaption);
    SetBevelColours(Panel1);
    Panel1->setFont(PanelFont());
    SetColour(Panel1, QPalette::WindowText, Black);

    // The strip only shows the split cursor: no control touches its left side, so dragging it
    // changes nothing.
    Splitter1 = new QFrame(Panel1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setGeometry(2, 2, 3, 467);
    Splitter1->setCursor(Qt::SplitHCursor);
}

void TForm1::createTitle() {
    Label1 = addLabel("Label1", "Uncapacitated Facility Location Problem", {104, 16},
                      FixedTextFont("Arial", 23, FontStyle::BoldItalic), Red);
}

void TForm1::createParameterArea() {
    // The frame around the area, made before the labels and boxes it holds so that they lie on it.
    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(30, 64, 580, 145);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    SetBevelColours(Bevel1);

    const QFont heading = FixedTextFont("Courier New", 20, FontStyle::BoldItalic);
    Label2 = addLabel("Label2", "Dimension", {72, 72}, heading, White);
    Label3 = addLabel("Label3", "Data", {368, 72},
                      FixedTextFont("Courier", 20, FontStyle::BoldItalic), White);
    const QFont small = PanelFont();
    Label8 = addLabel("Label8", "from", {416, 104}, small, White);
    Label9 = addLabel("Label9", "to", {504, 104}, small, White);
    Label4 = addLabel("Label4", "Facilities", {48, 128}, small, Silver);
    Edit1 = addParameterBox("Edit1", FacilityCount, {136, 126});
    Label6 = addLabel("Label6", "Transportation cost", {248, 128}, small, Silver);
    Edit3 = addParameterBox("Edit3", LowestCost, {400, 126});
    Edit4 = addParameterBox("Edit4", HighestCost, {488, 126});
    Label5 = addLabel("Label5", "Clients", {48, 168}, small, Silver);
    Edit2 = addParameterBox("Edit2", ClientCount, {136, 164});
    Label7 = addLabel("Label7", "Density (%)", {296, 172}, small, Silver);
    Edit5 = addParameterBox("Edit5", DensityPercent, {400, 166});
}

void TForm1::createCodeRow() {
    Label10 = addLabel("Label10", "Code", {54, 228},
                       FixedTextFont("MS Sans Serif", 17, FontStyle::Bold), White);
    Edit6 = new CodeEdit("331", Panel1);
    Edit6->setObjectName("Edit6");
    Edit6->setGeometry(120, 228, 57, 24);
    Edit6->setMaxLength(std::numeric_limits<int>::max());

    SpeedButton1 = addSpeedButton("SpeedButton1", "Create and Save", {232, 224, 217, 33});
    SpeedButton2 = addSpeedButton("SpeedButton2", "Exit", {504, 224, 89, 33});
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::SpeedButton2Click);
}

void TForm1::createDescription() {
    QStringList lines;
    for (std::string_view line : DescriptionLines) {
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    Memo1 = new QPlainTextEdit(lines.join('\n'), Panel1);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(60, 278, 520, 177);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    SetColour(Memo1, QPalette::Base, Silver);
    SetColour(Memo1, QPalette::Text, Black);
}

QLabel* TForm1::addLabel(const char* name, const QString& text, QPoint place, const QFont& font,
                         const QColor& colour) {
    auto* label = new QLabel(text, Panel1);
    label->setObjectName(name);
    label->setFont(font);
    SetColour(label, QPalette::WindowText, colour);
    label->move(place);
    label->adjustSize();
    return label;
}

QLineEdit* TForm1::addParameterBox(const char* name, int value, QPoint place) {
    auto* box = new QLineEdit(QString::number(value), Panel1);
    box->setObjectName(name);
    box->setGeometry(QRect(place, ParameterBoxSize));
    box->setReadOnly(true);
    box->setEnabled(false);
    SetColour(box, QPalette::Base, White);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Grey);
    box->setPalette(palette);
    return box;
}

QPushButton* TForm1::addSpeedButton(const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, Panel1);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(FixedTextFont("Arial", 17, FontStyle::BoldItalic));
    SetColour(button, QPalette::ButtonText, Maroon);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scrollArea_->setGeometry(rect());
}

// The frame's size is known only once the window manager has framed the window, which moves
// the client area; the outer size is then fitted once.
void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QSize frame = frameGeometry().size() - size();
    if (!outerSizeFitted_ && !frame.isNull()) {
        outerSizeFitted_ = true;
        resize(WindowOuterSize - frame);
    }
}

// Under a window manager the window is activated when it appears, and the Code box selects its
// text as it receives the focus. Without one the window may never be activated, and typing
// would append to "331"; selecting when the window is first shown keeps the rule everywhere.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Edit6->selectAll();
    }
}

}  // namespace uflgen
