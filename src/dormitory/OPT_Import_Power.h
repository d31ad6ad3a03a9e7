#pragma once
// Operation - brings per-room occupants, meter readings and quotas of a period from a
// meter workbook into the rooms' rows. Rooms without a row are logged, not added.

#include <QWidget>

namespace shell {
class FlexGrid;
}

class QPushButton;

namespace dormitory {

class OPT_Import_Power : public QWidget {
    Q_OBJECT
public:
    explicit OPT_Import_Power(QWidget* parent = nullptr);

    QPushButton* cmdImport;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    shell::FlexGrid* msfgPowerLimit;

    // The largest sheet row the import reads.
    static constexpr int kLastSheetRow = 32767;

public slots:
    void cmdImport_Click();
    void cmdExport_Click();
    void cmdExit_Click();

private:
    void ImportPowerLimit();
    void loadList();
};

}  // namespace dormitory
