// 計算表設定's OK on the data list and the volume calculation sheet, as the output dialog opens
// it in the program wired as main() wires it: it takes the margins the sheet drawn on its
// smallest page leaves room for, however wide the route's texts and wherever they stand, and
// memory that runs out in its check is told while the program goes on with the settings as they
// were.
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/PaperSize.h"
#include "output/ui/frmHyoJo.h"
#include "route/common/Cp932.h"
#include "route/common/Lookups.h"
#include "support/AddressSpaceLimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class SheetSettingsOk : public WiredProgram {
protected:
  int previews = 0;

  void SetUp() override {
    WiredProgram::SetUp();
    installStyles();
    SetPrevShowHandler([this](double) { ++previews; });
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }

  // The output dialog on the sheet, as the main window's print command opens it; `use` runs on
  // it and it is closed after.
  void outputDialog(const QString& sheet, const std::function<void(frmPrintOut*)>& use) {
    frmPrintOut* d = PrintCommandOn(*w, sheet);
    ASSERT_TRUE(d) << sheet.toStdString();
    use(d);
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // 計算表設定 of the sheet, opened from the output dialog: `use` runs on it while it is shown,
  // and ｷｬﾝｾﾙ closes it unless it closed itself.
  void sheetSettings(const QString& sheet, const std::function<void(frmHyoJo*)>& use) {
    bool shown = false;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      auto* h = qobject_cast<frmHyoJo*>(QApplication::activeModalWidget());
      if (!h) return;
      modal.stop();
      shown = true;
      use(h);
      if (h->isVisible()) h->cmdOkCancel[1]->click();
    });
    modal.start(20);
    outputDialog(sheet, [](frmPrintOut* d) { d->cmdoptKeiset->click(); });
    EXPECT_TRUE(shown) << "no sheet settings";
  }
  // A copy of an installed style laid out as its smallest page: one item column, and `rows` rows
  // (one station, and the closing row of the volume calculation sheet).
  QString smallestPageOf(const QString& style, int rows) {
    QFile in(QXMOK_DATA_DIR "/SCR/" + style);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList lines = fromCp932(in.readAll()).split("\r\n");
    for (QString& line : lines) {
      if (line.startsWith("KOUPERPAGE")) line = line.section('=', 0, 0) + "=1"; // KOUPERPAGE1 and 2 by method too
      if (line.startsWith("SOKPERPAGE ")) line = "SOKPERPAGE          =" + QString::number(rows);
    }
    const QString name = "few_" + style;
    QFile out(prog + "/SCR/" + name);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(toCp932(lines.join("\r\n")));
    return name;
  }
};

// A sheet of the output dialog and its installed style.
struct Sheet {
  const char* name;
  const char* mode;
  const char* style;
  int fewestRows;
  Integer method = 1;
};

} // namespace

// Routes whose widest texts stand at single stations of later item groups (a long station name,
// a large area of the last item, a negative one, a second value set on one station, stations
// left out of the calculation), on A4 both ways up: the limits 計算表設定's OK names are those of
// the whole sheet drawn at its smallest page, every station on its own page with every item, as
// the preview draws it.
TEST_F(SheetSettingsOk, TheLimitsOkNamesAreThoseOfTheWholeSheetOnItsSmallestPage) {
  const Sheet sheets[] = {{"ﾃﾞｰﾀﾘｽﾄ", "DAT", "dat01.qxp", 1},     {"土量計算表", "DOR", "dor01.qxp", 2},
                          {"土量計算表", "DOR", "dor01.qxp", 2, 2}, {"土量計算表", "DOR", "dor11.qxp", 2},
                          {"土量計算表", "DOR", "dor12.qxp", 2, 2}};
  // The station and item of a wide text: none, or the values given to them.
  struct Wide {
    const char* label;
    std::function<void(RosData&)> widen;
  };
  const Wide routes[] = {
      {"as sampled", [](RosData&) {}},
      {"wide texts late",
       [](RosData& r) {
         // The items of the last item column of each sheet, named wider than their columns; the
         // second value set, on the lower line, on one station of theirs alone.
         for (Long s = 1; s <= r.SOKCNT; ++s)
           for (Long k = 1; k <= r.KOUCNT; ++k) r.SokData[size_t(s)].MENCHO[size_t(k)].SIDE[2].VALUE = "";
         for (Integer sheet : {1, 2}) {
           const Long last = GetKouByPjun(r, sheet, GetMaxPjun(r, sheet));
           r.KouData[size_t(last)].KNAME = "盛土の法面の面積（右側の小段から下の部分）";
           r.SokData[31].MENCHO[size_t(last)].SIDE[1].VALUE = "98765.432";
           r.SokData[31].MENCHO[size_t(last)].SIDE[2].VALUE = "7777.125";
           r.SokData[9].MENCHO[size_t(last)].SIDE[1].VALUE = "-4321.5";
         }
         r.SokData[23].NAME2 = "123456789012345";
         r.SokData[5].JOGAI = 1;
         r.SokData[26].JOGAI = 1;
         for (auto* prn : {&r.DAT_PRN.KOUPRN, &r.DOR_PRN.KOUPRN}) (*prn)[1] = (*prn)[2] = 1;
         for (auto* line : {&r.DAT_PRN.KOUUPDOWN, &r.DOR_PRN.KOUUPDOWN}) {
           (*line)[1] = 1;
           (*line)[2] = 2;
         }
       }},
  };
  for (const Wide& route : routes) {
    start(sampleStations(36));
    route.widen(Ros());
    for (const Sheet& sheet : sheets) {
      const QString style = smallestPageOf(sheet.style, sheet.fewestRows);
      for (Integer orient : {1, 2}) {
        SCOPED_TRACE(std::string(route.label) + " " + sheet.style + " method " + std::to_string(sheet.method) +
                     " orient " + std::to_string(orient));
        Ros().KEIHOU = sheet.method;
        SheetPage page{0, 0, 9, orient, style};
        for (auto* p : {&Ros().DAT_PRN.PFILE, &Ros().DOR_PRN.PFILE}) *p = style;
        for (auto* p : {&Ros().DAT_PRN.ORIENT, &Ros().DOR_PRN.ORIENT}) *p = orient;
        for (auto* p : {&Ros().DAT_PRN.PAPERSIZE, &Ros().DOR_PRN.PAPERSIZE}) *p = 9;
        for (auto* p : {&Ros().DAT_PRN.TOPMAR, &Ros().DOR_PRN.TOPMAR, &Ros().DAT_PRN.LFTMAR, &Ros().DOR_PRN.LFTMAR})
          *p = 0;
        const MarginLimits named = QString(sheet.mode) == "DAT" ? MarginHook().Dat(Ros(), page)
                                                                : MarginHook().Dor(Ros(), page);
        // The whole sheet, at no margin, in the preview.
        dialogs.messages.clear();
        previews = 0;
        outputDialog(QString::fromUtf8(sheet.name), [](frmPrintOut* d) { d->cmdOkCancel_Click(2); });
        ASSERT_EQ(messageTexts(), QStringList());
        ASSERT_EQ(previews, 1);
        const QRectF reach = PrevVp().Reach(), printable = PrevVp().PrintableRect();
        ASSERT_FALSE(reach.isNull());
        ASSERT_FALSE(named.paper);
        EXPECT_EQ(named.top, MarginLimit(printable.bottom(), reach.bottom()));
        EXPECT_EQ(named.left, MarginLimit(printable.right(), reach.right()));
        EXPECT_EQ(named.leastTop, 0.0);
        EXPECT_EQ(named.leastLeft, 0.0);
      }
    }
  }
}

// ﾃﾞｰﾀﾘｽﾄ on a route of 3,000 stations, A4 portrait, 上ﾏｰｼﾞﾝ 12 typed and OK pressed with the
// memory the process may still take limited from none to several megabytes, each limit in a
// fresh copy of the program. With the program's spare, OK takes the margin at every limit. Short
// of memory again once the spare is gone, OK either takes the margin as it does with memory, or
// tells "メモリが不足しています" once and the dialog stays with the settings as they were; OK
// pressed again then takes it.
TEST_F(SheetSettingsOk, MemoryThatRunsOutAtOkIsToldAndTheSettingsStayAsTheyWere) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  start(sampleStations(3000));
  const QString list = "ﾃﾞｰﾀﾘｽﾄ";
  Ros().DAT_PRN.PFILE = "dat01.qxp";
  Ros().DAT_PRN.PAPERSIZE = 9;
  Ros().DAT_PRN.ORIENT = 1;
  Ros().DAT_PRN.TOPMAR = 1;
  Prog().RosChanged = 0;
  // 10: taken at once; 11: told, stayed, and taken at the next OK; anything else a fault.
  const auto okAt = [&](std::optional<std::size_t> kb, bool spare = true) {
    return InChild([&] {
      int outcome = 1;
      sheetSettings(list, [&](frmHyoJo* h) {
        h->txtMar[0]->setText("12");
        dialogs.messages.clear();
        {
          std::optional<AddressSpaceLimit> limit;
          std::optional<SpareGoneLimit> spareGone;
          if (kb) {
            TakeFreeHeap();
            if (spare)
              limit.emplace(*kb << 10);
            else
              spareGone.emplace(*kb << 10);
          }
          h->cmdOkCancel[0]->click();
        }
        const QStringList told = messageTexts();
        if (!h->isVisible() && told.isEmpty() && Ros().DAT_PRN.TOPMAR == 12) {
          outcome = 10;
          return;
        }
        if (!h->isVisible() || told != QStringList{"メモリが不足しています"} || Ros().DAT_PRN.TOPMAR != 1 ||
            Prog().RosChanged != 0 || h->txtMar[0]->text() != "12")
          return;
        dialogs.messages.clear();
        h->cmdOkCancel[0]->click();
        if (!h->isVisible() && messageTexts().isEmpty() && Ros().DAT_PRN.TOPMAR == 12) outcome = 11;
      });
      return outcome;
    });
  };
  ASSERT_EQ(okAt(std::nullopt), "exit 10");
  int told = 0, taken = 0;
  for (std::size_t kb : {0, 16, 32, 64, 128, 192, 256, 384, 512, 768, 1024, 2048, 4096, 8192, 16384}) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    EXPECT_EQ(okAt(kb), "exit 10");
    const std::string ended = okAt(kb, false);
    EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
    told += ended == "exit 11";
    taken += ended == "exit 10";
  }
  EXPECT_GT(told, 0);
  EXPECT_GT(taken, 0);
#endif
}
