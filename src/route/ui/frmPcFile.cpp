/*
 * Shows the route names of a data set in a one-column grid and imports the row the user picks.
 * OpenPcChooser fills the grid and the path label before it runs the dialog; the OK handler then
 * reads both back, the label as the path and the active row as the route. InstallImportHooks
 * enters the chooser and the two file readers in the hook table, so it has to run before those
 * hooks are used.
 */
#include "route/ui/frmPcFile.h"

#include "route/PcDataImport.h"
#include "route/RosHooks.h"
#include "route/SimaCsvImport.h"
#include "route/ImportText.h"
#include "route/common/ui/SsCell.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmPcFile::frmPcFile(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("PC版ﾃﾞｰﾀ路線選択"));
  lblPcFile = new QLabel(QStringLiteral("ﾌｧｲﾙ名"), this);
  lblPcFile_Name = new QLabel(this);
  lblPcFile_Name->setFrameShape(QFrame::Panel);
  lblPcFile_Name->setFrameShadow(QFrame::Sunken);
  ss = new SsGrid(this);
  ss->setMaxCols(1);
  ss->setMaxRows(kPcRouteCount);
  ss->setText(0, 1, QStringLiteral("路線名"));
  ss->setColWidth(1, 40);
  ss->setLock({1, 1, kPcRouteCount, 1}, true);
  cmdOkCancel = {new QPushButton(QStringLiteral("OK"), this), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)};
  cmdOkCancel[0]->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(cmdOkCancel[i]);
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  auto* layout = new QGridLayout(this);
  layout->addWidget(lblPcFile, 0, 0);
  layout->addWidget(lblPcFile_Name, 0, 1);
  layout->addWidget(ss, 1, 0, 1, 2);
  layout->addLayout(buttons, 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  // The clicked cell is dropped: the import takes its row from ActiveRow, just as it does for the
  // OK button.
  connect(ss, &SsGrid::dblClick, this, [this](int, int) { ss_DblClick(); });
  resize(420, 340);
}

// A file that gives no bytes leaves the name list empty, so the rows are blanked and the result is
// false.
bool frmPcFile::ListPcRos(const QString& path) {
  ss->setMaxRows(kPcRouteCount);
  ss->setMaxCols(1);
  const std::optional<QByteArray> bytes = ReadWholeFile(path);
  bool complete = false;
  const QStringList names = bytes ? PcRouteNames(*bytes, &complete) : QStringList();
  // Grid rows count from 1 and the list from 0. With three names, rows 1 to 3 are filled and the
  // rest cleared, so names of an earlier call do not linger.
  for (int r = 1; r <= kPcRouteCount; ++r) SsSetText(*ss, r, 1, r <= names.size() ? names[r - 1] : QString());
  return complete;
}

// The window is hidden before the import starts; done() comes last because it ends exec() and sets
// the result code.
void frmPcFile::cmdOkCancel_Click(int index) {
  hide();
  if (index == 0) {
    CallHook(Hooks().ShowState, QStringLiteral("PC版ﾃﾞｰﾀを読み込んでいます"));
    if (ReadPcData(lblPcFile_Name->text(), ss->ActiveRow())) Prog().RosOpened = -1;
    // Runs after OK whether or not the import succeeded, while RosOpened changes only on success.
    // The hook may be unset, hence the test before the call.
    if (Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) CallHook(Hooks().UnloadMonitor);
  }
  done(index == 0 ? Accepted : Rejected);
}

void frmPcFile::ss_DblClick() { cmdOkCancel_Click(0); }

void frmPcFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnOwner(this, parentWidget());
}

void OpenPcChooser(const QString& path) {
  frmPcFile chooser(QApplication::activeWindow());
  chooser.ListPcRos(path);
  // Must be set before exec(), since the OK handler takes the import path from this label.
  chooser.lblPcFile_Name->setText(path);
  chooser.exec();
}

void InstallImportHooks() {
  Hooks().OpenPcChooser = OpenPcChooser;
  Hooks().ReadSimaFile = ReadSimaFile;
  Hooks().ReadCsvFile = ReadCsvFile;
}
