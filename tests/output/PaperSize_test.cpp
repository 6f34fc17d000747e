/*
 * Checks paper codes, their names and sizes, and how the choice of paper and printer behaves
 * against a fake set of printers. The fixture starts each of its tests with a blank current
 * printer and two installed ones, Office being the default. Selecting a printer changes only the
 * current state, while applying a choice also stores its name in the settings file. The last test
 * follows this through to the jobs a print control sends.
 */
#include "output/PaperSize.h"

#include "FakePrinters.h"
#include "output/PrintControl.h"

#include "route/common/Ini.h"
#include "support/TestEnv.h"
#include "route/RosData.h"
#include <gtest/gtest.h>

namespace {

class PaperTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The current printer is shared by the whole program; without this reset, paper or a device
    // set by one test would carry into the next.
    CurrentPrinter() = PrinterState{};
    printers.names = {QStringLiteral("Office"), QStringLiteral("Plotter")};
    printers.defaultName = QStringLiteral("Office");
  }
  FakePrinters printers;
};

TEST(PaperName, NamesOfTheCodes) {
  EXPECT_EQ(GetPaperName(28), u"封筒 C5、162 x 229 mm ");
  EXPECT_EQ(GetPaperName(9), u"A4、210 x 297 mm ");
  EXPECT_EQ(GetPaperName(1), u"レター、8 1/2 x 11 インチ");
  EXPECT_EQ(GetPaperName(41), u"ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ");
  EXPECT_EQ(GetPaperName(256), u"ユーザー定義のサイズ");
  // Codes without a name, zero and negative ones included, give an empty string.
  EXPECT_EQ(GetPaperName(42), QString());
  EXPECT_EQ(GetPaperName(0), QString());
  EXPECT_EQ(GetPaperName(-1), QString());
}

TEST(PaperName, SizesOfTheCodes) {
  const struct {
    int code;
    double w, h; // millimetres
  } cases[] = {{8, 297, 420}, {9, 210, 297}, {11, 148, 210}, {12, 250, 354}, {13, 182, 257},
               {1, 215.9, 279.4}, {5, 215.9, 355.6}, {4, 431.8, 279.4}};
  for (const auto& c : cases) {
    const QSizeF twips = PageTwips(PaperPageSize(c.code), PaperOrient::Portrait);
    EXPECT_NEAR(twips.width() * 25.4 / 1440, c.w, 1.01) << c.code;
    EXPECT_NEAR(twips.height() * 25.4 / 1440, c.h, 1.01) << c.code;
  }
  // Code 256, the user's own size, has a name but no fixed measurements.
  EXPECT_FALSE(PaperPageSize(256).isValid());
  EXPECT_FALSE(PaperPageSize(265).isValid());
  EXPECT_EQ(PageTwips(PaperPageSize(9), PaperOrient::Landscape),
            PageTwips(PaperPageSize(9), PaperOrient::Portrait).transposed());
}

TEST_F(PaperTest, ThePaperListHoldsWhatThePrinterTakesAndUserSize) {
  printers.sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)};
  ChkPaperSize();
  // A3, A4 and A5 are codes 8, 9 and 11. The user's size is added last and is not counted in
  // PaperMax, so the list has four entries and the maximum is 3.
  EXPECT_EQ(Papers().PaperList, (std::vector<Integer>{8, 9, 11, 256}));
  EXPECT_EQ(Papers().PaperMax, 3);

  printers.sizes.clear(); // a printer that takes none of the codes
  ChkPaperSize();
  EXPECT_EQ(Papers().PaperList, (std::vector<Integer>{256}));
  EXPECT_EQ(Papers().PaperMax, 0);
}

TEST_F(PaperTest, WithoutAPrinterTheStandardSizesAreOffered) {
  printers.names.clear();
  printers.defaultName.clear();
  ChkPaperSize();
  EXPECT_EQ(Papers().PaperList, (std::vector<Integer>{1, 5, 8, 9, 11, 12, 13, 256}));
  EXPECT_EQ(Papers().PaperMax, 7);
}

TEST_F(PaperTest, PaperRatio) {
  printers.sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)};
  // The ratio is the first paper over the second: A3 to A4 gives 1.414. The order of these calls
  // matters, as each leaves its paper selected and a refused code falls back on it.
  EXPECT_FLOAT_EQ(GetPaperRatio(9, 9), 1.0f);
  EXPECT_NEAR(GetPaperRatio(8, 9), 1.414, 0.001);
  EXPECT_NEAR(GetPaperRatio(9, 8), 0.707, 0.001);
  EXPECT_EQ(CurrentPrinter().Papersize, 8); // the printer ends on paper b
  // Code 13 is not among the printer's sizes, so A3 stays selected and is compared with itself.
  EXPECT_FLOAT_EQ(GetPaperRatio(8, 13), 1.0f); // b refused after a was taken
  EXPECT_FLOAT_EQ(GetPaperRatio(13, 11), 2.0f); // a refused: the paper before, A3, against A5
  // The user's size is the printer's own paper, whatever was selected before.
  printers.defaultSize = QPageSize(QPageSize::A4);
  // Code 256 now stands for A4, so A4 over A3 gives 0.707.
  EXPECT_NEAR(GetPaperRatio(256, 8), 0.707, 0.001);
  EXPECT_NEAR(GetPaperRatio(8, 256), 1.414, 0.001);
  EXPECT_NEAR(GetPaperRatio(11, 256), 0.705, 0.001);
}

TEST_F(PaperTest, SelectPrinterMatchesTheNameExactly) {
  EXPECT_FALSE(SelectPrinter(QStringLiteral("plotter")));
  // The refused name differs only in case, and the default printer remains the current one.
  EXPECT_EQ(CurrentPrinterName(), u"Office");
  EXPECT_TRUE(SelectPrinter(QStringLiteral("Plotter")));
  EXPECT_EQ(CurrentPrinterName(), u"Plotter");
  EXPECT_EQ(LoadPrinterName(), QString()); // selecting is not choosing: nothing is kept
}

TEST_F(PaperTest, ThePrinterChosenIsKeptInTheSettingsAndTheDefaultIsNotTouched) {
  // The settings path is shared too; it points into a temporary directory here and is cleared at
  // the end of the test.
  Prog().IniFile = makeTempDir() + QStringLiteral("/QXWINMOK.INI");
  printers.names << QStringLiteral("PLOTTER");
  // Unlike SelectPrinter, this match ignores case, so both Plotter and PLOTTER fit.
  ApplyPrinterChoice(QStringLiteral("plotter"), 2, DuplexLongEdge, PaperOrient::Landscape);
  EXPECT_EQ(CurrentPrinter().DeviceName, u"PLOTTER"); // the last of the names that match
  EXPECT_EQ(CurrentPrinter().Copies, 2);
  EXPECT_EQ(CurrentPrinter().Duplex, DuplexLongEdge);
  EXPECT_EQ(CurrentPrinter().Orientation, PaperOrient::Landscape);
  EXPECT_EQ(LoadPrinterName(), u"PLOTTER");
  EXPECT_EQ(GetIni(Prog().IniFile, QStringLiteral("ETC"), QStringLiteral("PrinterName"), QString()),
            u"PLOTTER");
  EXPECT_EQ(printers.defaultName, u"Office");

  ApplyPrinterChoice(QStringLiteral("Gone"), 1, DuplexSimplex, PaperOrient::Portrait);
  EXPECT_EQ(CurrentPrinter().DeviceName, u"PLOTTER"); // no such printer: it stays
  // The copies are taken over even though the printer was not found.
  EXPECT_EQ(CurrentPrinter().Copies, 1);

  printers.names.removeAll(QStringLiteral("PLOTTER")); // uninstalled since: the default prints
  EXPECT_EQ(CurrentPrinterName(), u"Office");
  Prog().IniFile.clear();
}

TEST_F(PaperTest, ThePrintControlPrintsOnItsDeviceWhenNotPreviewing) {
  PrintControl vp;
  EXPECT_EQ(vp.NDevices(), 2);
  EXPECT_EQ(vp.Devices(1), u"Plotter");
  // Devices are numbered from 0, so index 2 is already past the two installed ones.
  EXPECT_EQ(vp.Devices(2), QString());
  EXPECT_EQ(vp.Device(), u"Office");
  vp.Preview = true;
  vp.Action(PrintControl::ActStartDoc);
  vp.NewPage();
  vp.Action(PrintControl::ActEndDoc);
  // A previewed document sends no job when it ends.
  EXPECT_TRUE(printers.jobs.empty());

  const QString remembered = vp.Device();
  EXPECT_TRUE(vp.setDevice(QStringLiteral("Plotter")));
  EXPECT_FALSE(vp.setDevice(QStringLiteral("Nowhere")));
  vp.Preview = false;
  vp.Action(PrintControl::ActStartDoc);
  vp.NewPage();
  vp.Action(PrintControl::ActEndDoc);
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].printer, u"Plotter");
  EXPECT_EQ(printers.jobs[0].first, 1);
  // One NewPage after the start makes two pages, and the job spans both.
  EXPECT_EQ(printers.jobs[0].last, 2);

  // Setting the current printer's own name ends the separate choice of Plotter, so the later
  // SelectPrinter shows through in Device.
  EXPECT_TRUE(vp.setDevice(remembered)); // back to the current printer, and following it
  SelectPrinter(QStringLiteral("Plotter"));
  EXPECT_EQ(vp.Device(), u"Plotter");
}

} // namespace
