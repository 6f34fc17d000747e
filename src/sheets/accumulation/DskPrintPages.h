#pragma once
// The drawing of the printed earth accumulation table: station rows and the page frame
// (title block and headings, subtotal and total rows, ruled lines), in the style's units.
#include "sheets/accumulation/DskPages.h"
#include "sheets/accumulation/DskPrint.h"

#include <vector>

// The columns of a page, left to right, with their left edges.
struct DskLayout {
  struct Column {
    double left = 0, width = 0;
    double right() const { return left + width; }
  };
  Column sok, kyori, tuikyo, cutTotal, ume, net, fillTotal, ryu, zan, fuso, rui;
  std::vector<Column> cut, fill; // class columns from index 0
  double W = 0;

  DskLayout(const DskStyle& st, Integer cutColumns, Integer fillColumns, bool ume);
};

class DskPrintPages : public DskPages {
public:
  DskPrintPages(DskCalc& calc, const DskStyle& st, const DskPrintSetup& setup, float ratio);

private:
  const RosData& ros;
  const DskColumns& cols;
  const DskStyle& st;
  const DskPrintSetup& setup;
  const float ratio;
  const bool m1;
  const DskLayout lay;
  const double yTop, yBody;
  QString lastAuto;

  bool next() override;
  void head() override;
  void row(Long slot) override;
  void subtotal(bool atFoot) override;
  void total() override;
  void pageEnd(bool last) override;

  // The page column of cut column j (the backfill class has none).
  const DskLayout::Column& cutColumn(Integer j) const;
  void rowUpper(double y) const;
  void sumRow(Long slot, bool page);
  void keisen() const;
};
