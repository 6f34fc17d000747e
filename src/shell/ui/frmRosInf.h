#pragma once
// The route information dialog: name, company, author and remarks of the route, its creation
// date, the name and modification date of its file and the backup switch.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmRosInf : public QDialog {
  Q_OBJECT
public:
  explicit frmRosInf(QWidget* owner);

  // Fills the dialog for the current route and shows it modally; file is the route file,
  // "" for a route never saved.
  static void InfOpen(QWidget* owner, const QString& file);
  // Fills the dialog without showing it.
  void fill(const QString& file);

  QTabWidget* stbRosInf;
  std::array<QLineEdit*, 3> txtRosInf{}; // route name, company, author
  QPlainTextEdit* txtRosInfMemo;         // remarks, the fourth box
  std::array<QLabel*, 6> lblDate{};      // creation year, month, day; modification year, month, day
  QLabel* lblFileName;
  QCheckBox* chkBackFile;
  std::array<QPushButton*, 2> cmdOkCancel{};

  void cmdOkCancel_Click(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
