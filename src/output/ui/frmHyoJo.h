#pragma once
#include "output/HyoSettings.h"
#include "route/common/ui/ElidedLabel.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SsGrid;

// The sample box of a balance-line style: a line drawn in the style, none for "引かない".
class HeikoSample : public QWidget {
public:
  explicit HeikoSample(QWidget* parent = nullptr);
  void setStyleCode(int code);
  Qt::PenStyle penStyle() const { return pen_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Qt::PenStyle pen_ = Qt::SolidLine;
};

// The sheet-settings dialog: edits the print settings of one sheet kind (`Hyomode`). The
// opener sets Hyomode and the caption "計算表[" & sheet name & "]" and shows it modally;
// only OK changes the route.
class frmHyoJo : public QDialog {
  Q_OBJECT
public:
  explicit frmHyoJo(QWidget* parent = nullptr);

  QString Hyomode;
  Integer Pstyle = 0;          // 6 coordinate list, 7 centroid sheet
  QStringList StyleFileList;   // file name of each entry of cmbPtype
  bool IsLoading = false;

  QTabWidget* SSTab1;
  // Tab 0 "出力値"
  std::array<QGroupBox*, 4> fraHyo;
  QCheckBox* chkPlsOut;
  std::array<QRadioButton*, 2> OptSokUD;
  QCheckBox* chkPlus0;
  std::array<QRadioButton*, 2> optOutsel;
  std::array<QCheckBox*, 3> chkColumn{}; // elements 1 and 2
  std::array<QWidget*, 2> piccolumn;
  std::array<QRadioButton*, 4> OptColumn;
  QComboBox* cmbPrnUdType;
  std::array<QRadioButton*, 3> optZeromode;
  std::array<QCheckBox*, 2> chkKouname;
  QGroupBox* fraKounameopt;
  std::array<QRadioButton*, 2> optKouname;
  std::array<QLabel*, 2> lblkouname;
  QLineEdit* txtKouname;
  QLabel* lblPrev_Kou;
  QCheckBox* chkKubListOn;
  // Tab 1 "ﾏｽｶｰﾌﾞ"
  std::array<QGroupBox*, 4> fraHyo2;
  std::array<QRadioButton*, 3> optPlotType;
  std::array<QPixmap, 3> ImgPlotType;
  QLabel* ImgPlotView;
  QLineEdit* txtPlotWidth;
  QLabel* lblPlotWidth;
  std::array<QLabel*, 2> lblHeiko;
  std::array<QComboBox*, 2> cmbHeiko;
  std::array<HeikoSample*, 2> picHeiko;
  QCheckBox* chkMcvPlsout;
  std::array<QRadioButton*, 2> optmcvOutsel;
  QCheckBox* chkMvCalcOn;
  // Tab 2 "表題"
  std::array<QLabel*, 2> lblHyo_Kou;
  QLineEdit* txtHyodai;
  SsGrid* ssHyo;
  SsGrid* ssKou;
  QCheckBox* chkRosnamePrn;
  std::array<QLabel*, 2> lblRosnamePrn_capt;
  ElidedLabel* lblRosnamePrn;
  QLabel* lblhyoko_caution;
  // Tab 3 "帳票"
  std::array<QLabel*, 3> lblPtype;
  QComboBox* cmbPtype;
  QComboBox* cmbPap;
  QLabel* lblPdir;
  std::array<QRadioButton*, 2> optPDir;
  ElidedLabel* lblPrnname;
  QLabel* lblNoCngPaper;
  QGroupBox* fraHyo4;
  std::array<QLabel*, 2> lblMar;
  std::array<QLineEdit*, 2> txtMar;
  std::array<QLabel*, 2> lblmilli;
  std::array<QPushButton*, 2> cmdOkCancel;

  // The control states as the user sees them now.
  HyoForm form() const;

  void KouName_Preview();
  void chkColumn_Click(int index);
  void OptColumn_Click(int index);
  void chkPlsOut_Click();
  void chkRosnamePrn_Click();
  void optPlotType_Click(int index);
  void cmbHeiko_Click(int index);
  void cmbPtype_Click();
  void cmdOkCancel_Click(int index);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Form_Load();
  void HyoForm_Init();
  void applyAppearance();
  void loadKind();
  void loadStyleList(const QString& pfile);
  void loadPaperList();
  const QString& storedStyle() const;
  void applyForm(const HyoForm& f);
  // False, after a box naming the margins that fit, or the paper the sheet is laid out for, when
  // the margins, style, paper or orientation edited leave the sheet no room on the paper; false
  // too, after "メモリが不足しています", when memory runs out in the check.
  bool marginsFit();

  QButtonGroup* grpSokUD;
  QButtonGroup* grpOutsel;
  QButtonGroup* grpColumn1;
  QButtonGroup* grpColumn2;
  QButtonGroup* grpZeromode;
  QButtonGroup* grpKouname;
  QButtonGroup* grpPlotType;
  QButtonGroup* grpMcvOutsel;
  QButtonGroup* grpPDir;
  bool loaded_ = false;
  HyoForm loadedForm_;
  std::vector<Integer> paperCodes_; // the codes cmbPap was filled from
};

// Opens the sheet settings of a kind modally with the caption "計算表[" & sheet name & "]".
void ShowHyoJo(QWidget* parent, const QString& hyomode);
