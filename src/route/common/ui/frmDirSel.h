#pragma once
// The folder chooser: a drive list and a directory list; its result label names the folder
// open in the list, with a closing "/", and is empty after Cancel. The drive list holds the
// one root "/", and the directory list starts in the user's home folder.
//
// The caller loads it, may extend its caption and preset it (preset does the documented
// steps), shows it modally, reads lblDirpath and deletes it.
#include <QDialog>
#include <array>

class DirList;
class QComboBox;
class QLabel;
class QPushButton;

class frmDirSel : public QDialog {
  Q_OBJECT
public:
  // owner is the dialog it is centred over.
  explicit frmDirSel(QWidget* owner);

  QLabel* lblDirpath;
  std::array<QLabel*, 2> lblDirSel{};
  DirList* dirSel;
  QComboBox* drvSel;
  std::array<QPushButton*, 2> cmdOkcansel{};

  // The drive of a path, as the drive list names it.
  static QString DriveOf(const QString& path);
  // The caller's preset: the result label shows the list's present folder, the drive of the
  // start folder is selected and the list opens the start folder; a step that fails is
  // skipped.
  void preset(const QString& startFolder);

  void dirSel_Change();
  void drvSel_Change();
  void cmdOkcansel_Click(int index);
  // Escape and the close box are Cancel.
  void reject() override;
};
