// Figures past the range of a double on the earth accumulation table and the centroid volume
// sheet: a sheet that would write one is refused with a box naming where, as text and on
// paper, and nothing is shown or written.
#include "sheets/accumulation/DskOutput.h"
#include "sheets/centroid/JdorPrint.h"
#include "sheets/centroid/JdorStyle.h"

#include "accumulation/DskRoute.h"
#include "output/PrintRun.h"
#include "volume/VolDocFixture.h"

namespace {

using Entry = Integer (*)(Long, Long, const QString&, Long, Long);

// How a sheet is output: with an installed style file, printed unless `text`.
struct Way {
  Entry entry;
  const char* style;
  bool text = false;
};

const Way kWays[] = {
    {DosekiOutput, "dsk01.qxp"}, {DosekiOutput, "dsk02.qxp"}, {DosekiOutput, "dsk02.qxp", true},
    {Jdor_PrintOut, "Jdor11.qxp"}, {Jdor_PrintOut, "Jdor31.qxp"}, {Jdor_PrintOut, "", true},
};

class SheetOverflow : public VolDocFixture {
protected:
  DskRoute r;
  QString file;

  void SetUp() override {
    VolDocFixture::SetUp();
    dialogs.defaultAnswer = MsgAnswer::Cancel; // a refused text file is given up
    file = QDir(makeTempDir()).filePath(QStringLiteral("out.txt"));
    PrintOut().SheetKind = 4;
    PrintOut().TuikyoInit = PrintOut().McvRuiInit = 0;
    JdorStyleValues() = JdorStyle{};
    r.ros.JUDOR_PRN.KOUPRN = 1;
    r.kub(QStringLiteral("土砂"), 0);
    r.kub(QStringLiteral("盛土"), 1);
  }

  // An item of class kub at position pos of the table and, when `centroid`, of the centroid
  // sheet.
  void item(const QString& name, Integer shu, Long kub, Integer pos, bool centroid) {
    const Long k = r.item(name, shu, kub, pos, pos);
    r.ros.KouData[size_t(k)].PJUN[8] = centroid ? Integer(pos) : Integer(0);
  }
  // Stations NO.0.. with the single distance d (0 at the first) and the values of value set 1
  // in item order.
  void stations(const QString& d, std::initializer_list<std::initializer_list<const char*>> values) {
    int n = 0;
    for (const auto& v : values) r.no(n, n ? d : QStringLiteral("0"), v), ++n;
  }

  // Runs the sheet one way; the texts of the boxes it showed.
  QStringList run(const Way& w) {
    dialogs.messages.clear();
    shownPages = -1;
    QFile::remove(file);
    Prog().PrnDest = QString::fromUtf8(w.text ? "FILE" : "DSP");
    if (*w.style) installStyle(QString::fromUtf8(w.style));
    r.ros.DSK_PRN.PFILE = r.ros.JUDOR_PRN.PFILE = QString::fromUtf8(w.style);
    Ros() = r.ros;
    w.entry(1, r.ros.SOKCNT, file, 30, 1);
    return messageTexts();
  }

  // Every way is refused with the one box naming the place; nothing is shown or written.
  void expectRefused(const QString& place) {
    const QString box = QStringLiteral("オーバーフローしました。\n") + place;
    for (const Way& w : kWays) {
      SCOPED_TRACE(std::string(w.style) + (w.text ? " text" : ""));
      const QStringList boxes = run(w);
      ASSERT_FALSE(boxes.isEmpty());
      for (const QString& b : boxes) EXPECT_EQ(b.toStdString(), box.toStdString());
      EXPECT_EQ(shownPages, -1);
      EXPECT_FALSE(QFile::exists(file));
    }
  }
};

} // namespace

// Areas of 1e308 at NO.0 and NO.1: their average at NO.1 is beyond any number.
TEST_F(SheetOverflow, AnAverageBeyondAnyNumberIsRefusedNamingItsStation) {
  item(QStringLiteral("切土"), ShuCut, 1, 1, true);
  stations(QStringLiteral("20"), {{"1e308"}, {"1e308"}, {"0"}});
  expectRefused(QStringLiteral("NO.1"));
}

// Cut and fill volumes of 1e308 at NO.1 and NO.2, each finite, the cumulative volume 0: the
// totals are not.
TEST_F(SheetOverflow, ATotalBeyondAnyNumberIsRefusedNamingItsLabel) {
  item(QStringLiteral("切土"), ShuCut, 1, 1, true);
  item(QStringLiteral("盛土"), ShuFill, 2, 2, false);
  stations(QStringLiteral("100"), {{"1e306", "1e306"}, {"1e306", "1e306"}, {"1e306", "1e306"}});
  expectRefused(QStringLiteral("合　計"));
}
