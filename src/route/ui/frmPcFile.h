#pragma once
// The route chooser of a PC-version data set: lists the route names of its ROSPARA.INI and
// imports the route the user picks.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class SsGrid;

class frmPcFile : public QDialog {
  Q_OBJECT
public:
  explicit frmPcFile(QWidget* owner = nullptr);

  QLabel* lblPcFile;
  QLabel* lblPcFile_Name; // the path of the ROSPARA.INI
  SsGrid* ss;             // one row per route
  std::array<QPushButton*, 2> cmdOkCancel; // 0 OK, 1 Cancel

  // Lists the route names of the ROSPARA.INI; true when all ten route blocks were read.
  bool ListPcRos(const QString& path);

  // Index 0 imports the route of the active row; both buttons close the chooser.
  void cmdOkCancel_Click(int index);
  void ss_DblClick();

protected:
  void showEvent(QShowEvent* event) override; // Form_Load: centred on the main window
};

// The open dialog's way into a data set: the chooser over the ROSPARA.INI, shown modally.
void OpenPcChooser(const QString& path);

// Connects the open dialog to the three imports (the chooser, SIMA and CSV).
void InstallImportHooks();
