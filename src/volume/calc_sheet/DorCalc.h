#pragma once
// The working state of one run of the volume calculation sheet, shared by its printed
// layouts and its text output: the items of the output positions, the figures of the
// station being output for every position of the current item group on both value sets,
// the previous values and the page and group sums. The walk over groups, stations and
// pages is DorPages.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <vector>

// One output position of the group at the current station.
struct DorCell {
  Long item = -1;        // -1: no item holds the position
  Integer shu = 0;       // the item's kind
  bool deduct = false;   // kinds 5 and 6: the cell holds a volume
  double value[3] = {};  // by value set 1..2
  double average[3] = {};
  double volume[3] = {};
};

class DorCalc {
public:
  // perGroup: item positions per group (at least 1).
  DorCalc(const RosData& ros, Long first, Long last, Integer perGroup);

  const RosData& ros;
  const Long first, last;
  const Long count;       // stations of the range
  const Integer perGroup;
  const Long highest;     // the highest output position of the sheet; 0: no item placed
  const bool printAll;    // show values that are equal on both value sets on both
  bool printed(Integer j) const { return ros.DOR_PRN.KOUPRN[j] != 0; }

  // Item group: positions groupStart .. groupStart + columns() - 1.
  Long groupStart = 0;
  void beginGroup(Long start);
  Integer columns() const;
  bool moreGroups() const { return groupStart + perGroup <= highest; }

  // The station being output.
  Long s = 0;
  double d = 0;               // interval distance
  double averageDistance = 0; // average distance method
  bool excluded = false;      // JOGAI
  bool excludedInterval = false; // excluded, and so is the route's station before it
  QString name;               // printed station name
  QString numbered;           // name of the latest numbered (No.-stake) station
  // Computes station s: distances and names, then every position of the group on both
  // value sets; adds the distance and the volumes of the printed value sets to the sums.
  void station(Long s);
  // The cell of column col (1 .. columns()).
  const DorCell& cell(Integer col) const { return cells_[col]; }
  // Calls fn for every position of the group that holds an item and every printed value
  // set, yielding to the event loop before each.
  void forPrinted(const std::function<void(Integer col, const DorCell& c, Integer j)>& fn) const;
  // A plus station: its name, without leading blanks, starts with "+".
  bool plusStation() const;

  // Whether value set j shows a quantity whose values on the two value sets are a1, a2:
  // when they differ, or when value set j shows equal ones too.
  bool shown(Integer j, double a1, double a2) const { return a1 != a2 || showsEqual(j); }
  bool showsEqual(Integer j) const { return base_[j] || printAll; }

  // Sums of the current page and of the whole group.
  double pageDistance = 0, groupDistance = 0;
  double pageVolume(Integer col, Integer j) const { return pageSum_[col][j]; }
  double groupVolume(Integer col, Integer j) const { return groupSum_[col][j]; }
  void clearPage();

private:
  void position(Integer col);
  const QString autoPrefix_;
  std::vector<Long> items_;      // by position 1 .. highest
  std::vector<DorCell> cells_;   // by column 1 .. perGroup
  std::vector<Arr1<double, 2>> previous_, pageSum_, groupSum_; // by column
  bool base_[3] = {};            // IsMenba by value set
};

// A run needs the average end area or the average distance method and at least one item
// placed on the sheet; otherwise the reason is shown (exclamation, caption "印刷") and false
// returned, so that nothing is written or printed.
bool Dor_CanRun(const RosData& ros);

// The caption of an item's value column by the item's kind (HEAD 8 to 10 of DOR_PRN).
QString Dor_ValueCaption(const RosData& ros, Integer shu);

// The text without trailing blanks.
QString RTrim(const QString& text);
