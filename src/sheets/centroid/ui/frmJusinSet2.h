#pragma once
// The curve-parameter window: per station the shape of the curve element it starts, its end
// station, the turning direction and A1, R, A2; column 9 shows the centre radius computed
// from them after every change. OK stores the parameters and puts the radii into the
// centroid window's radius column.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QStatusBar;
class SsGrid;
class frmJusinSet;

class frmJusinSet2 : public QDialog {
  Q_OBJECT
public:
  frmJusinSet2(frmJusinSet* owner);

  SsGrid* ss;
  QPushButton* cmdRecalc;
  std::array<QPushButton*, 2> cmdOkCancel;
  QLabel* lblParaMes;
  QStatusBar* sbar;

  void ss_Change(int col, int row);
  void ss_EditMode(int col, int row, int mode, bool changeMade, int endKey);
  void ss_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  void cmdOkCancel_Click(int index);
  void CenterR_Calc();

  void done(int result) override; // Form_Unload

protected:
  void mouseMoveEvent(QMouseEvent* event) override; // the shape help in the status bar

private:
  frmJusinSet* owner_;
  bool busy_ = false;

  void ParaRow_Style(int row);
};

// Shows the window modally over the centroid window.
void ShowJusinSet2(frmJusinSet* owner);
