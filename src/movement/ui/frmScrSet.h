#pragma once
// The display settings "表示設定": which optional columns the station and item windows show.
#include <QDialog>
#include <array>

class QCheckBox;

class frmScrSet : public QDialog {
  Q_OBJECT
public:
  explicit frmScrSet(QWidget* parent = nullptr);

  std::array<QCheckBox*, 3> chkSok; // 単距離, Ｒ, 補正区分
  QCheckBox* chkKou;                // 重心（横）

  // 0 OK: the switches from the boxes, applied to the windows; 1 Cancel.
  void cmdOkcansel_Click(int index);

protected:
  // Tells on the status line what the dialog is for.
  void mouseMoveEvent(QMouseEvent* event) override;
};

// Shows the dialog modally.
void ShowScrSet(QWidget* parent);
