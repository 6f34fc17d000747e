#pragma once
// A fixture that keeps the route, the program state, the reading state, the monitor extent
// and every hook a digitizer test may set to the test, a surface that records what is drawn
// on it, and a small route builder.
#include "digitizer/CoordText.h"
#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/monitor/MonScale.h"
#include "entry/ui/EntryHooks.h"
#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

// Records every call as text: "cls", "scale l t r b", "color rrggbb", "pset x y",
// "lineto x y", "line x1 y1 x2 y2" (numbers in their shortest form).
class RecordingSurface : public MonSurface {
public:
  QStringList ops;
  void SetScale(double l, double t, double r, double b) override { ops << "scale " + nums({l, t, r, b}); }
  void Cls() override { ops << "cls"; }
  void SetForeColor(QRgb c) override { ops << QStringLiteral("color %1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')); }
  void SetDrawStyle(int s) override { ops << QStringLiteral("style %1").arg(s); }
  void SetDrawWidth(int w) override { ops << QStringLiteral("width %1").arg(w); }
  void PSet(double x, double y) override { ops << "pset " + nums({x, y}); }
  void LineTo(double x, double y) override { ops << "lineto " + nums({x, y}); }
  void Line(double x1, double y1, double x2, double y2) override { ops << "line " + nums({x1, y1, x2, y2}); }
  // The drawing calls only (points and lines), without the set-up.
  QStringList drawn() const {
    QStringList out;
    for (const QString& op : ops)
      if (op.startsWith("pset") || op.startsWith("line")) out << op;
    return out;
  }

private:
  static QString nums(std::initializer_list<double> v) {
    QStringList parts;
    for (double d : v) parts << QString::number(d, 'g', 10);
    return parts.join(' ');
  }
};

class DigiTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_.emplace(Ros(), Prog(), Digi(), MonBox(), Hooks(), Shell(), MenuHook(), EntryHook(), DigiWin(), DigiMain(),
                   DigiPort());
    scope_.emplace(dialogs);
    Digi() = DigiStateRec{};
    MonBox() = MonExtent{};
  }
  void TearDown() override {
    scope_.reset();
    std::tie(Ros(), Prog(), Digi(), MonBox(), Hooks(), Shell(), MenuHook(), EntryHook(), DigiWin(), DigiMain(),
             DigiPort()) = *saved_;
  }

  // A route of `stations` stations (NO.0, NO.1, ...) and one item per kind given, item k shown
  // in area-grid row k.
  static RosData route(Long stations, const std::vector<Integer>& kinds) {
    RosData ros;
    InitRosData(ros);
    ros.KOUCNT = Long(kinds.size());
    ros.KouData.assign(kinds.size() + 1, KouRec{});
    for (std::size_t k = 1; k <= kinds.size(); ++k) {
      ros.KouData[k].KNAME = QStringLiteral("item%1").arg(k);
      ros.KouData[k].SHU = kinds[k - 1];
      ros.KouData[k].YJUN = Integer(k);
    }
    ros.SOKCNT = stations;
    ros.SokData.assign(std::size_t(stations) + 1, SokRec{});
    for (Long i = 1; i <= stations; ++i) {
      ros.SokData[std::size_t(i)].NAME1 = QStringLiteral("NO.");
      ros.SokData[std::size_t(i)].NAME2 = QString::number(i - 1);
      ros.SokData[std::size_t(i)].MENCHO.assign(kinds.size() + 1, MenchoRec{});
    }
    ros.IPMENCHO = 1;
    return ros;
  }

  // Sets the strokes of one item side; each stroke a list of (X, Y) texts.
  using Stroke = std::vector<std::pair<QString, QString>>;
  static void setStrokes(RosData& ros, Long station, Long item, Integer side, const std::vector<Stroke>& strokes) {
    MenchoSide& s = ros.SokData[std::size_t(station)].MENCHO[std::size_t(item)].SIDE[std::size_t(side)];
    s.STROKECNT = Long(strokes.size());
    s.STROKE.assign(strokes.size() + 1, StrokeRec{});
    for (std::size_t j = 0; j < strokes.size(); ++j) {
      StrokeRec& r = s.STROKE[j + 1];
      r.PNTCNT = Long(strokes[j].size());
      r.PNT.assign(strokes[j].size() + 1, PointRec{});
      for (std::size_t p = 0; p < strokes[j].size(); ++p) r.PNT[p + 1] = {CoordOfText(strokes[j][p].first), CoordOfText(strokes[j][p].second)};
    }
  }
  static const MenchoSide& side(const RosData& ros, Long station, Long item, Integer v) {
    return ros.SokData[std::size_t(station)].MENCHO[std::size_t(item)].SIDE[std::size_t(v)];
  }
  // The strokes of an item side as (X, Y) texts, within its counts.
  static std::vector<Stroke> strokesOf(const RosData& ros, Long station, Long item, Integer v) {
    const MenchoSide& s = side(ros, station, item, v);
    std::vector<Stroke> out;
    for (Long j = 1; j <= s.STROKECNT; ++j) {
      Stroke st;
      const StrokeRec& r = s.STROKE[std::size_t(j)];
      for (Long p = 1; p <= r.PNTCNT; ++p) st.emplace_back(CoordText(r.PNT[std::size_t(p)].X), CoordText(r.PNT[std::size_t(p)].Y));
      out.push_back(st);
    }
    return out;
  }
  // KouMap for rows 1..n mapping row r to item r.
  static void identityMap(Long n) {
    Digi().KouMap.assign(std::size_t(n) + 1, -1);
    for (Long r = 1; r <= n; ++r) Digi().KouMap[std::size_t(r)] = r;
  }

  ScriptedDialogs dialogs;

private:
  std::optional<std::tuple<RosData, ProgState, DigiStateRec, MonExtent, RosHooks, ShellHooks, MenuHooks, EntryHooks,
                           DigiWinHooks, DigiMainHooks, DigiPortHooks>>
      saved_;
  std::optional<ScriptedDialogsScope> scope_;
};
