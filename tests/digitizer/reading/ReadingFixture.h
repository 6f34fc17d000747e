#pragma once
// A reading over a small route: an area grid that keeps its cells in memory and commits and
// reloads them through the route on a change of station, the recording monitor surface, and
// the status texts shown. The installed grid and the set-up dialogs' hooks are restored after
// each test.
#include "../DigiFixture.h"

#include "digitizer/device/DigiSerial.h"
#include "digitizer/reading/DigiCommand.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiGrid.h"
#include "entry/Mencho.h"

#include <map>

class FakeGrid : public DigiGrid {
public:
  explicit FakeGrid(Long rows) : rows(rows) {}
  Long rows;
  Long shown = 1;                 // station the grid shows
  Long activeStation = 1, activeRow = 1;
  std::map<std::pair<Long, int>, QString> cells;
  QStringList log;

  Long Rows() const override { return rows; }
  QString Cell(Long row, int col) const override {
    const auto it = cells.find({row, col});
    return it == cells.end() ? QString() : it->second;
  }
  void SetCell(Long row, int col, const QString& text) override { cells[{row, col}] = text; }
  void SetActCell(Long station, Long row) override {
    activeStation = station;
    activeRow = row;
    log << QStringLiteral("act %1 %2").arg(station).arg(row);
  }
  void Sokcng() override {
    if (activeStation == shown) return;
    MenchoTexts texts(std::size_t(rows) + 1);
    for (Long r = 1; r <= rows; ++r) {
      texts[std::size_t(r)][1] = Cell(r, 3);
      texts[std::size_t(r)][2] = Cell(r, 4);
    }
    MenChoSv(Ros(), shown, texts);
    shown = activeStation;
    load();
    log << QStringLiteral("commit, show %1").arg(shown);
  }
  // The grid filled from the station shown.
  void load() {
    cells.clear();
    const MenchoTexts texts = MenChoEd(Ros(), shown, rows);
    for (Long r = 1; r <= rows; ++r)
      for (int j = 1; j <= 2; ++j) {
        cells[{r, j + 2}] = texts[std::size_t(r)][std::size_t(j)];
        cells[{r, j}] = MenchoShow(Ros(), r, texts[std::size_t(r)][std::size_t(j)]);
      }
  }
};

class ReadingTest : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    savedGrid_ = ReadingGrid();
    savedSetup_ = DigiSetupHook();
    savedSerial_ = DigiSerialHook();
    DigiWin().MonStatus = [this](const QString& text) { status << text; };
    Prog().MaxUpKeta = 6;
  }
  void TearDown() override {
    ReadingGrid() = savedGrid_;
    DigiSetupHook() = savedSetup_;
    DigiSerialHook() = savedSerial_;
    DigiTest::TearDown();
  }
  // Stations and item kinds as DigiTest::route, item k on row k; the reading at station 1,
  // row 1, the area grid showing station 1, the grid installed for the running program.
  void start(Long stations, const std::vector<Integer>& kinds) {
    Ros() = route(stations, kinds);
    Ros().DANKETA = 2;
    Ros().DANKKOU = 0;
    Ros().ZAKETA = 4;
    Digi() = DigiStateRec{};
    identityMap(Long(kinds.size()));
    grid.emplace(Long(kinds.size()));
    grid->load();
    ReadingGrid() = &*grid;
    DigiStateRec& d = Digi();
    d.DigiSokNo = 1;
    d.DigiSokMax = stations;
    d.DigiKouRow = 1;
    d.MonPic = &pic;
  }
  void cmd(const QString& c) { Digi_Command(c); }
  void pt(double x, double y) { Digi_Command(QStringLiteral("Z"), DigiPoint{x, y}); }
  // A closed rectangle from (0, 0) of height h (X) and width w (Y).
  void rect(double h, double w) {
    pt(0, 0);
    pt(0, w);
    pt(h, w);
    pt(h, 0);
  }
  QString raw(Long row, int ip = 1) const { return grid->Cell(row, ip + 2); }
  QString shown(Long row, int ip = 1) const { return grid->Cell(row, ip); }
  // No item side of the route holds a stroke without points.
  static bool noEmptyStroke() {
    for (const SokRec& s : Ros().SokData)
      for (const MenchoRec& m : s.MENCHO)
        for (Integer v = 1; v <= 2; ++v) {
          const MenchoSide& side = m.SIDE[std::size_t(v)];
          for (Long j = 1; j <= side.STROKECNT && j < Long(side.STROKE.size()); ++j)
            if (side.STROKE[std::size_t(j)].PNTCNT < 1) return false;
        }
    return true;
  }

  std::optional<FakeGrid> grid;
  RecordingSurface pic;
  QStringList status;

private:
  DigiGrid* savedGrid_ = nullptr;
  DigiSetupHooks savedSetup_;
  DigiSerialHooks savedSerial_;
};
