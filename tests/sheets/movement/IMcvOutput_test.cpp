#include "../masscurve/McvFixture.h"

#include "movement/IdoState.h"
#include "sheets/movement/IMcvOutput.h"
#include "sheets/movement/IMcvRoute.h"
#include "sheets/movement/IMcvStyle.h"

#include <QScopeGuard>
#include <deque>
#include <new>

namespace {

// A movement route of five stations, No. stakes 1, 3 and 5 with plus stations between them,
// and a scripted plot settings dialog: each show confirms or cancels in turn.
class IMcvOutputTest : public McvFixture {
protected:
  const IdoState savedIdo = Ido();
  const IMcvStyleRec savedStyle = IMcvStyle();
  IdoState& st = Ido();
  std::deque<bool> confirms;
  int shows = 0, unloads = 0;
  QString pap;
  struct Pass {
    Long first, last;
    QString file;
    Long sokcnt;
    QString tankyo3;
  };
  std::vector<Pass> passes;
  IMcvPrnFn prn = [this](Long f, Long l, const QString& file) {
    passes.push_back({f, l, file, ros.SOKCNT, ros.SokData[size_t(std::min<Long>(3, ros.SOKCNT))].TANKYO});
  };

  IMcvOutputTest() {
    const char* tankyo[] = {"", "12.5", "7.5", "10", "10.00"};
    for (int i = 1; i <= 5; ++i)
      station(i % 2 ? QStringLiteral("NO.") : QStringLiteral("+"), QString::number(i), QString::fromLatin1(tankyo[i - 1]), 0);
    ActRec send;
    send.ACT = ActSend;
    send.SOK = 5;
    send.RYO = 30;
    ros.SokData[3].ACTION = {ActRec{}, send};
    ros.SokData[3].ACTCNT = 1;
    ros.DSK_PRN.PLSOUT = 0;
    st = IdoState{};
    st.NoKuiList = {0, 1, 3, 5};
    st.NoKuiCnt = 3;
    st.IdoZan0 = {0, 1, 2, 3, 4, 5};
    st.IdoFus0 = {0, 10, 20, 30, 40, 50};
    st.IdoZan = {0, 0.5, 1.5, 2.5, 3.5, 4.5};
    st.IdoFus = {0, 5, 15, 25, 35, 45};
    imcv();
    SetPlotHook().Show = [this](Long, Long, const QString& p) {
      ++shows;
      pap = p;
      EXPECT_EQ(ros.SOKCNT, 5); // the dialog always sees the full route
      const bool ok = !confirms.empty() && confirms.front();
      if (!confirms.empty()) confirms.pop_front();
      McvScale().McvDlgOK = ok ? -1 : 0;
    };
    SetPlotHook().Unload = [this] { ++unloads; };
  }
  ~IMcvOutputTest() override {
    Ido() = savedIdo;
    IMcvStyle() = savedStyle;
  }
  QString imcv(const QList<std::pair<QString, QString>>& keys = {}) {
    const QString path = style(keys, QStringLiteral("I_MCV21.QXP"));
    ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
    return path;
  }
  // Runs over the whole route and checks that the route, balances and range are as before,
  // however the run ends.
  Integer run() {
    const std::vector<SokRec> sok = ros.SokData;
    const IdoState before = st;
    Long first = 1, last = 5;
    const auto asBefore = qScopeGuard([&] {
      EXPECT_EQ(ros.SOKCNT, 5);
      EXPECT_TRUE(ros.SokData == sok);
      EXPECT_EQ(st.IdoZan0, before.IdoZan0);
      EXPECT_EQ(st.IdoFus0, before.IdoFus0);
      EXPECT_EQ(st.IdoZan, before.IdoZan);
      EXPECT_EQ(st.IdoFus, before.IdoFus);
      EXPECT_EQ(first, 1);
      EXPECT_EQ(last, 5);
      EXPECT_EQ(unloads, shows > 0 ? 1 : 0);
    });
    return IMcv_OutRun(first, last, prn);
  }
};

} // namespace

TEST_F(IMcvOutputTest, CondensedRouteCarriesSkippedDistancesAndRenumbersPartners) {
  Long first = 1, last = 5;
  QString bad;
  std::optional<IMcvSavedRoute> saved = IMcv_Condense(ros, st, first, last, &bad);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ros.SOKCNT, 3);
  ASSERT_EQ(ros.SokData.size(), 4u);
  // A blank distance at station 1 reads as 0; 12.5 + 7.5 gives 20, 10 + 10.00 gives 20.
  EXPECT_EQ(ros.SokData[1].TANKYO, u"0");
  EXPECT_EQ(ros.SokData[2].TANKYO, u"20");
  EXPECT_EQ(ros.SokData[3].TANKYO, u"20");
  EXPECT_EQ(ros.SokData[2].NAME2, u"3");
  EXPECT_EQ(ros.SokData[2].ACTION[1].SOK, 3);
  EXPECT_EQ(st.IdoZan0, (std::vector<double>{0, 1, 3, 5}));
  EXPECT_EQ(st.IdoFus, (std::vector<double>{0, 5, 25, 45}));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(Prog().PrnSokSt, 1);
  EXPECT_EQ(Prog().PrnSokEd, 3);
  IMcv_Restore(ros, st, *saved, first, last);
  EXPECT_EQ(ros.SOKCNT, 5);
  EXPECT_EQ(ros.SokData[3].ACTION[1].SOK, 5);
  EXPECT_EQ(ros.SokData[5].TANKYO, u"10.00");
  EXPECT_EQ(st.IdoZan0.size(), 6u);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);
}

TEST_F(IMcvOutputTest, EachPassDrawsTheCondensedRouteAndRestoresIt) {
  confirms = {true, true, false};
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(pap, u"IDO_MCV");
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].first, 1);
  EXPECT_EQ(passes[0].last, 3);
  EXPECT_EQ(passes[0].sokcnt, 3);
  EXPECT_EQ(passes[0].tankyo3, u"20");
  EXPECT_EQ(passes[0].file, u"");
  EXPECT_TRUE(messageTexts().isEmpty());
  // XSTRT of the style is kept for the page set-up.
  EXPECT_EQ(IMcvXstrtInit(), IMcvStyle().XSTRT);
  EXPECT_EQ(IMcvStyle().DHEIGHT, McvUsableLength(IMcvStyle()));
}

TEST_F(IMcvOutputTest, AllStationsAreDrawnWhenPlusStationsAreKept) {
  ros.DSK_PRN.PLSOUT = 1;
  ros.SokData[2].TANKYO = QStringLiteral("abc"); // never read without condensing
  confirms = {true, false};
  EXPECT_EQ(run(), -1);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].last, 5);
  EXPECT_EQ(passes[0].sokcnt, 5);
}

TEST_F(IMcvOutputTest, EveryWayOutLeavesTheRouteAsItWas) {
  // Cancel at the first show.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(passes.empty());

  // Memory that runs out while a pass draws the condensed route: the route comes back and the
  // dialog goes as the failure passes on to the output run.
  shows = unloads = 0;
  confirms = {true};
  const IMcvPrnFn drawn = prn;
  prn = [](Long, Long, const QString&) { throw std::bad_alloc(); };
  EXPECT_THROW(run(), std::bad_alloc);
  prn = drawn;
  EXPECT_EQ(shows, 1);

  // A single distance that is not a number ends the run with its station named.
  shows = unloads = 0;
  ros.SokData[4].TANKYO = QStringLiteral("1O");
  confirms = {true};
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(messageTexts(), QStringList{u"測点 NO.3+4 の単距離が数値ではありません"_qs});
  ros.SokData[4].TANKYO = QStringLiteral("10");

  // No CALCNO: the message with the full path, no output, the dialog comes back.
  shows = unloads = 0;
  dialogs.messages.clear();
  const QString path = imcv({{"CALCNO", "<none>"}});
  confirms = {true, false};
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル "_qs + path + u" に誤りがあります"_qs});

  // DXF: a cancelled file dialog outputs nothing and the next OK asks again.
  shows = unloads = 0;
  dialogs.messages.clear();
  imcv();
  Prog().PrnDest = QStringLiteral("DXF");
  const QString dir = makeTempDir() + QStringLiteral("/");
  dialogs.paths = {std::nullopt, dir + QStringLiteral("x.dxf")};
  confirms = {true, true, false};
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(dialogs.fileRequests.size(), 2u);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].file, dir + QStringLiteral("x.dxf"));
  EXPECT_EQ(passes[0].sokcnt, 3);

  // "x" typed where "x.DXF" exists: asked about x.DXF; No asks for a name again.
  passes.clear();
  shows = unloads = 0;
  QFile old(dir + QStringLiteral("x.DXF"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  dialogs = ScriptedDialogs{};
  dialogs.paths = {dir + QStringLiteral("x"), std::nullopt, dir + QStringLiteral("x")};
  dialogs.answers = {MsgAnswer::No, MsgAnswer::Yes};
  confirms = {true, true, false};
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(dialogs.fileRequests.size(), 3u);
  EXPECT_EQ(messageTexts(), QStringList(2, u"x.DXF は既に存在します。\n上書きしますか？"_qs));
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].file, dir + QStringLiteral("x.DXF"));
}

TEST_F(IMcvOutputTest, LayoutNumberDecidesTheOutput) {
  struct Case {
    const char* calcno;
    bool output;
  };
  for (const Case& c : {Case{"20", false}, Case{"-1", false}, Case{"abc", true}, Case{"9.5", true}, Case{"19.5", false},
                        Case{"0", true}}) {
    SCOPED_TRACE(c.calcno);
    passes.clear();
    dialogs.messages.clear();
    shows = unloads = 0;
    const QString path = imcv({{"CALCNO", QString::fromLatin1(c.calcno)}});
    confirms = {true, false};
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(passes.size(), c.output ? 1u : 0u);
    // A number that names no layout is said, as a missing one is.
    EXPECT_EQ(messageTexts(), c.output ? QStringList{} : QStringList{"パラメータファイル " + path + " に誤りがあります"});
  }
}

TEST_F(IMcvOutputTest, StyleThatCannotBeReadOrADeclinedPlotterLayoutShowsNoDialog) {
  ros.IMACV_PRN.PFILE = QStringLiteral("none.qxp");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル読み込み時に異常が発生しました"_qs});
  dialogs.messages.clear();
  imcv({{"DEVICE", "PLT"}});
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}
