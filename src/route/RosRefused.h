#pragma once
// The numbers of a route data file beyond the range of their fields or not finite, which the
// reader leaves at the values they had, as the warning at opening names them.
#include <QString>
#include <QStringList>
#include <QStringView>

class RosRefused {
public:
  // Notes a value; what names it: the key, or the station and the key or item for a value of
  // a station ("測点 NO.2 (2) TANKYO").
  void note(const QString& what, QStringView value);
  // "what=value" for the first ten, a long value cut to its start and its length, then
  // "ほか n 件" for the rest; empty when nothing was refused.
  QStringList lines() const;

private:
  static constexpr qsizetype kShown = 10;
  QStringList shown_;
  qint64 count_ = 0;
};
