// The margins of the sheet settings (計算表設定) on a route of sixty stations, run from the main
// window's print command as the program wires its sheets, on a printer of the test's own that
// cannot print within 4.23 mm of the paper's edges. The margins come on top of a layout that
// spans the printable page: a sheet that breaks its rows onto pages takes fewer rows a page,
// one that spreads its items over pages fewer item columns, so that every station and every
// total lies on the printable page; a drawing that cannot give way refuses the margin, naming
// the largest that fits, in the sheet settings and when it is printed, and prints nothing.
#include "InkRoom.h"
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/FakePrinters.h"
#include "output/HyoSettings.h"
#include "output/PaperSize.h"
#include "output/PageBounds.h"
#include "output/PrnLayer.h"
#include "output/ui/QtPrinting.h"
#include "output/ui/frmHyoJo.h"
#include "route/RosFileWrite.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/PrintServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr double kUnprintable = 4.23; // millimetres the test's printer loses at every edge

// A sheet of the output dialog with a style of its own; the label of its total line (none for
// a sheet without one) and the method of calculation (KEIHOU) it is run with.
struct Sheet {
  const char* name;
  const char* style;
  const char* total = "";
  Integer method = 1;
};
std::ostream& operator<<(std::ostream& os, const Sheet& s) { return os << s.name << ' ' << s.style << " k" << s.method; }

// The sheets whose rows break onto pages, with every style installed for them.
const Sheet kRowSheets[] = {
    {"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp"},          {"ﾃﾞｰﾀﾘｽﾄ", "dat11.qxp"},
    {"土量計算表", "dor01.qxp", "合　計"}, {"土量計算表", "dor01.qxp", "合　計", 2},
    {"土量計算表", "dor11.qxp", "合　計"}, {"土量計算表", "dor12.qxp", "合　計"},
    {"土量集計表", "drs11.qxp", "合　　計"}, {"土量集計表", "drs21.qxp", "合　　計"},
    {"土積計算表", "dsk01.qxp", "合　計"}, {"土積計算表", "dsk02.qxp", "合　計"},
    {"重心土量計算表", "Jdor11.qxp", "合　計"}, {"重心土量計算表", "Jdor31.qxp", "合　計"},
    {"座標ﾘｽﾄ", "zlt01.qxp"},          {"重心計算表", "jsk01.qxp"},
    {"移動計算表", "I_KEI11.QXP", "合　計"}, {"移動集計表", "i_SYU01.qxp"},
};

// A text of a page, its font's height and the page it stands on.
struct Seen {
  QString text;
  QPointF at;
  double height;
};

class SheetMargins : public WiredProgram {
protected:
  std::optional<FakePrinters> printers;
  PrinterHost* wired = nullptr; // the print system's printers, as main() wires them
  int previews = 0;
  double shownPages = -1; // the page count the last preview was given
  MsgAnswer follow = MsgAnswer::Cancel; // to the offer of a list that follows a sheet

  void SetUp() override {
    WiredProgram::SetUp();
    installStyles();
    start(sampleStations(60));
    wired = Printers();
    printers.emplace();
    printers->names = {"LP1"};
    printers->defaultName = "LP1";
    printers->sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4)};
    printers->margins = QMarginsF(kUnprintable, kUnprintable, kUnprintable, kUnprintable);
    SetPrevShowHandler([this](double pages) {
      ++previews;
      shownPages = pages;
    });
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    printers.reset();
    WiredProgram::TearDown();
  }

  // Each item of each station with a stroke of five points (the coordinate list and the
  // centroid sheet).
  void addStrokes() {
    RosData& r = Ros();
    for (Long s = 1; s <= r.SOKCNT; ++s)
      for (Long k = 1; k <= r.KOUCNT; ++k) {
        MenchoSide& side = r.SokData[size_t(s)].MENCHO[size_t(k)].SIDE[r.IPMENCHO];
        if (side.STROKECNT >= 1) continue;
        side.STROKE.resize(1);
        StrokeRec& stroke = side.STROKE.emplace_back();
        side.STROKECNT = 1;
        stroke.PNT.resize(1);
        for (int p = 0; p < 5; ++p) stroke.PNT.push_back({12.5 * p, 3.25 * p});
        stroke.PNTCNT = 5;
        stroke.JUSIN.X = QStringLiteral("1.5");
        stroke.JUSIN.Y = QStringLiteral("-2.25");
      }
  }

  // Stations enough for the sheet to fill two pages or more of every envelope (a sheet of totals,
  // one): the coordinate list lists every point of every stroke and the centroid volume sheet
  // gives each station rows of its own, so they fill theirs with fewer.
  static int stationsOnEnvelopes(const Sheet& sheet) {
    const QString mode = HyoModeOfSheet(QString::fromUtf8(sheet.name));
    return mode == "ZLT" || mode == "JDOR" ? 20 : 50;
  }
  // Calls f with the print settings block of the sheet.
  template <typename F>
  static void block(const Sheet& sheet, F f) {
    RosData& r = Ros();
    const QString m = HyoModeOfSheet(QString::fromUtf8(sheet.name));
    if (m == "DAT") f(r.DAT_PRN);
    else if (m == "DOR") f(r.DOR_PRN);
    else if (m == "DRS") f(r.DRS_PRN);
    else if (m == "DSK") f(r.DSK_PRN);
    else if (m == "MCV") f(r.MCV_PRN);
    else if (m == "ZLT") f(r.ZLT_PRN);
    else if (m == "JSK") f(r.JSK_PRN);
    else if (m == "JDOR") f(r.JUDOR_PRN);
    else if (m == "I_KEI") f(r.IIDOKEI_PRN);
    else if (m == "I_SYU") f(r.ISYUKEI_PRN);
    else if (m == "I_MCV") f(r.IMACV_PRN);
  }
  // The page settings of a sheet: its style and margins (millimetres); a mass curve takes the
  // paper its style names, as the sheet settings choose it.
  void settings(const Sheet& sheet, float top, float left) {
    Ros().KEIHOU = sheet.method;
    const bool curve = QString(sheet.name).contains("ﾏｽｶｰﾌﾞ");
    block(sheet, [&](auto& p) {
      p.PFILE = QString::fromLatin1(sheet.style);
      p.TOPMAR = top;
      p.LFTMAR = left;
      if (curve) p.PAPERSIZE = QString(sheet.style).contains("22") ? 9 : 8;
    });
    const QString m = HyoModeOfSheet(QString::fromUtf8(sheet.name));
    if (m.startsWith("I_") && Prog().ModeCode != "IDO") w->mnuIdo_Click();
    if (!m.startsWith("I_") && Prog().ModeCode == "IDO") w->mnuDor_Click();
    if (m == "ZLT" || m == "JSK") addStrokes();
  }
  // The same on a paper and orientation (ORIENT 1 portrait, 2 landscape).
  void settings(const Sheet& sheet, float top, float left, Integer code, Integer orient) {
    settings(sheet, top, left);
    block(sheet, [&](auto& p) {
      p.PAPERSIZE = code;
      p.ORIENT = orient;
    });
  }
  // The paper code in the print settings of a sheet.
  static void paper(const Sheet& sheet, Integer code) {
    block(sheet, [&](auto& p) { p.PAPERSIZE = code; });
  }
  // The stored margin of a sheet: 0 top, 1 left.
  static float margin(const Sheet& sheet, int box) {
    float v = -1;
    block(sheet, [&](auto& p) { v = box == 0 ? p.TOPMAR : p.LFTMAR; });
    return v;
  }
  // Runs a button of the output dialog on the sheet (0 print, 2 preview), from the first station
  // to the last or to station `last`: a mass curve's plot settings are confirmed at their first
  // show and closed at the next, and the offers of the lists that follow some sheets are
  // answered with `follow`. The messages shown, none before.
  QStringList run(const Sheet& sheet, int button, Long last = 0) {
    dialogs.messages.clear();
    previews = 0;
    if (printers) printers->jobs.clear();
    PrevVp().KillDoc();
    frmPrintOut* d = PrintCommandOn(*w, QString::fromUtf8(sheet.name));
    EXPECT_TRUE(d);
    if (!d) return {"no output dialog"};
    int plotShows = 0;
    QTimer plot;
    QObject::connect(&plot, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmSetPlot*>(top); p && p->isVisible()) p->cmdSetPlot[plotShows++ == 0 ? 0 : 1]->click();
    });
    plot.start(20);
    if (last > 0) d->cmbPout[1]->setCurrentIndex(int(last) - 1);
    dialogs.answers = {follow, follow, follow};
    d->cmdOkCancel_Click(button);
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (const MsgRequest& m : dialogs.messages)
      if (!m.text.startsWith(QStringLiteral("移動処理が行われていない"))) texts << m.text; // no movement is planned
    return texts;
  }
  // The sheet settings of the output dialog's ［計算表設定］ on the sheet, used by `use` and then
  // closed with ｷｬﾝｾﾙ unless it closed itself.
  void sheetSettings(const Sheet& sheet, const std::function<void(frmHyoJo*)>& use) {
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      auto* h = qobject_cast<frmHyoJo*>(QApplication::activeModalWidget());
      if (!h) return;
      modal.stop();
      use(h);
      if (h->isVisible()) h->cmdOkCancel[1]->click();
    });
    modal.start(20);
    frmPrintOut* d = PrintCommandOn(*w, QString::fromUtf8(sheet.name));
    ASSERT_TRUE(d);
    d->cmdoptKeiset->click();
    d->close();
    // The closed dialog goes as the event loop lets it go between a user's commands, before the
    // next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modal.isActive()) << "no sheet settings";
  }
  static const PageDoc& doc() { return PrevVp().Doc(); }

  // The test's printer with the envelopes alone, each defined upright by its driver, which keeps
  // other margins at each of its edges.
  void envelopePrinter() {
    printers->sizes.clear();
    for (Integer code : {19, 20, 21, 22, 23, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}) {
      const QSizeF mm = PaperPageSize(code).size(QPageSize::Millimeter);
      const QPageSize upright(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                              QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
      printers->sizes << upright;
      printers->driverPapers.push_back(
          {upright, QMarginsF(3 + code % 4 * 3, 2 + code % 3 * 4, 4 + code % 5 * 2, 6 + code % 2 * 10)});
    }
    ChkPaperSize();
  }
  // The page settings of a sheet.
  static SheetPage pageOf(const Sheet& sheet) {
    SheetPage page;
    block(sheet, [&](auto& p) { page = PageOf(p); });
    return page;
  }

  // The text of the document printed into a PDF, cut out of it at the printable page; none
  // without poppler-utils.
  std::optional<QString> pdfText(const PageDoc& printed) {
    const QString pdf = makeTempDir() + "/sheet.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(PrintPages(printer, printed, 1, printed.PageCount()).printed);
    const QRectF page = PrevVp().PrintableRect(); // twips, 20 to a point
    QProcess cut;
    cut.start("pdftotext", {"-x", QString::number(int(std::ceil(page.left() / 20))), "-y",
                            QString::number(int(std::ceil(page.top() / 20))), "-W",
                            QString::number(int(page.width() / 20)), "-H", QString::number(int(page.height() / 20)),
                            pdf, "-"});
    if (!cut.waitForStarted()) return std::nullopt;
    EXPECT_TRUE(cut.waitForFinished(60000));
    return QString::fromUtf8(cut.readAllStandardOutput());
  }

  static std::vector<Seen> seen(const PageDoc& doc, int page) {
    std::vector<Seen> out;
    for (const PrintedText& t : PageTexts(doc, page))
      out.push_back({t.Text, {t.X, t.Y}, DocFontMetrics(t.Font).height()});
    return out;
  }
  // What of the document lies outside the printable page, page by page.
  static std::string outside(const PageDoc& doc) {
    std::string all;
    for (int p = 1; p <= doc.PageCount(); ++p)
      if (const std::string o = ItemsOutside(doc, p, PrevVp().PrintableRect()); !o.empty())
        all += "page " + std::to_string(p) + ":\n" + o + "\n";
    return all;
  }
  // How often each station's name appears as the sheets write it, or each item's name.
  std::map<QString, int> names(const PageDoc& doc, bool items) const {
    std::map<QString, int> count;
    const RosData& r = Ros();
    QSet<QString> known;
    for (Long s = 1; s <= r.SOKCNT && !items; ++s) {
      const SokRec& rec = r.SokData[size_t(s)];
      known << SokName_Make(r, rec.NAME1, rec.NAME2) << rec.NAME1 + rec.NAME2;
    }
    for (Long k = 1; k <= r.KOUCNT && items; ++k) known << GetKouPrnName(r, k, 3);
    for (int p = 1; p <= doc.PageCount(); ++p)
      for (const Seen& t : seen(doc, p))
        if (known.contains(t.text)) ++count[t.text];
    return count;
  }
  // The texts of each total line: on the label's line and the next one, right of the label.
  static QStringList totals(const PageDoc& doc, const QString& label) {
    QStringList out;
    for (int p = 1; p <= doc.PageCount(); ++p) {
      const std::vector<Seen> texts = seen(doc, p);
      for (const Seen& l : texts) {
        if (l.text != label) continue;
        out << l.text;
        for (const Seen& t : texts)
          if (t.at.x() > l.at.x() && t.at.y() > l.at.y() - 2 && t.at.y() < l.at.y() + 2.2 * l.height) out << t.text;
      }
    }
    out.sort();
    return out;
  }
};

// The words of a refused margin as the sheet settings say them: the largest that fits, or for a
// negative margin the least.
QString refusedAtOk(const QString& side, const QString& margin, const QString& limit) {
  return side + " " + margin + " mm では計算表が用紙の印刷できる範囲に収まりません。\n" + side + "は " + limit +
         (margin.startsWith('-') ? " mm 以上にして下さい。" : " mm 以下にして下さい。");
}
// The same as the print or preview says them.
QString refusedAtPrint(const QString& side, const QString& margin, const QString& limit) {
  return refusedAtOk(side, margin, limit) + "\n（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）";
}
// The margin a refusal names.
QString limitIn(const QString& refusal) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("は (-?[0-9.]+) mm 以[下上]")).match(refusal);
  return m.captured(1);
}

// The tests run for each sheet (and orientation) apart, each well inside its time limit.
class EachRowSheet : public SheetMargins, public testing::WithParamInterface<Sheet> {};
class EachFittedSheet : public SheetMargins, public testing::WithParamInterface<std::tuple<Sheet, Integer>> {};

} // namespace

// A top margin of 15, 20 and 30 mm: every sheet whose rows break onto pages takes fewer rows a
// page, so that every item of every page lies on the printable page, every station (or item
// row) is written as often as with the installed margin of 1 mm, and every total line holds
// what it held.
TEST_F(SheetMargins, ATopMarginTakesRowsOffEachPageAndKeepsEveryStationAndTotal) {
  for (const Sheet& sheet : kRowSheets) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    settings(sheet, 1, 1);
    ASSERT_EQ(run(sheet, 2), QStringList());
    ASSERT_EQ(previews, 1);
    const PageDoc fits = doc();
    ASSERT_EQ(outside(fits), "");
    // The summary's rows are its items, the movement summary's its hauls (which no margin
    // here pushes off); every other sheet has a row for each station.
    const bool items = QString(sheet.name) == "土量集計表";
    const std::map<QString, int> names = this->names(fits, items);
    if (!items && QString(sheet.name) != "移動集計表") {
      ASSERT_GE(names.size(), 60u);
    }
    for (float top : {15.0f, 20.0f, 30.0f}) {
      SCOPED_TRACE(top);
      settings(sheet, top, 1);
      ASSERT_EQ(run(sheet, 2), QStringList());
      EXPECT_EQ(previews, 1);
      EXPECT_EQ(outside(doc()), "");
      EXPECT_GE(doc().PageCount(), fits.PageCount());
      EXPECT_EQ(this->names(doc(), items), names);
      if (*sheet.total) {
        EXPECT_EQ(totals(doc(), QString::fromUtf8(sheet.total)), totals(fits, QString::fromUtf8(sheet.total)));
      }
    }
  }
}

// A left margin of 15, 20 and 30 mm on the sheets that spread their items over pages: their
// pages take fewer item columns (or cards side by side), so that every item of every page lies
// on the printable page and every station is still written, once for each group of items.
TEST_F(SheetMargins, ALeftMarginTakesItemColumnsOffEachPageWhereTheItemsSpreadOverPages) {
  const Sheet sheets[] = {{"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp"},          {"ﾃﾞｰﾀﾘｽﾄ", "dat11.qxp"},
                          {"土量計算表", "dor01.qxp", "合　計"}, {"土量計算表", "dor11.qxp", "合　計"},
                          {"重心土量計算表", "Jdor31.qxp", "合　計"}};
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    settings(sheet, 1, 1);
    ASSERT_EQ(run(sheet, 2), QStringList());
    const PageDoc fits = doc();
    const std::map<QString, int> names = this->names(fits, false);
    ASSERT_GE(names.size(), 60u);
    for (float left : {15.0f, 20.0f, 30.0f}) {
      SCOPED_TRACE(left);
      settings(sheet, 1, left);
      ASSERT_EQ(run(sheet, 2), QStringList());
      EXPECT_EQ(previews, 1);
      EXPECT_EQ(outside(doc()), "");
      // Each station's row as often as the items take groups of the fewer columns.
      const std::map<QString, int> now = this->names(doc(), false);
      ASSERT_EQ(now.size(), names.size());
      const int groups = now.begin()->second / names.begin()->second;
      EXPECT_GE(groups, 1);
      for (const auto& [name, count] : names) EXPECT_EQ(now.at(name), count * groups) << name.toStdString();
      if (*sheet.total) {
        EXPECT_EQ(totals(doc(), sheet.total).count(sheet.total), totals(fits, sheet.total).count(sheet.total) * groups);
      }
    }
  }
}

// A drawing that cannot give way to a margin, as printed or previewed: an official form (its
// rows and columns are fixed), the mass curves, and the tables whose columns stay together
// pushed off to the right. The margin is refused in one box naming the largest that fits;
// nothing is previewed or reaches the printer. That margin then prints wholly on the
// printable page, and a tenth of a millimetre more is refused again.
TEST_F(SheetMargins, ADrawingThatCannotGiveWayRefusesTheMarginNamingTheLargestThatFits) {
  struct Case {
    Sheet sheet;
    float top, left;
  } cases[] = {
      {{"土量計算表", "dor21.qxp"}, 15, 1},       {{"土量計算表", "dor21.qxp"}, 1, 15},
      {{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"}, 20, 1},          {{"ﾏｽｶｰﾌﾞ", "MCV22.QXP"}, 1, 15},
      {{"土量集計表", "drs11.qxp"}, 1, 15},       {{"重心土量計算表", "Jdor11.qxp"}, 1, 20},
      {{"移動計算表", "I_KEI11.QXP"}, 1, 30},     {{"移動ﾏｽｶｰﾌﾞ", "I_MCV21.QXP"}, 30, 1},
  };
  // The volume calculation sheet with area items alone: form 14.
  for (Long k = 1; k <= Ros().KOUCNT; ++k)
    if (Ros().KouData[size_t(k)].SHU == ShuSlope) Ros().KouData[size_t(k)].PJUN[2] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sheet) + " top " + std::to_string(c.top) + " left " + std::to_string(c.left));
    const bool top = c.top > 1;
    const QString side = top ? "上ﾏｰｼﾞﾝ" : "左ﾏｰｼﾞﾝ", margin = QString::number(top ? c.top : c.left);
    for (int button : {2, 0}) {
      settings(c.sheet, c.top, c.left);
      const QStringList refused = run(c.sheet, button);
      ASSERT_EQ(refused.size(), 1);
      const QString largest = limitIn(refused[0]);
      EXPECT_EQ(refused[0], refusedAtPrint(side, margin, largest));
      EXPECT_LT(largest.toDouble(), top ? c.top : c.left);
      EXPECT_EQ(previews, 0);
      EXPECT_TRUE(printers->jobs.empty());
      EXPECT_EQ(doc().PageCount(), 0);

      // One step past: the margin named prints, the one a tenth above does not.
      settings(c.sheet, top ? largest.toFloat() : 1, top ? 1 : largest.toFloat());
      ASSERT_EQ(run(c.sheet, button), QStringList());
      if (button == 2) {
        EXPECT_EQ(previews, 1);
      } else {
        ASSERT_EQ(printers->jobs.size(), 1u);
      }
      EXPECT_EQ(outside(button == 2 ? doc() : printers->printed), "");
      const float above = largest.toFloat() + 0.1f;
      settings(c.sheet, top ? above : 1, top ? 1 : above);
      EXPECT_EQ(run(c.sheet, button).size(), 1);
    }
  }
}

// The sheet settings (計算表設定) of the output dialog refuse at OK a margin that the sheet
// cannot hold, with the limit that fits, which is the one the print names: the settings stay
// open on the margin and nothing is stored. The limit is taken, and the sheet prints with it
// wholly on the printable page, also after the route was saved and opened again. A style
// chosen in place of one that gives way is checked alike. The sheets that give way are held
// to their smallest page, a station (or item) and the closing row of one item column, and
// every sheet to a least margin where a negative one pulls its drawing off the page.
TEST_F(SheetMargins, TheSheetSettingsRefuseAMarginTheSheetCannotHold) {
  struct Case {
    Sheet sheet;
    int box;       // 0 top, 1 left
    float margin;
  } cases[] = {
      {{"土量計算表", "dor21.qxp"}, 0, 15},    {{"土量計算表", "dor21.qxp"}, 1, 15},
      {{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"}, 0, 20},       {{"ﾏｽｶｰﾌﾞ", "MCV22.QXP"}, 1, 15},
      {{"土量集計表", "drs11.qxp"}, 1, 15},    {{"土積計算表", "dsk01.qxp"}, 1, 150},
      {{"重心土量計算表", "Jdor11.qxp"}, 1, 20}, {{"座標ﾘｽﾄ", "zlt01.qxp"}, 1, 90},
      {{"重心計算表", "jsk01.qxp"}, 1, 90},     {{"移動計算表", "I_KEI11.QXP"}, 1, 30},
      {{"移動ﾏｽｶｰﾌﾞ", "I_MCV21.QXP"}, 0, 30},
      // Past the smallest page of a sheet that gives way.
      {{"土量計算表", "dor01.qxp"}, 0, 175},   {{"土量計算表", "dor01.qxp"}, 0, 190},
      {{"土量計算表", "dor11.qxp"}, 1, 300},   {{"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp"}, 0, 190},
      {{"ﾃﾞｰﾀﾘｽﾄ", "dat11.qxp"}, 1, 300},      {{"土量集計表", "drs21.qxp"}, 0, 190},
      {{"土積計算表", "dsk02.qxp"}, 0, 285},   {{"移動集計表", "i_SYU01.qxp"}, 1, 300},
      // Negative margins.
      {{"土量計算表", "dor01.qxp"}, 0, -5},    {{"土量計算表", "dor01.qxp"}, 0, -20},
      {{"土量計算表", "dor01.qxp"}, 1, -5},    {{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"}, 0, -20},
  };
  for (Long k = 1; k <= Ros().KOUCNT; ++k) // form 14: area items alone
    if (Ros().KouData[size_t(k)].SHU == ShuSlope) Ros().KouData[size_t(k)].PJUN[2] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sheet) + " margin " + std::to_string(c.margin));
    const QString side = c.box == 0 ? "上ﾏｰｼﾞﾝ" : "左ﾏｰｼﾞﾝ", typed = QString::number(c.margin);
    // What the print says of the margin.
    settings(c.sheet, c.box == 0 ? c.margin : 1, c.box == 1 ? c.margin : 1);
    const QStringList atPrint = run(c.sheet, 2);
    ASSERT_EQ(atPrint.size(), 1);
    const QString limit = limitIn(atPrint[0]);
    settings(c.sheet, 1, 1);
    Prog().RosChanged = 0;
    dialogs.messages.clear();

    bool stayed = false;
    float stored = -1;
    sheetSettings(c.sheet, [&](frmHyoJo* h) {
      h->txtMar[c.box]->setText(typed);
      h->cmdOkCancel[0]->click();
      stayed = h->isVisible() && h->SSTab1->currentIndex() == 3 && h->focusWidget() == h->txtMar[c.box];
      stored = margin(c.sheet, c.box);
      h->txtMar[c.box]->setText(limit);
      h->cmdOkCancel[0]->click();
    });
    ASSERT_EQ(messageTexts(), QStringList{refusedAtOk(side, typed, limit)});
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(stored, 1); // the refused margin was not taken
    EXPECT_EQ(margin(c.sheet, c.box), limit.toFloat());
    EXPECT_EQ(Prog().RosChanged, -1); // by the OK that took the limit
    ASSERT_EQ(run(c.sheet, 2), QStringList());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(outside(doc()), "");
  }

  // A form chosen in place of a style that gives way is held to the form's largest; an OK
  // without edits keeps a stored margin as it is (the print refuses it, as above).
  const Sheet standard{"土量計算表", "dor01.qxp"};
  for (bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "form chosen" : "no edit");
    settings(choose ? standard : Sheet{"土量計算表", "dor21.qxp"}, 15, 1);
    dialogs.messages.clear();
    sheetSettings(standard, [&](frmHyoJo* h) {
      if (choose) h->cmbPtype->setCurrentIndex(int(h->StyleFileList.indexOf("dor21.qxp")));
      h->cmdOkCancel[0]->click();
    });
    if (choose) {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_TRUE(dialogs.messages[0].text.startsWith("上ﾏｰｼﾞﾝ 15 mm では")) << dialogs.messages[0].text.toStdString();
      EXPECT_EQ(Ros().DOR_PRN.PFILE, "dor01.qxp");
    } else {
      EXPECT_EQ(messageTexts(), QStringList());
      EXPECT_EQ(Ros().DOR_PRN.TOPMAR, 15);
    }
  }

  // The next start: the largest kept by the route file prints as it did.
  const Sheet form{"土量計算表", "dor21.qxp"};
  settings(form, 1, 1);
  dialogs.messages.clear();
  sheetSettings(form, [&](frmHyoJo* h) {
    h->txtMar[0]->setText("30");
    h->cmdOkCancel[0]->click();
    h->txtMar[0]->setText(dialogs.messages.empty() ? QString("30") : limitIn(dialogs.messages[0].text));
    h->cmdOkCancel[0]->click();
  });
  const float kept = Ros().DOR_PRN.TOPMAR;
  EXPECT_LT(kept, 30);
  save("margins");
  dialogs.answers = {MsgAnswer::Yes}; // the route holds the movement plan's conditions: go on
  start(dat + "r.MOK");
  EXPECT_EQ(Ros().DOR_PRN.TOPMAR, kept);
  dialogs.messages.clear();
  ASSERT_EQ(run(form, 2), QStringList());
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(outside(doc()), "");
}

namespace {

// The document drawn with margins: the one drawn without, every item moved by the margins.
std::string movedBy(const PageDoc& with, const PageDoc& without, float top, float left) {
  if (with.PageCount() != without.PageCount())
    return "pages " + std::to_string(with.PageCount()) + " instead of " + std::to_string(without.PageCount());
  const double dx = MmToTwip(left), dy = MmToTwip(top);
  for (int p = 0; p < with.PageCount(); ++p) {
    const Page &a = with.pages[size_t(p)], &b = without.pages[size_t(p)];
    if (a.size() != b.size()) return "page " + std::to_string(p + 1) + " holds other items";
    for (size_t i = 0; i < a.size(); ++i) {
      PageItem moved = b[i];
      moved.x1 += dx;
      moved.y1 += dy;
      if (moved.kind == PageItem::Line || moved.kind == PageItem::Box) {
        moved.x2 += dx;
        moved.y2 += dy;
      }
      const PageItem& got = a[i];
      const bool same = got.kind == moved.kind && got.text == moved.text && got.penWidth == moved.penWidth &&
                        got.penStyle == moved.penStyle && got.angle == moved.angle &&
                        with.fonts[got.font] == without.fonts[moved.font] && std::abs(got.x1 - moved.x1) < 1e-6 &&
                        std::abs(got.y1 - moved.y1) < 1e-6 && std::abs(got.x2 - moved.x2) < 1e-6 &&
                        std::abs(got.y2 - moved.y2) < 1e-6;
      if (!same)
        return "page " + std::to_string(p + 1) + " item " + std::to_string(i) + " " + got.text.toStdString() + " at " +
               std::to_string(got.x1) + "," + std::to_string(got.y1) + " instead of " + std::to_string(moved.x1) + "," +
               std::to_string(moved.y1);
    }
  }
  return "";
}

} // namespace

// Where everything already lies on the printable page with the margins (the installed 1 mm, the
// movement sheets' 5 mm, 5 mm on the standard volume calculation sheet), the pages are those
// drawn without margins, every item moved by the margins and nothing else.
TEST_F(SheetMargins, WhereEverythingFitsThePagesAreThoseWithoutMarginsMoved) {
  std::vector<Sheet> sheets(std::begin(kRowSheets), std::end(kRowSheets));
  sheets.push_back({"土量計算表", "dor21.qxp"});
  sheets.push_back({"ﾏｽｶｰﾌﾞ", "mcv21.qxp"});
  sheets.push_back({"ﾏｽｶｰﾌﾞ", "MCV22.QXP"});
  sheets.push_back({"移動ﾏｽｶｰﾌﾞ", "I_MCV21.QXP"});
  for (Long k = 1; k <= Ros().KOUCNT; ++k) // form 14: area items alone
    if (Ros().KouData[size_t(k)].SHU == ShuSlope) Ros().KouData[size_t(k)].PJUN[2] = 0;
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    // Run twice: the print control keeps a pen a mass curve's first ticks are drawn with.
    settings(sheet, 0, 0);
    ASSERT_EQ(run(sheet, 2), QStringList());
    ASSERT_EQ(run(sheet, 2), QStringList());
    const PageDoc without = doc();
    std::vector<float> margins{1};
    if (QString(sheet.name).startsWith("移動") || QString(sheet.style) == "dor01.qxp") margins.push_back(5);
    for (float m : margins) {
      settings(sheet, m, m);
      ASSERT_EQ(run(sheet, 2), QStringList()) << m;
      EXPECT_EQ(movedBy(doc(), without, m, m), "") << m;
    }
  }
}

// Values too wide for their cells: cut areas of 8e306 and 1e308 at two stations of the data
// list, and a net fill of a volume 300 digits long on the movement calculation sheet. Each runs past
// its cell as drawn, and the sheet is previewed and printed on its own paper, which is never
// blamed for them; 計算表設定's OK takes the page settings as they are.
TEST_F(SheetMargins, AValueTooWideForItsCellIsDrawnAndItsPaperNotBlamed) {
  const struct {
    Sheet sheet;
    std::function<void()> widen;
  } cases[] = {
      {{"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp"},
       [] {
         const Long item = GetKouByPjun(Ros(), 1, 1);
         for (auto [s, area] : {std::pair{2, "8e306"}, {3, "1e308"}})
           for (int side : {1, 2}) Ros().SokData[size_t(s)].MENCHO[size_t(item)].SIDE[side].VALUE = area;
       }},
      {{"移動計算表", "I_KEI11.QXP"},
       [] {
         // A net fill of 1e299 m³ at NO.2, which its residual soil carries.
         SokRec& rec = Ros().SokData[3];
         if (rec.ACTION.empty()) rec.ACTION.resize(1);
         rec.ACTION.push_back(ActRec{0, ActNetFill, 0, 0, 1e299, {}});
         rec.ACTCNT = Long(rec.ACTION.size()) - 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sheet));
    start(sampleStations(60));
    settings(c.sheet, 0, 0);
    c.widen();
    EXPECT_FALSE(MarginsRefused(HyoModeOfSheet(c.sheet.name), Ros(), pageOf(c.sheet)).any());
    EXPECT_EQ(run(c.sheet, 2), QStringList());
    EXPECT_EQ(previews, 1);
    bool wide = false;
    for (int p = 1; p <= doc().PageCount(); ++p)
      for (const Seen& t : seen(doc(), p)) wide = wide || t.text.trimmed().size() > 300;
    EXPECT_TRUE(wide) << "no value too wide for its cell";
    EXPECT_EQ(run(c.sheet, 0), QStringList());
    EXPECT_EQ(printers->jobs.size(), 1u);
  }
}

// 土量計算表 (dor01, laid out on A4 landscape) on ユーザー定義のサイズ on a printer whose one paper is
// 長形3号 (120 x 235 mm), so that its fonts keep their laid-out size, margins 0: 計算表設定's OK
// refuses it as the preview does, both naming the paper by its size.
TEST_F(SheetMargins, APaperOfTheUsersSizeIsRefusedAtOkAsAtThePreviewNamedByItsSize) {
  const Sheet sheet{"土量計算表", "dor01.qxp"};
  printers->defaultSize = QPageSize(QSizeF(120, 235), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  printers->sizes = {printers->defaultSize};
  settings(sheet, 1, 1, 256, 1);
  const QString refused = "用紙 120 x 235 mm では計算表が用紙の印刷できる範囲に収まりません。\n"
                          "この計算表は A4、210 x 297 mm 横 の用紙にﾚｲｱｳﾄされています。";
  dialogs.messages.clear();
  sheetSettings(sheet, [](frmHyoJo* h) {
    for (QLineEdit* m : h->txtMar) m->setText("0");
    h->cmdOkCancel[0]->click();
  });
  EXPECT_EQ(messageTexts(), QStringList{refused});
  EXPECT_EQ(margin(sheet, 0), 1.0f); // the settings stay as they were
  settings(sheet, 0, 0, 256, 1);
  const QStringList said = run(sheet, 2);
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].startsWith(refused)) << said[0].toStdString();
  EXPECT_EQ(previews, 0);
}

// What reaches the printer is what the preview shows, and printed into a PDF every station and
// the total stand within the printable page: text cut out of the PDF at the printable page
// holds them all.
TEST_F(SheetMargins, ThePrinterGetsWhatThePreviewShowsAndThePdfHoldsEveryStationOnThePrintablePage) {
  for (const Sheet& sheet : {Sheet{"土量計算表", "dor01.qxp", "合　計"}, Sheet{"土積計算表", "dsk01.qxp", "合　計"}}) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    settings(sheet, 20, 1);
    ASSERT_EQ(run(sheet, 2), QStringList());
    const PageDoc shown = doc();
    ASSERT_EQ(run(sheet, 0), QStringList());
    ASSERT_EQ(printers->jobs.size(), 1u);
    EXPECT_TRUE(printers->printed == shown);

    const std::optional<QString> cut = pdfText(shown);
    if (!cut) GTEST_SKIP() << "poppler-utils are not installed";
    const QString& text = *cut;
    QSet<int> stations;
    QRegularExpressionMatchIterator names = QRegularExpression("NO\\.\\s*(\\d+)").globalMatch(text);
    while (names.hasNext()) stations << names.next().captured(1).toInt();
    for (int s = 0; s < 60; ++s) EXPECT_TRUE(stations.contains(s)) << s;
    EXPECT_TRUE(text.contains(QRegularExpression("合\\s*計"))) << text.toStdString();
  }
}

// A print cancelled while the sheet is drawn, before it took rows off its pages or while it
// draws them afresh, shows and prints nothing and says nothing; the next print fits as ever.
TEST_F(SheetMargins, ACancelWhileTheSheetIsDrawnAfreshLeavesNothingAndTheNextPrintFits) {
  const Sheet sheet{"土量計算表", "dor01.qxp", "合　計"};
  settings(sheet, 20, 1);
  for (int at : {1, 2}) { // the second page of the first drawing, of the drawing afresh
    SCOPED_TRACE(at);
    int seen = 0;
    const std::function<void(const QString&)> status = Hooks().ShowState;
    Hooks().ShowState = [&](const QString& text) {
      if (text == "002Page" && ++seen == at) PrintOut().ExitPrintOut = -1;
      if (status) status(text);
    };
    EXPECT_EQ(run(sheet, 2), QStringList());
    Hooks().ShowState = status;
    EXPECT_EQ(seen, at);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(doc().PageCount(), 0);
    ASSERT_EQ(run(sheet, 2), QStringList());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(outside(doc()), "");
  }
}

namespace {

const QString kA3CurveOnA4 = "用紙 A4、210 x 297 mm では計算表が用紙の印刷できる範囲に収まりません。\n"
                             "この計算表は A3、297 x 420 mm 横 の用紙にﾚｲｱｳﾄされています。";

// Whether a line of the text is `line`, blanks around it aside.
bool hasLine(const QString& text, const QString& line) {
  return text.contains(QRegularExpression("^\\s*" + QRegularExpression::escape(line) + "\\s*$",
                                          QRegularExpression::MultilineOption));
}

// The pages of a document that hold nothing.
std::vector<int> blankPages(const PageDoc& doc) {
  std::vector<int> blank;
  for (int p = 1; p <= doc.PageCount(); ++p)
    if (doc.pages[size_t(p - 1)].empty()) blank.push_back(p);
  return blank;
}

} // namespace

// A mass curve is drawn at its scales on the paper its style lays it out for: printed on a
// smaller paper (the A3 curve with A4 in its print settings) it would lose the right of its
// curve and its whole station band. That paper is refused, without a margin and with a top
// margin, by the preview and the print alike, naming the paper the curve is laid out for and
// where to change it; nothing is shown or reaches the printer. The movement mass curve alike.
TEST_F(SheetMargins, AMassCurveIsRefusedOnAPaperSmallerThanItsLayout) {
  const struct {
    Sheet sheet;
    float top;
  } cases[] = {{{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"}, 1}, {{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"}, 70.8f}, {{"移動ﾏｽｶｰﾌﾞ", "I_MCV21.QXP"}, 1}};
  for (const auto& c : cases)
    for (int button : {2, 0}) {
      SCOPED_TRACE(testing::PrintToString(c.sheet) + " top " + std::to_string(c.top) + " button " +
                   std::to_string(button));
      settings(c.sheet, c.top, 1);
      paper(c.sheet, 9);
      EXPECT_EQ(run(c.sheet, button),
                QStringList{kA3CurveOnA4 + "\n（計算表様式と用紙は［計算表設定］の［帳票］で変更できます）"});
      EXPECT_EQ(previews, 0);
      EXPECT_TRUE(printers->jobs.empty());
      EXPECT_EQ(doc().PageCount(), 0);
    }
}

// On a printer without A3 the mass curve's sheet settings keep A4 when the A3 style is chosen
// (the paper follows a style only where the printer has it): OK refuses that style with the
// paper it needs, stays open on the style list and stores nothing. The A4 style taken instead
// prints on the pages the preview shows, with every station's number, added distance and
// cumulative volume on the printable page.
TEST_F(SheetMargins, TheSheetSettingsRefuseAMassCurveStyleThePaperCannotHold) {
  printers->sizes = {QPageSize(QPageSize::A4)};
  ChkPaperSize();
  const Sheet a4{"ﾏｽｶｰﾌﾞ", "MCV22.QXP"};
  settings(a4, 1, 1);
  dialogs.messages.clear();
  bool stayed = false;
  QString stored;
  sheetSettings(a4, [&](frmHyoJo* h) {
    h->cmbPtype->setCurrentIndex(int(h->StyleFileList.indexOf("mcv21.qxp")));
    h->cmdOkCancel[0]->click();
    stayed = h->isVisible() && h->SSTab1->currentIndex() == 3 && h->focusWidget() == h->cmbPtype;
    stored = Ros().MCV_PRN.PFILE;
    h->cmbPtype->setCurrentIndex(int(h->StyleFileList.indexOf("MCV22.QXP")));
    h->cmdOkCancel[0]->click();
  });
  EXPECT_EQ(messageTexts(), QStringList{kA3CurveOnA4});
  EXPECT_TRUE(stayed);
  EXPECT_EQ(stored, "MCV22.QXP");
  EXPECT_EQ(Ros().MCV_PRN.PAPERSIZE, 9);

  ASSERT_EQ(run(a4, 2), QStringList());
  ASSERT_EQ(previews, 1);
  ASSERT_EQ(run(a4, 0), QStringList());
  ASSERT_EQ(printers->jobs.size(), 1u);
  EXPECT_EQ(printers->printed.PageCount(), shownPages);
  const std::optional<QString> text = pdfText(printers->printed);
  if (!text) GTEST_SKIP() << "poppler-utils are not installed";
  const RosData& r = Ros();
  for (Long s = 1; s <= r.SOKCNT; ++s) {
    const double volume = Mcv().McvRuiVol.at(size_t(s));
    EXPECT_TRUE(hasLine(*text, "NO. " + QString::number(s - 1))) << s;
    EXPECT_TRUE(hasLine(*text, FmtNum((s - 1) * 20.0, r.SOKKETA))) << s;
    EXPECT_TRUE(hasLine(*text, FmtNum(RoundByMode(volume, Integer(r.DORRUD * 10 + r.DORKETA)), r.DORKETA))) << s;
  }
}

// 計算表設定's OK on a mass curve answers what it answers at the program's start, whatever mass
// curve was printed before in the run and at whatever scale its plot settings confirmed: after
// ﾏｽｶｰﾌﾞ mcv21 (laid out on A3) was refused on Letter at margins 30/30, or printed on A3 at 0/0,
// OK on MCV22 (A4) and on 移動ﾏｽｶｰﾌﾞ I_MCV21 (A3) at 0/0 and at margins past their limits says
// what it said before any print, and the print that follows takes the margins OK took.
TEST_F(SheetMargins, TheSheetSettingsAnswerForAMassCurveWhateverCurveWasPrintedBefore) {
  printers->sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)};
  ChkPaperSize();
  const Sheet curve{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"};
  const Sheet checked[] = {{"ﾏｽｶｰﾌﾞ", "MCV22.QXP"}, {"移動ﾏｽｶｰﾌﾞ", "I_MCV21.QXP"}};
  const std::pair<float, float> margins[] = {{0, 0}, {90, 90}};
  // What OK says of each sheet at each pair of margins typed, and the margins it stored.
  const auto okSays = [&] {
    QStringList said;
    for (const Sheet& sheet : checked)
      for (auto [top, left] : margins) {
        settings(sheet, 1, 1);
        dialogs.messages.clear();
        sheetSettings(sheet, [&](frmHyoJo* h) {
          h->txtMar[0]->setText(QString::number(top));
          h->txtMar[1]->setText(QString::number(left));
          h->cmdOkCancel[0]->click();
        });
        said << QString("%1 at %2/%3 stored %4/%5 %6")
                    .arg(sheet.style)
                    .arg(top)
                    .arg(left)
                    .arg(margin(sheet, 0))
                    .arg(margin(sheet, 1))
                    .arg(messageTexts().join('|'));
      }
    return said;
  };
  const QStringList atStart = okSays();
  ASSERT_EQ(atStart.size(), 4);
  EXPECT_EQ(atStart[0], "MCV22.QXP at 0/0 stored 0/0 ");
  EXPECT_EQ(atStart[2], "I_MCV21.QXP at 0/0 stored 0/0 ");
  for (int i : {1, 3}) EXPECT_TRUE(atStart[i].contains("stored 1/1 上ﾏｰｼﾞﾝ 90 mm では")) << atStart[i].toStdString();

  const struct {
    Integer paper;
    float margin;
    bool refused;
  } before[] = {{1, 30, true}, {8, 0, false}};
  for (const auto& b : before) {
    SCOPED_TRACE("mcv21 on paper " + std::to_string(b.paper));
    settings(curve, b.margin, b.margin);
    paper(curve, b.paper);
    EXPECT_EQ(run(curve, 0).isEmpty(), !b.refused);
    EXPECT_EQ(printers->jobs.size(), b.refused ? 0u : 1u);
    EXPECT_EQ(okSays(), atStart);
    for (const Sheet& sheet : checked) {
      settings(sheet, 0, 0);
      EXPECT_EQ(run(sheet, 0), QStringList()) << sheet.style;
      EXPECT_EQ(printers->jobs.size(), 1u) << sheet.style;
    }
  }
}

// A negative margin pulls a table up and left off the printable page, whose corner its layout
// begins at: the volume calculation sheet would lose its title "土量・面積計算表" and the top of
// every page. The preview and the print refuse it, naming the least margin, 0, and print
// nothing; with that margin the title stands on every page and every station on the printable
// page, on the pages the preview shows. A mass curve, whose frame stands clear of the paper's
// edges, keeps a negative margin that leaves it on the printable page.
TEST_F(SheetMargins, ANegativeMarginThatPullsATableOffThePageIsRefused) {
  const Sheet sheet{"土量計算表", "dor01.qxp", "合　計"};
  for (float top : {-5.0f, -20.0f})
    for (int button : {2, 0}) {
      SCOPED_TRACE(std::to_string(top) + " button " + std::to_string(button));
      settings(sheet, top, 1);
      EXPECT_EQ(run(sheet, button), QStringList{refusedAtPrint("上ﾏｰｼﾞﾝ", QString::number(top), "0")});
      EXPECT_EQ(previews, 0);
      EXPECT_TRUE(printers->jobs.empty());
      EXPECT_EQ(doc().PageCount(), 0);
    }

  settings(sheet, 0, 1);
  ASSERT_EQ(run(sheet, 2), QStringList());
  const PageDoc shown = doc();
  ASSERT_EQ(run(sheet, 0), QStringList());
  EXPECT_EQ(printers->printed.PageCount(), shownPages);
  EXPECT_TRUE(printers->printed == shown);
  EXPECT_EQ(outside(shown), "");
  const std::optional<QString> text = pdfText(printers->printed);
  if (!text) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_EQ(text->count("土量・面積計算表"), shown.PageCount()) << text->toStdString();
  for (int s = 0; s < 60; ++s) EXPECT_TRUE(text->contains(QRegularExpression(QString("NO\\.\\s*%1\\b").arg(s)))) << s;

  const Sheet curve{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"};
  settings(curve, -5, -5);
  ASSERT_EQ(run(curve, 2), QStringList());
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(outside(doc()), "");
}

// Every sheet whose rows break onto pages, with the installed margin and with a top margin of
// 40 mm that takes rows off each page, run to the station with which its rows fill exactly one
// page, to those about two pages (where a last page keeps room for its closing rows) and one
// past either; the sheets whose rows are items, hauls or points, on the whole route. The preview
// counts the pages the printer gets, and none of them is blank.
TEST_P(EachRowSheet, ThePrinterGetsThePagesThePreviewCountsWhereTheRowsFillTheirPages) {
  {
    const Sheet& sheet = GetParam();
    const QString name = QString::fromUtf8(sheet.name);
    const bool stationRows = name != "土量集計表" && name != "移動集計表" && name != "座標ﾘｽﾄ" && name != "重心計算表";
    for (float top : {1.0f, 40.0f}) {
      SCOPED_TRACE(testing::PrintToString(sheet) + " top " + std::to_string(top));
      settings(sheet, top, 1);
      ASSERT_EQ(run(sheet, 2), QStringList());
      PageDoc first = doc();
      first.pages.resize(1);
      const Long perPage = stationRows ? Long(names(first, false).size()) : 0;
      std::vector<Long> lasts{0};
      if (perPage > 0) lasts = {perPage, perPage + 1, 2 * perPage - 1, 2 * perPage, 2 * perPage + 1};
      for (Long last : lasts) {
        SCOPED_TRACE(last);
        ASSERT_EQ(run(sheet, 2, last), QStringList());
        ASSERT_EQ(previews, 1);
        const PageDoc shown = doc();
        EXPECT_EQ(shownPages, shown.PageCount());
        EXPECT_EQ(blankPages(shown), std::vector<int>());
        ASSERT_EQ(run(sheet, 0, last), QStringList());
        ASSERT_EQ(printers->jobs.size(), 1u);
        EXPECT_EQ(printers->jobs[0].last - printers->jobs[0].first + 1, int(shownPages));
        EXPECT_TRUE(printers->printed == shown);
      }
    }
  }
}

// The correction-class list that follows 土積計算表, its last line (a class's item or the empty
// line after it) falling on the last line of a page or past it, as the lines a page takes
// shrink: the preview counts the pages the printer gets, none of them blank, and every line of
// the list is there.
TEST_F(SheetMargins, TheClassListThatFollowsTheTableEndsOnItsLastLine) {
  const Sheet sheet{"土積計算表", "dsk01.qxp"};
  settings(sheet, 1, 1);
  Ros().DSK_PRN.KUBLISTON = 1;
  follow = MsgAnswer::Ok;
  const QString style = prog + "/SCR/DSK_KL01.QXP";
  const QByteArray installed = contents(style);
  const auto lines = [](const PageDoc& doc) {
    QStringList texts;
    for (int p = 1; p <= doc.PageCount(); ++p)
      for (const PrintedText& t : PageTexts(doc, p)) texts << t.Text;
    return texts;
  };
  ASSERT_EQ(run(sheet, 2), QStringList{"引き続き、補正区分一覧表を出力します\n"});
  ASSERT_EQ(previews, 2);
  ASSERT_EQ(shownPages, 1);
  const QStringList whole = lines(doc());
  for (int last = 5; last <= 20; ++last) {
    SCOPED_TRACE("LCPPAGE " + std::to_string(last));
    QByteArray lined = installed;
    lined.replace("LCPPAGE             =55", "LCPPAGE             =" + QByteArray::number(last));
    ASSERT_NE(lined, installed);
    QFile file(style);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lined);
    file.close();
    run(sheet, 2);
    ASSERT_EQ(previews, 2);
    const PageDoc shown = doc();
    EXPECT_EQ(shownPages, shown.PageCount());
    EXPECT_EQ(blankPages(shown), std::vector<int>());
    EXPECT_EQ(lines(shown), whole);
    run(sheet, 0);
    ASSERT_EQ(printers->jobs.size(), 2u);
    EXPECT_EQ(printers->jobs[1].last - printers->jobs[1].first + 1, int(shownPages));
    EXPECT_TRUE(printers->printed == shown);
  }
}

// The mass curve's first page is drawn before its furniture sets a line width: whatever sheet
// was printed or previewed before it, every line, box and dot of the curve is solid and of width
// 1 or 2, the same on every run, and the print is the page the preview showed.
TEST_F(SheetMargins, TheMassCurveIsDrawnWithItsOwnPenWhateverSheetCameBefore) {
  const Sheet curve{"ﾏｽｶｰﾌﾞ", "mcv21.qxp"};
  const auto pens = [](const PageDoc& doc) {
    std::set<std::pair<int, double>> used;
    for (const Page& page : doc.pages)
      for (const PageItem& item : page)
        if (item.kind != PageItem::Text) used.insert({item.penStyle, item.penWidth});
    return used;
  };
  std::optional<PageDoc> first;
  for (const Sheet& before : kRowSheets) {
    SCOPED_TRACE(testing::PrintToString(before));
    settings(before, 1, 1);
    ASSERT_EQ(run(before, 2), QStringList());
    settings(curve, 1, 1);
    ASSERT_EQ(run(curve, 2), QStringList());
    const PageDoc shown = doc();
    EXPECT_EQ(pens(shown), (std::set<std::pair<int, double>>{{0, 10}, {0, 20}}));
    if (!first) first = shown;
    EXPECT_TRUE(shown == *first);
    settings(before, 1, 1);
    ASSERT_EQ(run(before, 0), QStringList());
    settings(curve, 1, 1);
    ASSERT_EQ(run(curve, 0), QStringList());
    EXPECT_TRUE(printers->printed == shown);
  }
}

// On a printer whose envelopes lose other margins at each edge, each defined upright (the B6
// envelope the other way up from the paper list's), every sheet
// whose rows break onto pages is, at margins 0, either drawn on the printable page (its pens at
// most a hair beyond) or refused for its paper, printing nothing.
TEST_P(EachRowSheet, OnEnvelopesASheetWithoutMarginsIsDrawnOnThePrintablePageOrItsPaperRefused) {
  const Sheet& sheet = GetParam();
  start(sampleStations(stationsOnEnvelopes(sheet)));
  envelopePrinter();
  int refused = 0, drawn = 0;
  {
    for (Integer code : Papers().PaperList)
      for (Integer orient : {1, 2}) {
        if (code == 256) continue;
        SCOPED_TRACE(testing::PrintToString(sheet) + " paper " + std::to_string(code) + " orient " + std::to_string(orient));
        settings(sheet, 0, 0);
        block(sheet, [&](auto& p) {
          p.PAPERSIZE = code;
          p.ORIENT = orient;
        });
        const QStringList said = run(sheet, 2);
        if (!said.isEmpty()) {
          ++refused;
          ASSERT_EQ(said.size(), 1);
          EXPECT_TRUE(said[0].startsWith("用紙 " + GetPaperName(code).trimmed() + " では計算表が用紙の印刷できる範囲に収まりません。"))
              << said[0].toStdString();
          EXPECT_EQ(previews, 0);
          continue;
        }
        ++drawn;
        const QRectF room = PrevVp().PrintableRect().marginsAdded(QMarginsF(20, 20, 20, 20));
        for (int p = 1; p <= doc().PageCount(); ++p)
          ASSERT_EQ(ItemsOutside(doc(), p, room), "") << "page " << p;
      }
  }
  // 土量計算表 reaches left of the DL envelope's printable page: refused for its paper.
  if (QString::fromUtf8(sheet.style) == "dor01.qxp") {
    EXPECT_GT(refused, 0);
  }
  EXPECT_GT(drawn, 0);
}

// On the envelopes, the sheet settings take exactly the margins the print and the preview take:
// none where the sheet does not fit its paper, and the largest they name on each side, alone
// or together, where it does.
TEST_P(EachFittedSheet, OnEnvelopesTheSheetSettingsTakeTheMarginsThePrintTakes) {
  const auto& [sheet, orient] = GetParam();
  start(sampleStations(stationsOnEnvelopes(sheet)));
  envelopePrinter();
  {
    for (Integer code : Papers().PaperList) {
        if (code == 256) continue;
        SCOPED_TRACE(testing::PrintToString(sheet) + " paper " + std::to_string(code) + " orient " + std::to_string(orient));
        const QString mode = HyoModeOfSheet(QString::fromUtf8(sheet.name));
        const auto at = [&](float top, float left) { settings(sheet, top, left, code, orient); };
        at(999, 999);
        const MarginLimits named = MarginsRefused(mode, Ros(), pageOf(sheet));
        std::vector<std::pair<float, float>> margins{{0, 0}};
        if (named.top || named.left) {
          const float top = float(named.top.value_or(0)), left = float(named.left.value_or(0));
          margins.insert(margins.end(), {{top, left}, {top, 0}, {0, left}, {top + 0.1f, 0}, {0, left + 0.1f}});
        }
        for (auto [top, left] : margins) {
          SCOPED_TRACE(std::to_string(top) + "/" + std::to_string(left));
          at(top, left);
          const bool taken = !MarginsRefused(mode, Ros(), pageOf(sheet)).any();
          const QStringList said = run(sheet, 2);
          EXPECT_EQ(taken, said.isEmpty()) << said.join("|").toStdString();
        }
      }
  }
}

INSTANTIATE_TEST_SUITE_P(RowSheets, EachRowSheet, testing::ValuesIn(kRowSheets));
INSTANTIATE_TEST_SUITE_P(FittedSheets, EachFittedSheet,
                         testing::Combine(testing::ValuesIn(kRowSheets), testing::Values(Integer(1), Integer(2))));

// The data list on the B6 envelope in landscape answers the same at the sheet settings' OK as
// at the preview.
TEST_F(SheetMargins, TheDataListOnTheB6EnvelopeAnswersAtOkAsAtThePreview) {
  start(sampleStations(100));
  envelopePrinter();
  const Sheet list{"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp"};
  settings(list, 1, 1);
  block(list, [](auto& p) {
    p.PAPERSIZE = 35;
    p.ORIENT = 2;
  });
  dialogs.messages.clear();
  sheetSettings(list, [&](frmHyoJo* h) {
    h->txtMar[0]->setText("47.2");
    h->txtMar[1]->setText("81.9");
    h->cmdOkCancel[0]->click();
  });
  const QStringList atOk = messageTexts();
  settings(list, 47.2f, 81.9f);
  block(list, [](auto& p) {
    p.PAPERSIZE = 35;
    p.ORIENT = 2;
  });
  const QStringList atPreview = run(list, 2);
  ASSERT_EQ(atOk.size(), atPreview.size());
  for (qsizetype i = 0; i < atOk.size(); ++i) EXPECT_TRUE(atPreview[i].startsWith(atOk[i])) << atPreview[i].toStdString();
}

namespace {

constexpr double kPt = 72 / 25.4; // points to a millimetre

// The envelopes of the test's drivers, DL (110 x 220 mm), B6 (176 x 125 mm) and 長形3号 (120 x 235
// mm, which the paper list knows by no name), all defined wider than tall or all taller than
// wide: each driver defines DL the way up the paper list does and B6 the other way up. Each
// keeps broad edges, and other ones at each side.
std::vector<QueuePaper> driverEnvelopes(bool wide) {
  const QMarginsF edge(12 * kPt, 8 * kPt, 5 * kPt, 3 * kPt);
  const auto way = [wide](QSizeF s) { return (s.width() > s.height()) == wide ? s : s.transposed(); };
  return {{"EnvDL", way({110 * kPt, 220 * kPt}), edge},
          {"EnvB6", way({176 * kPt, 125 * kPt}), edge},
          {"EnvChou3", way({120 * kPt, 235 * kPt}), edge}};
}

// The envelopes of a driver that defines no other paper, each wider than tall and 15 mm short of
// every edge: Monarch (7 1/2 x 3 7/8 in), DL and B6. The printer lacks the papers the styles are
// laid out on, so the sheets' fonts keep their laid-out size: a table's last rows may then reach
// a hair past the printable page without margins.
std::vector<QueuePaper> envelopesAlone() {
  const double e = 15 * kPt;
  return {{"EnvMonarch", {540, 279}, {e, e, e, e}},
          {"EnvDL", {220 * kPt, 110 * kPt}, {e, e, e, e}},
          {"EnvB6", {176 * kPt, 125 * kPt}, {e, e, e, e}}};
}

// The paper of the user's size (ユーザー定義のサイズ, the printer's own paper): the queues' default
// 長形3号, A4 for a PDF file.
constexpr Integer kUserPaper = 256;

// A sheet, its orientation, the printer: a PDF file ("pdf"), a queue whose driver defines the
// envelopes wider than tall ("qxwide") or taller than wide ("qxupright") beside A4, or one whose
// driver defines envelopes alone ("qxenvelopes", envelopesAlone), and the envelope (or the user's
// size).
class EachEnvelopeSheet : public SheetMargins,
                          public testing::WithParamInterface<std::tuple<Sheet, Integer, const char*, Integer>> {};

} // namespace

// A sheet on the envelopes at margins 0, at the limits the sheet settings' OK names and 0.1 mm
// past each, printed into a PDF file (the printable page reaches the paper's edge) and on the
// queues of a print server whose drivers keep broad edges and define the envelopes each way up,
// beside A4 or alone (Monarch wider than tall, 15 mm short of each edge, as 横 prints it too):
// no word is printed past the paper's edge or in the edge the driver cannot print on, or else
// the sheet is refused, naming its paper (the user's size by its size) and the paper and
// orientation its style is laid out for, and nothing reaches the printer. The sheet settings'
// OK takes exactly the margins the print takes, and names the paper alike.
TEST_P(EachEnvelopeSheet, NothingIsPrintedPastThePaperOrInTheDriversEdge) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  const auto& [sheet, orient, queue, code] = GetParam();
  const bool pdf = QString(queue) == "pdf";
  const bool alone = QString(queue) == "qxenvelopes";
  const std::vector<QueuePaper> papers =
      pdf ? std::vector<QueuePaper>() : alone ? envelopesAlone() : driverEnvelopes(QString(queue) == "qxwide");
  const QString folder = makeTempDir();
  std::optional<PrintServer> server;
  if (!pdf) {
    server.emplace("qxtest");
    if (!server->missing().isEmpty()) GTEST_SKIP() << server->missing().toStdString();
    ASSERT_TRUE(server->failed().isEmpty()) << server->failed().toStdString();
    std::vector<QueuePaper> driven;
    if (!alone) driven.push_back({"A4", {595, 842}, {}});
    driven.insert(driven.end(), papers.begin(), papers.end());
    ASSERT_TRUE(server->addQueue(queue, driven, "Plus90"));
    if (code == kUserPaper) {
      ASSERT_TRUE(server->run("lpadmin", {"-p", queue, "-o", "PageSize=EnvChou3"}));
    }
  }
  // The coordinate sheets list every point of every stroke: fewer stations fill their pages. At
  // the largest margins taken a page of the coordinate list holds a row or two: 4 stations fill 3
  // pages at margins 0 and keep that print to a hundred pages or so.
  const QString mode = HyoModeOfSheet(QString::fromUtf8(sheet.name));
  start(sampleStations(mode == "ZLT" ? 4 : mode == "JSK" ? 20 : 60));
  printers.reset();
  SetPrinterHost(wired);
  Restore<PrinterState> kept{CurrentPrinter()};
  const QString printer = pdf ? folder + "/sheet.pdf" : QString(queue);
  CurrentPrinter().DeviceName = printer;
  const QString style = prog + "/SCR/" + sheet.style;
  const QString laidOut = GetPaperName(ReadParamValue(style, "ORGPAPERSIZE").value_or("0").toInt()).trimmed() +
                          (ReadParamValue(style, "ORGORIENT").value_or("0").toInt() == 2 ? " 横" : " 縦");
  const QString paperName = code != kUserPaper ? GetPaperName(code).trimmed() : pdf ? "210 x 297 mm" : "120 x 235 mm";
  {
    {
      const auto at = [&](float top, float left) { settings(sheet, top, left, code, orient); };
      at(999, 999);
      const MarginLimits named = MarginsRefused(mode, Ros(), pageOf(sheet));
      std::vector<std::pair<float, float>> margins{{0, 0}};
      if (named.top || named.left) {
        const float top = float(named.top.value_or(0)), left = float(named.left.value_or(0));
        margins.insert(margins.end(), {{top, left}, {top + 0.1f, 0}, {0, left + 0.1f}});
      }
      for (auto [top, left] : margins) {
        SCOPED_TRACE(std::to_string(top) + "/" + std::to_string(left));
        at(top, left);
        const MarginLimits atOk = MarginsRefused(mode, Ros(), pageOf(sheet));
        if (server) server->clearJobs();
        const QStringList said = run(sheet, pdf ? 2 : 0);
        EXPECT_EQ(!atOk.any(), said.isEmpty()) << said.join("|").toStdString();
        if (!said.isEmpty()) {
          ASSERT_EQ(said.size(), 1);
          EXPECT_TRUE(said[0].startsWith(MarginRefusalText(top, left, atOk))) << said[0].toStdString();
          if (said[0].startsWith("用紙 ")) {
            EXPECT_TRUE(said[0].startsWith("用紙 " + paperName + " では計算表が用紙の印刷できる範囲に収まりません。\n"
                                           "この計算表は " + laidOut + " の用紙にﾚｲｱｳﾄされています。"))
                << said[0].toStdString();
          }
          EXPECT_EQ(previews, 0);
          if (server) {
            EXPECT_TRUE(server->jobFiles().isEmpty());
          }
          continue;
        }
        QString file = printer;
        if (pdf) {
          ASSERT_EQ(previews, 1);
          QPrinter into(QPrinter::HighResolution);
          into.setOutputFormat(QPrinter::PdfFormat);
          into.setOutputFileName(file);
          ASSERT_TRUE(PrintPages(into, doc(), 1, doc().PageCount()).printed);
        } else {
          ASSERT_TRUE(server->jobsEnded());
          const QStringList jobs = server->jobFiles();
          ASSERT_EQ(jobs.size(), 1);
          file = server->jobsFolder() + '/' + jobs[0];
        }
        EXPECT_EQ(wordsOutside(file, papers, 90), QString());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EnvelopeSheets, EachEnvelopeSheet,
                         testing::Combine(testing::ValuesIn(kRowSheets), testing::Values(Integer(1), Integer(2)),
                                          testing::Values("pdf", "qxwide", "qxupright"),
                                          testing::Values(Integer(27), Integer(35), kUserPaper)));
INSTANTIATE_TEST_SUITE_P(EnvelopesAlone, EachEnvelopeSheet,
                         testing::Combine(testing::ValuesIn(kRowSheets), testing::Values(Integer(1), Integer(2)),
                                          testing::Values("qxenvelopes"), testing::Values(Integer(37))));


namespace {

// A landscape sheet and its paper (A4 or A3 横).
class EachLandscapeSheet : public SheetMargins, public testing::WithParamInterface<std::pair<Sheet, Integer>> {};

} // namespace

// A landscape sheet on the queues of a print server whose drivers define A4 and A3 upright and
// cannot print within 10 mm of their top edge or 4.2 mm of the others, and say they turn a
// landscape page counter-clockwise (Plus90), clockwise (Minus90) or nothing. Where the driver says,
// the 10 mm edge lies on one side of the page alone: the sheet takes a broader left margin than
// where it does not, and printed at that margin, no word lies in an edge the driver keeps, turned
// its way; the queue that does not say refuses that margin, naming the one it takes, and nothing
// reaches it.
TEST_P(EachLandscapeSheet, TheEdgesOfATurnedPageAreThoseTheDriverTurnsItOnto) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  const auto& [sheet, code] = GetParam();
  PrintServer server("qxtest");
  if (!server.missing().isEmpty()) GTEST_SKIP() << server.missing().toStdString();
  ASSERT_TRUE(server.failed().isEmpty()) << server.failed().toStdString();
  const QMarginsF edge(4.2 * kPt, 10 * kPt, 4.2 * kPt, 4.2 * kPt);
  const std::vector<QueuePaper> papers{{"A4", {595, 842}, edge}, {"A3", {842, 1191}, edge}};
  const struct {
    const char* queue;
    QByteArray says;
    int turn;
  } queues[] = {{"qxplus", "Plus90", 90}, {"qxminus", "Minus90", -90}, {"qxnone", {}, 0}};
  for (const auto& q : queues) ASSERT_TRUE(server.addQueue(q.queue, papers, q.says));
  printers.reset();
  SetPrinterHost(wired);
  Restore<PrinterState> kept{CurrentPrinter()};
  const QString mode = HyoModeOfSheet(QString::fromUtf8(sheet.name));
  // The largest left margin the sheet takes on each queue.
  std::map<QString, double> largest;
  for (const auto& q : queues) {
    CurrentPrinter().DeviceName = q.queue;
    settings(sheet, 0, 999, code, 2);
    largest[q.queue] = MarginsRefused(mode, Ros(), pageOf(sheet)).left.value_or(-1);
  }
  const double left = largest["qxplus"];
  EXPECT_EQ(largest["qxminus"], left);
  EXPECT_GT(left, largest["qxnone"]);
  const QString margin = QString::number(left, 'g', 7);
  for (const auto& q : queues) {
    SCOPED_TRACE(q.queue);
    CurrentPrinter().DeviceName = q.queue;
    settings(sheet, 0, float(left), code, 2);
    server.clearJobs();
    const QStringList said = run(sheet, 0);
    if (q.turn == 0) {
      EXPECT_EQ(said, QStringList{refusedAtPrint("左ﾏｰｼﾞﾝ", margin, QString::number(largest[q.queue], 'g', 7))});
      EXPECT_TRUE(server.jobFiles().isEmpty());
      continue;
    }
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    ASSERT_TRUE(server.jobsEnded());
    const QStringList jobs = server.jobFiles();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(wordsOutside(server.jobsFolder() + '/' + jobs[0], papers, q.turn), QString());
  }
}

INSTANTIATE_TEST_SUITE_P(LandscapeSheets, EachLandscapeSheet,
                         testing::Values(std::pair{kRowSheets[6], Integer(9)}, std::pair{kRowSheets[7], Integer(9)},
                                         std::pair{kRowSheets[14], Integer(8)}));
