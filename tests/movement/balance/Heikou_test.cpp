#include "movement/MoveRoute.h"
#include "movement/balance/HeikouBlock.h"
#include "movement/balance/HeikouCalc.h"
#include "movement/balance/HeikouData.h"
#include "output/DxfWriter.h"
#include "support/TestEnv.h"
#include "volume/VolDocFixture.h"

#include <QFile>
#include <QRectF>

namespace {

// Distances over every station, as the movement mass curve counts them.
const IdoKyoriSw kAll{true, 0};

// Stations NO.1.. 10 m apart, two haul methods: method 1 up to 60 m, No.-stake spacing 20 m.
class Balance : public VolDocFixture {
protected:
  MoveRoute r;
  HeikouBlockStyle block;

  void SetUp() override {
    VolDocFixture::SetUp();
    r.ros.KEIHOU = 1;
    r.ros.SOKKETA = 3;
    r.ros.DORKETA = 3;
    r.ros.DORRUD = 4;
    r.ros.AUTOKUIKYO = "20";
    for (int i = 1; i <= 30; ++i) r.no(i, "10");
    r.ros.IDO_PTNCNT = 2;
    r.ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{u"ブル"_qs, 60}, IdoPtnRec{u"ダンプ"_qs, 500}};
    Prog().IdoMvMax = 0;
    Heikou() = {};
  }
  void haul(Long from, Long to, double ryo) {
    SokRec& s = r.ros.SokData[from];
    if (s.ACTION.empty()) s.ACTION.resize(1);
    s.ACTION.push_back(ActRec{-1, ActSend, to, 0, ryo, {}});
    s.ACTCNT = Long(s.ACTION.size()) - 1;
  }
  Integer calc(Long first = 1, Long last = 30) { return HeikouCalc(r.ros, r.st, kAll, first, last, block); }
  static const HeikoSegRec& seg(Long i) { return Heikou().HeikoSeg[i]; }
  // The installed movement mass curve's block settings.
  void installedBlockStyle() {
    block.XEDAT1 = u"平均距離 L="_qs;
    block.XEDAT2 = u"Σ(V×L)/ΣV="_qs;
    block.XEDAT3 = "=";
    block.MATERSTR = "m";
    block.FONTSMALLESIZE = 7;
    block.FONTNOMALSIZE = 9;
    block.XWIDTH = 20;
    block.XTMAR = 60;
    block.XSTRM = 5;
  }
  static double volume(const HeikoSegRec& s) {
    double v = 0;
    for (Long k = 1; k <= s.HAULCNT; ++k) v += s.HAUL[k].RYO;
    return v;
  }
};

} // namespace

TEST(BalanceRange, RangeCheckAndFindIdx) {
  const struct {
    Long a1, a2, b1, b2;
    Integer mode;
    bool expected;
  } cases[] = {
      {1, 5, 5, 8, 1, true},  {1, 5, 6, 8, 1, false}, {5, 1, 8, 5, 1, true},
      {1, 5, 5, 8, 3, false}, {1, 5, 4, 8, 3, true},  {3, 3, 3, 6, 3, true}, {2, 5, 0, 3, 3, true},
      {1, 5, 5, 8, 2, true},  // leaves the interval from its end station
      {1, 5, 8, 5, 2, false}, // arrives at the end station from outside
      {3, 6, 1, 3, 2, false}, {3, 6, 3, 1, 2, true}, {1, 5, 2, 3, 7, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RangeCheck(c.a1, c.a2, c.b1, c.b2, c.mode), c.expected)
        << c.a1 << "," << c.a2 << " " << c.b1 << "," << c.b2 << " mode " << c.mode;

  std::vector<IdoMoveRec> list(4);
  list[1].KYORI = 10;
  list[2].KYORI = 20;
  list[3].KYORI = 30;
  EXPECT_EQ(FindIdx(list, 3, ">", 20), 3);
  EXPECT_EQ(FindIdx(list, 3, "=>", 20), 2);
  EXPECT_EQ(FindIdx(list, 3, "=<", 5), -1);
  EXPECT_EQ(FindIdx(list, 3, "=", 30), 3);
  EXPECT_EQ(FindIdx(list, 2, "=", 30), -1);
  EXPECT_EQ(FindIdx(list, 3, "<>", 30), -1);
}

TEST_F(Balance, OneShortHaulIsOneSegmentAtItsDistance) {
  haul(1, 5, 100); // 40 m
  EXPECT_EQ(calc(), -1);
  ASSERT_EQ(Heikou().HeikoSegCnt, 1);
  EXPECT_EQ(seg(1).KYORI, 40);
  EXPECT_EQ(seg(1).ADDKYORI, 0);
  EXPECT_EQ(seg(1).SOK_LOW, 1);
  EXPECT_EQ(seg(1).SOK_HIGH, 5);
  ASSERT_EQ(Heikou().McalAreaCnt, 1);
  EXPECT_EQ(Heikou().McalArea[1].PTNNO, 1);
  EXPECT_EQ(Heikou().McalArea[1].RYOS[1], 100.0f);
}

TEST_F(Balance, TouchingHaulsJoinOnlyWhenTheSecondLeavesTheEndStation) {
  haul(1, 3, 10);
  haul(3, 5, 10); // leaves station 3: one segment
  calc();
  EXPECT_EQ(Heikou().HeikoSegCnt, 1);

  r.ros.SokData[3].ACTION.clear();
  r.ros.SokData[3].ACTCNT = 0;
  haul(5, 3, 10); // arrives at station 3 from outside: a segment of its own
  calc();
  ASSERT_EQ(Heikou().HeikoSegCnt, 2);
  // Two segments sharing only an end station are not merged.
  EXPECT_EQ(seg(1).SOK_HIGH, 3);
  EXPECT_EQ(seg(2).SOK_LOW, 3);
}

TEST_F(Balance, OverlappingSegmentsMergeIntoTheEarlierOne) {
  haul(1, 3, 10);
  haul(4, 2, 10); // arrives from outside: opens a second segment, which overlaps the first
  calc();
  ASSERT_EQ(Heikou().HeikoSegCnt, 1);
  EXPECT_EQ(seg(1).HAULCNT, 2);
  EXPECT_EQ(seg(1).SOK_LOW, 1);
  EXPECT_EQ(seg(1).SOK_HIGH, 4);
}

TEST_F(Balance, MiddleDistanceHaulFillsASegmentUpToMethodOnesDistance) {
  // A segment of 100 m³ at 40 m, and a haul of 70 m overlapping it: 200 m³ bring it to 60 m.
  const struct {
    double ryo;
    Integer full;
    Long segments;
    double joined;
  } cases[] = {{150, 0, 1, 150}, {300, -1, 2, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ryo);
    for (SokRec& s : r.ros.SokData) {
      s.ACTION.clear();
      s.ACTCNT = 0;
    }
    haul(1, 5, 100);
    haul(2, 9, c.ryo);
    calc();
    ASSERT_EQ(Heikou().HeikoSegCnt, c.segments);
    EXPECT_EQ(seg(1).FULL, c.full);
    ASSERT_EQ(seg(1).HAULCNT, 2);
    EXPECT_EQ(seg(1).HAUL[2].RYO, c.joined);
    if (c.segments == 2) {
      EXPECT_EQ(volume(seg(2)), 100); // the rest of the long haul
      EXPECT_EQ(seg(1).KYORI, 60);
      EXPECT_EQ(Heikou().McalArea[2].PTNNO, 2);
    }
  }
}

TEST_F(Balance, PrintRunSkipsTheMiddlePassWhenTheOptionSaysSoAndThePreviewDoesNot) {
  haul(1, 5, 100);
  haul(2, 9, 300);
  Prog().IdoMvMax = 1;
  calc();
  EXPECT_EQ(seg(1).HAULCNT, 1);
  EXPECT_EQ(volume(seg(2)), 300);
  std::vector<double> bars;
  HeikouCalcPrev(r.ros, r.st, kAll, 1, 30, block, [&](double, double, double, double) { bars.push_back(0); });
  EXPECT_EQ(seg(1).HAULCNT, 2);
  EXPECT_EQ(bars.size(), 4u); // two bars for each of the two areas
}

TEST_F(Balance, LongHaulsWithoutShortOnesAreCountedOnce) {
  haul(1, 9, 50);   // 80 m: group 2
  haul(2, 20, 70);  // 180 m: group 3
  calc();
  double total = 0;
  for (Long i = 1; i <= Heikou().HeikoSegCnt; ++i) {
    total += volume(seg(i));
    EXPECT_GE(seg(i).KYORI, 0);
    EXPECT_GE(seg(i).ADDKYORI, 0);
    EXPECT_EQ(Heikou().McalArea[i].PTNNO, 2);
  }
  EXPECT_EQ(total, 120);
}

TEST_F(Balance, HaulsOfNoVolumeGiveNoAverage) {
  haul(1, 5, 0);
  calc();
  ASSERT_EQ(Heikou().HeikoSegCnt, 1);
  EXPECT_EQ(seg(1).KYORI, 0);
  EXPECT_FALSE(std::isnan(seg(1).ADDKYORI));
}

TEST_F(Balance, RefusedRunsLeaveNoTableAndTellWhy) {
  haul(1, 5, 100);
  calc();
  ASSERT_EQ(Heikou().McalAreaCnt, 1);
  r.ros.IDO_PTNCNT = 1;
  EXPECT_EQ(calc(), 0);
  EXPECT_EQ(Heikou().McalAreaCnt, 0); // never the previous run's table
  EXPECT_EQ(Heikou().HeikoSegCnt, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"平衡線計算を印字する際に使用できる移動方法は２種類です"_qs);

  r.ros.IDO_PTNCNT = 2;
  EXPECT_EQ(calc(10, 30), -1); // no haul in the range
  EXPECT_EQ(dialogs.messages.back().text, u"移動処理が行われていないため、平衡線計算が実行できませんでした"_qs);
  dialogs.messages.clear();
  HeikouCalcPrev(r.ros, r.st, kAll, 10, 30, block, [](double, double, double, double) {});
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Balance, BlockShowsTheAreaAverageAsAFraction) {
  haul(1, 5, 120);
  haul(2, 6, 120); // one segment of 240 m³ at 40 m... and a second area:
  haul(10, 20, 50);
  Prog().PrnDest = "DSP";
  Prn().PrnTarget = &PrevVp();
  PrevVp().Action(PrintControl::ActStartDoc);
  SetScaleMm();
  block.XEDAT1 = "V*L";
  block.XEDAT2 = "=";
  block.XEDAT3 = u"L＝"_qs;
  block.MATERSTR = "m";
  block.FONTSMALLESIZE = 7;
  block.FONTNOMALSIZE = 9;
  block.XWIDTH = 20;
  block.XSTRM = 5;
  calc();
  const auto texts = PageTexts(PrevVp().Doc(), 1);
  QStringList all;
  for (const PrintedText& t : texts) all << t.Text;
  EXPECT_TRUE(all.contains(u"240.000×40.000"_qs)) << all.join('|').toStdString();
  EXPECT_TRUE(all.contains(u"L＝40.000m"_qs));
  EXPECT_TRUE(all.contains(u"50.000×100.000"_qs));
  EXPECT_GT(block.XSTRT, 0);
  PrevVp().KillDoc();

  const auto areas = HeikouBlockTexts(r.ros, Heikou(), 1);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].denominator, "240.000");
  EXPECT_EQ(areas[1].VL, 5000);
}

namespace {

// Pairs of texts whose boxes overlap, as "a | b; ...".
std::string overlaps(const std::vector<std::pair<QRectF, QString>>& boxes) {
  QStringList out;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const QRectF common = boxes[i].first.intersected(boxes[j].first);
      if (common.width() > 1e-3 && common.height() > 1e-3) out << boxes[i].second + " | " + boxes[j].second;
    }
  return out.join("; ").toStdString();
}

// The TEXT entities of a DXF file as boxes in millimetres (y upwards): a fitted text spans its
// two points, any other runs one half-width character (height / 1.65) a byte.
std::vector<std::pair<QRectF, QString>> dxfTextBoxes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList l = fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
  std::vector<std::pair<QRectF, QString>> out;
  for (qsizetype i = 0; i + 1 < l.size(); i += 2) {
    if (l[i] != u"  0" || l[i + 1] != u"TEXT") continue;
    double x = 0, y = 0, x2 = 0, h = 0;
    bool fitted = false;
    QString text;
    for (i += 2; i + 1 < l.size() && l[i] != u"  0"; i += 2) {
      const QString code = l[i].trimmed(), v = l[i + 1];
      if (code == u"10") x = v.toDouble();
      else if (code == u"20") y = v.toDouble();
      else if (code == u"11") x2 = v.toDouble();
      else if (code == u"40") h = v.toDouble();
      else if (code == u"72") fitted = v.trimmed() == u"3";
      else if (code == u"1") text = v;
    }
    i -= 2;
    const double width = fitted ? x2 - x : lenB(text) * h / 1.65;
    out.emplace_back(QRectF(x, y, width, h), text);
  }
  return out;
}

} // namespace

// Two areas whose second rows are longer than their first: 186.5 m³ over 10 m by method 1 and
// 4.5 m³ over 90 m by method 2, and the same with figures of nine digits.
TEST_F(Balance, BlockTextsClearEachOtherAndTheNextBlock) {
  installedBlockStyle();
  r.ros.DORKETA = 1;
  const double volumes[][2] = {{186.5, 4.5}, {12345678.9, 1111111.1}};
  for (const auto& v : volumes) {
    SCOPED_TRACE(v[0]);
    for (SokRec& s : r.ros.SokData) s.ACTION.clear(), s.ACTCNT = 0;
    haul(1, 2, v[0]);
    haul(10, 19, v[1]);

    Prog().PrnDest = "DSP";
    Prn().PrnTarget = &PrevVp();
    PrevVp().Action(PrintControl::ActStartDoc);
    SetScaleMm();
    block.XSTRT = 0;
    ASSERT_EQ(calc(), -1);
    std::vector<std::pair<QRectF, QString>> boxes;
    for (const PrintedText& t : PageTexts(PrevVp().Doc(), 1)) {
      const QFontMetricsF m = DocFontMetrics(t.Font);
      boxes.emplace_back(QRectF(t.X, t.Y, m.horizontalAdvance(t.Text), m.height()), t.Text);
    }
    ASSERT_EQ(boxes.size(), 14u); // seven texts a block
    EXPECT_EQ(overlaps(boxes), "");
    PrevVp().KillDoc();

    Prog().PrnDest = "DXF";
    Dxf().DxfPaperW = 420;
    Dxf().DxfPaperH = 297;
    Dxf().DxfSizeN = 2.5;
    Dxf().DxfSizeS = 2;
    const QString file = makeTempDir() + "/blocks.dxf";
    ASSERT_EQ(DxfOpen(file, 1), -1);
    SetScaleUnit();
    SetFontClass("NORMAL");
    block.XSTRT = 0;
    ASSERT_EQ(calc(), -1);
    ASSERT_EQ(DxfClose(), -1);
    boxes = dxfTextBoxes(file);
    ASSERT_EQ(boxes.size(), 14u);
    EXPECT_EQ(overlaps(boxes), "");
    Prog().PrnDest = "DSP";
  }
}
