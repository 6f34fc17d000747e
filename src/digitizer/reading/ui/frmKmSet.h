#pragma once
// The tilt dialog "傾き補正": the digitizer reads the left and the right end of a horizontal
// line of the drawing, and the rotation that lays that line on the horizontal axis becomes
// the tilt correction. There is no OK button: the second point completes the dialog. It
// leaves "OK" or "CANCEL" in its hidden Label1 and only hides itself.
#include "route/RosData.h"

#include <QDialog>
#include <array>

class DigiSketch;
class QLabel;
class QPushButton;

class frmKmSet : public QDialog {
  Q_OBJECT
public:
  explicit frmKmSet(QWidget* parent = nullptr);
  ~frmKmSet() override;

  DigiSketch* Picture1;
  std::array<QWidget*, 2> Shape1; // markers of the left and the right end
  std::array<QLabel*, 2> Label2;
  std::array<QPushButton*, 2> cmdOKCancel; // 0 the completion (no visible button), 1 Cancel
  QLabel* Label1;

  void Form_Load();
  // With the tilt option 0 or 1 no point is taken: no rotation, "OK". True when it completed.
  bool Form_Activate();
  // 0: the completion from the two points; 1: Cancel, the origin put back.
  void cmdOKCancel_Click(int index);
  void Form_Unload();

  void reject() override { cmdOKCancel_Click(1); }

protected:
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void await(Integer point);
  double orgX_ = 0, orgY_ = 0; // the origin in force when the dialog opened
};

// Loads the dialog, shows it modally unless it completed at once, and returns what its Label1
// reads; the dialog is closed afterwards.
QString ShowKmSet();
