#pragma once
// What layouts A and B of the centroid volume sheet share: the pages of each group of item
// places over the station range, the station names, the page subtotal and total rows and the
// page number. Each layout draws its own values and frame.
#include "output/PrintControl.h"
#include "route/RosData.h"
#include "sheets/centroid/JdorNames.h"
#include "sheets/centroid/JdorRows.h"
#include "sheets/centroid/JdorStyle.h"

#include <vector>

class JdorDoc {
public:
  JdorDoc(const RosData& ros, const JdorStyle& st, float ratio, Long first, Long last);
  virtual ~JdorDoc() = default;

  // Draws every group; false when the run was cancelled.
  bool run();
  Long pages() const { return page; }

protected:
  const RosData& ros;
  const JudorPrn& prn;
  const JdorStyle& st;
  const float ratio;
  const Long first, last, n;
  const Integer S, K;
  const double H, T; // heading height, table top
  const JdorDigits digits;
  double W = 0;      // table width, set by the layout
  JdorRowRule rule;
  std::vector<Long> items; // item at each output position, -1 where none
  Long N = 0;
  Long g = 1;        // first position of the current group
  Long page = 0, pageCount = 0;

  // The item at place q of the current group, or -1.
  Long itemAt(Integer q) const;
  double y(Integer r) const { return H + 2.0 * r; }
  double valueLine(Integer r) const { return y(r) + st.SLDTOP + prn.COLUPDOWN - 1; }
  PrintControl& vp() const;
  void normalFont() const;
  // The title, underlined in the large font and centred over the table.
  void title(const QString& text) const;
  // The page number at the top right of the table.
  void pageNumber() const;

  // Whether the group starting at g is drawn.
  virtual bool drawn(Long group) const { (void)group; return true; }
  // After the station step: the station's own values.
  virtual void stationValues(Integer r) = 0;
  // The row of the item at place q.
  virtual void itemValues(Integer r, Integer q, Long item, const JdorRow& row) = 0;
  // The right edge of the volume column of place q.
  virtual double volumeRight(Integer q) const = 0;
  virtual void Jdor_PageFrame() = 0;

private:
  std::vector<double> pageSum, total; // per place
  JdorStakeNames names;
  Integer rowsLeft = 0;

  void stationName(Integer r, const QString& name);
  void sumRow(const QString& caption, Integer captionUp, const std::vector<double>& sums);
  void Jdor_SubTotal(int mode);
  void Jdor_Total();
  void newPage();
};
