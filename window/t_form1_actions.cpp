// What the window's two buttons do.

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>

#include "error_display.h"
#include "t_form1.h"

namespace uflgen {

void TForm1::SpeedButton1Click() {
    RunGuarded(this, [this] {
        const QByteArray text = Edit6->text().toUtf8();
        const InstanceCode code = ParseInstanceCode({text.constData(), std::size_t(text.size())});
        GenerateCostMatrix(code, GlobalCostMatrix);
        if (askFileName()) {
            SaveData();
        }
    });
}

// A new dialog for every showing, so that a name typed into a cancelled one is never offered
// again: only a confirmed name is remembered.
bool TForm1::askFileName() {
    QFileDialog SaveDialog1(this);
    SaveDialog1.setObjectName("SaveDialog1");
    SaveDialog1.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1.setFileMode(QFileDialog::AnyFile);
    SaveDialog1.setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1.setNameFilter("Text file (*.txt)");
    if (!lastChosenFile_.isEmpty()) {
        SaveDialog1.selectFile(lastChosenFile_);
    }
    if (SaveDialog1.exec() != QDialog::Accepted || SaveDialog1.selectedFiles().isEmpty()) {
        return false;
    }
    lastChosenFile_ = SaveDialog1.selectedFiles().constFirst();
    return true;
}

void TForm1::SpeedButton2Click() { close(); }

void TForm1::SaveData() {
    WriteInstanceFile(QFile::encodeName(lastChosenFile_).toStdString(), GlobalCostMatrix);
}

}  // namespace uflgen
