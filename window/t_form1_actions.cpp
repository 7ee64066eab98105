// What the window's two buttons do.

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include "error_display.h"
#include "generation/cost_matrix.h"
#include "generation/instance_code.h"
#include "generation/instance_file.h"
#include "t_form1.h"

namespace uflgen {

void TForm1::SpeedButton1Click() {
    RunGuarded(this, [this] {
        const QByteArray text = Edit6->text().toUtf8();
        const InstanceCode code = ParseInstanceCode({text.constData(), std::size_t(text.size())});
        GenerateCostMatrix(code, GlobalCostMatrix);

        SaveDialog1->setNameFilter("Text file (*.txt)");
        SaveDialog1->selectFile(lastChosenFile_);
        if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) {
            return;
        }
        lastChosenFile_ = SaveDialog1->selectedFiles().constFirst();
        SaveData();
    });
}

void TForm1::SpeedButton2Click() { close(); }

void TForm1::SaveData() {
    WriteInstanceFile(QFile::encodeName(lastChosenFile_).toStdString(), GlobalCostMatrix);
}

}  // namespace uflgen
