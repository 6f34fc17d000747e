#pragma once
// The plot settings dialog of both mass curves ("ﾏｽｶｰﾌﾞ出力の設定"): scale maximum and minimum,
// tick interval, horizontal and vertical scale, the figures of the range, and the quick
// preview of the pages.
#include "output/PrintControl.h"
#include "route/RosData.h"
#include "sheets/masscurve/McvPreview.h"
#include "sheets/masscurve/McvStyle.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The preview picture: page 1 of its document, fitted into the widget.
class McvPicture : public QWidget {
public:
  explicit McvPicture(PrintControl& pic, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  PrintControl& pic_;
};

class frmSetPlot : public QDialog {
  Q_OBJECT
public:
  frmSetPlot(QWidget* parent, Long P_st, Long P_ed, const QString& P_pap);

  Long P_st = 0, P_ed = 0;
  QString P_pap;
  Long Prev_Pg = 1;
  double DHeight = 0, DWidth = 0;

  std::array<QLineEdit*, 5> txtSetPlot;
  std::array<QLabel*, 9> lblSetPlot;
  std::array<QLabel*, 5> lblDatPlot;
  std::array<QLabel*, 5> lblRplot;
  std::array<QPushButton*, 2> cmdSetPlot;
  std::array<QPushButton*, 3> cmdRev;
  QLabel* lblRev;
  McvPicture* picMvPrev;
  QLabel* Image1;
  std::array<QLabel*, 5> lblplotprv;
  QCheckBox* chkMvCalcOn;
  PrintControl pic; // the preview's document

  // False when the range holds a single station (no curve to draw) or a figure of it is not
  // a finite number: refused with the box saying so, and the dialog is not to be shown.
  bool Form_Load();
  void run_DosCalc(Long st, Long ed);
  void Setpic_Papersize(const QString& psize);
  void PrnMcvPlot_P();
  void ScaleSet();
  void txtSetPlot_GotFocus(int index);
  void txtSetPlot_LostFocus(int index);
  void lblDatPlot_DblClick(int index);
  void cmdSetPlot_Click(int index);
  void cmdRev_Click(int index);

  const McvStyle& StyleCopy() const { return copy_; }
  Long PageCount() const { return pageCount_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  bool movementMode() const;
  double usableLength() const;
  double usableHeight() const;
  McvPrevPages preview(Long page);
  void refuse(int box, const QString& message);
  std::optional<QString> overflowPlace(double distance) const;

  McvStyle copy_;
  Integer layout_ = 0;
  double loadedMax_ = 0, loadedMin_ = 0;
  double prevMax_ = 0, prevMin_ = 0; // the scale limits the preview read last
  Long pageCount_ = 0;
  Long notFinite_ = 0; // movement mode: the first station whose running balance is not finite
};

// Installs the dialog behind SetPlotHook(): one dialog per output run, shown modally over
// the active window.
void SetPlot_Install();
