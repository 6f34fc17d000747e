#pragma once
// The centre dialog "ｾﾝﾀｰ位置の読み取り": the digitizer reads the road-centre point and the
// user types its elevation; the centroids of the digitized figures are measured from them.
// There is no OK button to press: the point completes the dialog.
#include <QDialog>
#include <array>

class DigiSketch;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCenter : public QDialog {
  Q_OBJECT
public:
  explicit frmCenter(QWidget* parent = nullptr);
  ~frmCenter() override;

  DigiSketch* Picture1;
  QWidget* Shape1; // marker where the vertical line meets the horizontal one
  std::array<QLabel*, 2> Label2; // 0 the elevation's label, 1 the prompt
  QLineEdit* txtCenter;
  std::array<QPushButton*, 2> cmdOkCancel; // 0 the completion (hidden), 1 Cancel

  void Form_Load();
  // 0: the centre from the point read and the typed elevation; 1: Cancel. Either closes.
  void cmdOKCancel_Click(int index);
  void Form_Unload();

  void reject() override { cmdOKCancel_Click(1); }
};

// Shows the dialog modally.
void ShowCenter();
