// Route files whose hauls name stations outside the route (partner 0, negative, the ends of the
// 32-bit range, one past the last station): they open with a warning naming the station, the
// movement sheets and the movement mass curve with its quick preview come out as for the same
// route without those hauls, and a save writes them back unchanged.
#include "../masscurve/McvFixture.h"

#include "movement/IdoRecalc.h"
#include "movement/MoveRoute.h"
#include "movement/balance/HeikouData.h"
#include "output/PrintControl.h"
#include "output/StyleFile.h"
#include "route/RosFileWrite.h"
#include "route/RosOpen.h"
#include "route/StrayHaul.h"
#include "sheets/movement/IKeiOut.h"
#include "sheets/movement/IMcvOutput.h"
#include "sheets/movement/IMcvPrn.h"
#include "sheets/movement/IMcvStyle.h"
#include "sheets/movement/ISyuOut.h"
#include "sheets/movement/IdoMcvPrev.h"

#include <QDir>

namespace {

QString hostile(const QString& name) {
  return QStringLiteral(QXMOK_SOURCE_DIR "/tests/sheets/movement/hostile/") + name;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a route file's [SOK_ACTION] section.
QList<QByteArray> actionLines(const QByteArray& file) {
  QList<QByteArray> out;
  bool in = false;
  for (const QByteArray& line : file.split('\n')) {
    const QByteArray t = line.trimmed();
    if (t.startsWith('[')) in = t == "[SOK_ACTION]";
    else if (in && !t.isEmpty()) out << t;
  }
  return out;
}

// What the movement sheets and the movement mass curve give for the current route.
struct Outputs {
  std::vector<double> zan, fus;
  QByteArray kei, syu, dxf;
  PageDoc keiDoc, syuDoc, mcvDoc, prevDoc;
};

void expectSame(const Outputs& a, const Outputs& b) {
  EXPECT_EQ(a.zan, b.zan);
  EXPECT_EQ(a.fus, b.fus);
  EXPECT_EQ(a.kei, b.kei);
  EXPECT_EQ(a.syu, b.syu);
  EXPECT_TRUE(a.dxf == b.dxf);
  EXPECT_TRUE(a.keiDoc == b.keiDoc);
  EXPECT_TRUE(a.syuDoc == b.syuDoc);
  EXPECT_TRUE(a.mcvDoc == b.mcvDoc);
  EXPECT_TRUE(a.prevDoc == b.prevDoc);
}

class StrayHauls : public McvFixture {
protected:
  const IdoState savedIdo = Ido();
  const HeikouData savedHeikou = Heikou();
  const IMcvStyleRec savedStyle = IMcvStyle();

  StrayHauls() {
    SetPlotHook().Show = [](Long, Long, const QString&) {
      McvScale() = {100, 400, -400, 1000, 10000, 0, -1};
    };
  }
  ~StrayHauls() override {
    Ido() = savedIdo;
    Heikou() = savedHeikou;
    IMcvStyle() = savedStyle;
  }

  static void enter() {
    Prog().ModeCode = QStringLiteral("IDO");
    EnterMovement(Ros(), Ido());
  }

  Outputs outputs() {
    Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR");
    Prog().StrDquo = Prog().Datakugiri = 0;
    Ros().IIDOKEI_PRN.PFILE = QStringLiteral("I_KEI11.QXP");
    Ros().ISYUKEI_PRN.PFILE = QStringLiteral("i_SYU01.qxp");
    const QString dir = makeTempDir();
    Outputs o;
    o.zan = Ido().IdoZan;
    o.fus = Ido().IdoFus;
    Long first = 1, last = Ros().SOKCNT;
    Prog().PrnDest = QStringLiteral("FILE");
    EXPECT_EQ(IKei_Out(first, last, dir + QStringLiteral("/kei.txt"), 40, -1), -1);
    EXPECT_EQ(ISyu_Out(first, last, dir + QStringLiteral("/syu.txt")), -1);
    o.kei = readAll(dir + QStringLiteral("/kei.txt"));
    o.syu = readAll(dir + QStringLiteral("/syu.txt"));
    Prog().PrnDest = QStringLiteral("DSP");
    IKei_Out(first, last, {}, -1, -1);
    o.keiDoc = doc();
    ISyu_Out(first, last, {});
    o.syuDoc = doc();
    // The movement mass curve confirmed once in its plot settings dialog, then closed; its
    // balance-line table follows.
    const IMcvPrnFn prn = [](Long f, Long l, const QString& file) { IMcv_Prn(f, l, file); };
    int shows = 0;
    const auto show = SetPlotHook().Show;
    SetPlotHook().Show = [&](Long f, Long l, const QString& p) {
      show(f, l, p);
      if (++shows > 1) McvScale().McvDlgOK = 0;
    };
    IMcv_OutRun(first, last, prn);
    EXPECT_GT(Heikou().HeikoSegCnt, 0);
    o.mcvDoc = doc();
    Prog().PrnDest = QStringLiteral("DXF");
    shows = 0;
    dialogs.paths = {dir + QStringLiteral("/im.DXF")};
    IMcv_OutRun(first, last, prn);
    o.dxf = readAll(dir + QStringLiteral("/im.DXF"));
    SetPlotHook().Show = show;
    // The quick preview of the plot settings dialog (簡易表示), page 1.
    McvStyle style;
    EXPECT_TRUE(Plot_ReadPara(StylePath(Ros().IMACV_PRN.PFILE), style, {}));
    PrintControl pic;
    const McvPrevInput in{{QStringLiteral("400"), QStringLiteral("-400"), QStringLiteral("100"), QStringLiteral("1000"),
                           QStringLiteral("10000")},
                          QStringLiteral("5000")};
    IdoMcvPrev(pic, Ros(), Ido(), style, first, last, 1, in);
    o.prevDoc = pic.Doc();
    for (const QByteArray* text : {&o.kei, &o.syu}) EXPECT_FALSE(text->contains("-999")) << text->toStdString();
    return o;
  }

  // The current route without its stray hauls, set up for movement mode.
  static void dropStrays() {
    for (SokRec& s : Ros().SokData) {
      std::vector<ActRec> kept(1);
      for (Long k = 1; k <= s.ACTCNT && k < Long(s.ACTION.size()); ++k)
        if (!IsStrayHaul(Ros(), s.ACTION[size_t(k)])) kept.push_back(s.ACTION[size_t(k)]);
      s.ACTION = std::move(kept);
      s.ACTCNT = Long(s.ACTION.size()) - 1;
    }
    enter();
  }

  void check(const QString& name, const QStringList& named) {
    SCOPED_TRACE(name.toStdString());
    const QString path = hostile(name);
    ASSERT_TRUE(LoadRos(path));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString warning = dialogs.messages[0].text;
    EXPECT_TRUE(warning.startsWith(QStringLiteral("ファイル ") + path + QStringLiteral(" には路線にない測点を相手とする移動作業があります。")));
    for (const QString& n : named) EXPECT_TRUE(warning.contains(n)) << n.toStdString() << "\n" << warning.toStdString();
    EXPECT_EQ(warning.count(QStringLiteral("　測点 ")), named.size());
    EXPECT_EQ(actionLines(RosFileBytes(Ros())), actionLines(readAll(path)));
    const RosData opened = Ros();

    enter();
    const Outputs withStrays = outputs();
    for (const QByteArray* text : {&withStrays.kei, &withStrays.syu, &withStrays.dxf}) EXPECT_FALSE(text->isEmpty());
    for (const PageDoc* d : {&withStrays.keiDoc, &withStrays.syuDoc, &withStrays.mcvDoc, &withStrays.prevDoc})
      EXPECT_FALSE(d->pages.empty() || d->pages[0].empty());
    EXPECT_EQ(actionLines(RosFileBytes(Ros())), actionLines(readAll(path)));
    const RosData strays = Ros();
    dropStrays();
    expectSame(outputs(), withStrays);

    // After a recalculation (which drops the automatic stray hauls with the others).
    Ros() = strays;
    enter();
    Ido_Recalc(Ros(), Ido());
    const Outputs recalculated = outputs();
    Ros() = opened;
    dropStrays();
    Ido_Recalc(Ros(), Ido());
    expectSame(outputs(), recalculated);
  }
};

} // namespace

TEST_F(StrayHauls, EveryStationHoldingOneIsNamedAndTheSheetsLeaveThemOut) {
  check(QStringLiteral("stray_partners.MOK"),
        {QStringLiteral("(1) の作業 1: 相手の測点 0"), QStringLiteral("(1) の作業 2: 相手の測点 -2147483648"),
         QStringLiteral("(2) の作業 2: 相手の測点 2147483647"), QStringLiteral("(3) の作業 1: 相手の測点 6"),
         QStringLiteral("(3) の作業 2: 相手の測点 -1")});
}

TEST_F(StrayHauls, TheCondensedRouteOfTheMassCurveLeavesThemOutToo) {
  check(QStringLiteral("stray_condensed.MOK"),
        {QStringLiteral("(1) の作業 2: 相手の測点 7"), QStringLiteral("(3) の作業 1: 相手の測点 -2147483647"),
         QStringLiteral("(3) の作業 2: 相手の測点 2147483647"), QStringLiteral("(5) の作業 2: 相手の測点 0")});
}
