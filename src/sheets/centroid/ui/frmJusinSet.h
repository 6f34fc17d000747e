#pragma once
// The centroid input window: every station's centre radius (column 2, a number or a radius
// mark) and, per item shown in the area window, the lateral centroid offset of each value set
// (the columns of the other set hidden). Modal; the route changes only on OK.
#include "route/RosData.h"
#include "route/common/ui/SsGrid.h"
#include "sheets/centroid/JusinInput.h"
#include "sheets/centroid/JusinParam.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

// The modal text-input box of the bulk input (prompt, title): the text, or empty when cancelled.
using JusinInputBoxFn = std::function<std::optional<QString>(const QString& prompt, const QString& title)>;
JusinInputBoxFn& JusinInputBox();

class frmJusinSet : public QDialog {
  Q_OBJECT
public:
  explicit frmJusinSet(QWidget* parent = nullptr);

  SsGrid* ss;
  std::array<QRadioButton*, 2> optMensel; // 0 変更前, 1 変更後
  QPushButton* cmdCLP;
  std::array<QPushButton*, 2> cmdOkCancel;
  QLabel* Label1;
  QStatusBar* sbar;
  QMenu* mnupopup;
  QAction* mnupopIkkatu;
  QAction* mnupopDeltext;

  bool chgR_manual = false; // column 2 edited by the user since the radii were last computed
  std::vector<ClParams> Wkpara; // every station's curve fields when the window opened

  void optMensel_Click(int index);
  void ss_Change(int col, int row);
  void ss_EditMode(int col, int row, int mode, bool changeMade, int endKey);
  void ss_MouseDown(int button, int shift, int x, int y);
  void mnupopIkkatu_Click();
  void mnupopDeltext_Click();
  void cmdCLP_Click();
  void cmdOkCancel_Click(int index);

  void done(int result) override; // Form_Unload

private:
  std::vector<JusinColumn> columns_; // the item column 3 + c loaded from, stored back into
  int index_ = 0;                    // value set shown: 0 before, 1 after

  int n() const;
  void JusinGrid_Set();
  void JusinSet_Switch(int index);
  // The block of the selection, from column 2 and row 1.
  SsBlock selectedBlock() const;
};

// Opens the window over the main window, modally.
void ShowJusinSet(QWidget* parent);

// Lets the main window's centroid command and the quick menu open the window.
void JusinSet_Install();
