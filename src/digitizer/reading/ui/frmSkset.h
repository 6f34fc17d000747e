#pragma once
// The scale dialog "縮尺・傾き設定": the drawing's scale denominators across and up, and how
// its tilt on the tablet is handled. It leaves "OK" or "CANCEL" in its hidden Label1 and only
// hides itself; the caller reads Label1 and then closes it.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSkset : public QDialog {
  Q_OBJECT
public:
  explicit frmSkset(QWidget* parent = nullptr);

  std::array<QGroupBox*, 2> fraSkset;
  std::array<QLabel*, 4> lblSk;
  std::array<QLineEdit*, 2> txtSk; // 0 vertical, 1 horizontal
  std::array<QRadioButton*, 3> optKata;
  std::array<QPushButton*, 2> OK;
  QLabel* Label1;

  void Form_Load();
  void optKata_Click(int index);
  void txtSk_Change();
  void OK_Click(int index);

  void reject() override { OK_Click(1); }

protected:
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  // The scale of a box, or the box takes the focus after the refusal's message.
  bool scaleOf(int index, double& value);
};

// Shows the dialog modally and returns what its Label1 reads.
QString ShowSkset();
