#pragma once

// The program's one window: the fixed parameters of the instances, the Code box, the two actions
// "Create and Save" and "Exit", and a description of the output. Every component carries its
// name as its Qt object name, so tests and tools find it by name.

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace uflgen {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

public slots:
    // "Create and Save": converts the code, generates its instance into the process-wide matrix,
    // asks for a file name and writes the instance there. A cancel writes nothing.
    void SpeedButton1Click();
    // "Exit": closes the window, which ends the program.
    void SpeedButton2Click();

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createFrame();
    void createTitle();
    void createParameterArea();
    void createCodeRow();
    void createDescription();

    QLabel* addLabel(const char* name, const QString& text, QPoint place, const QFont& font,
                     const QColor& colour);
    QLineEdit* addParameterBox(const char* name, int value, QPoint place);
    QPushButton* addSpeedButton(const char* name, const QString& text, QRect place);

    // Shows the save dialog; false when it was cancelled or failed.
    bool askFileName();
    // Writes the process-wide matrix to the file last chosen in the save dialog.
    void SaveData();

    QScrollArea* scrollArea_;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLineEdit* Edit6;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QFrame* Splitter1;
    QFrame* Bevel1;
    QPlainTextEdit* Memo1;
    QString lastChosenFile_;  // the full path last confirmed in the save dialog; empty at first
    bool outerSizeFitted_ = false;
    bool shown_ = false;
};

}  // namespace uflgen
