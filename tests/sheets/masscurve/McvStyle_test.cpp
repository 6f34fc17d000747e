/*
 * Tests the two readers of a mass-curve style and the drawing room worked out from it.
 * McvReadParam fills the shared McvStyleValues() and also sets the route's PLOTWIDTH, the DXF
 * settings in DXF mode, and may ask about a plotter layout; Plot_ReadPara fills the caller's
 * struct and leaves the route's marker size alone. Where a test needs a special style, style()
 * writes test.qxp with some keys changed, and the globals the reader consults are set before it
 * runs. McvReadParam answers -1 to go on, 0 for an unreadable file and 2 when the warning is
 * cancelled.
 */
#include "McvFixture.h"

#include "output/StyleFile.h"

#include <QSet>

using McvStyleTest = McvFixture;

// Every installed mass-curve style gives every key both readers accept.
TEST_F(McvStyleTest, InstalledStylesGiveEveryKey) {
  const QStringList keys{
      "ORGPAPERSIZE", "ORGORIENT", "PAPERHEIGHT", "STYLENAME", "DEVICE", "PAPERWIDTH", "PAPERNAME", "TLMAR",
      "TTMAR", "THEIGHT", "TWIDTH", "SOKMEILENGTH", "SOKKYOLENGTH2", "RUILENGTH", "MIDL1", "PLMAR", "PTMAR", "PRMAR",
      "PWIDTH", "PHEIGHT", "PLOTWIDTH", "SLMAR", "STMAR1", "STMAR2", "SDMAR", "DTMAR", "DHEIGHT", "DWIDTH", "DDMAR",
      "MWIDTH", "GAGEON", "GAGEX", "GAGEY", "GAGELNG", "SLANT", "SCALESP", "DXFLARGESIZE", "DXFSMALLESIZE",
      "DXFNOMALSIZE", "FONTLARGESIZE", "FONTSMALLESIZE", "FONTNOMALSIZE", "SLDTOP", "SLDLFT", "SLDRGT", "XLMAR",
      "XTMAR", "XWIDTH", "XHEIGHT", "XEDAT1", "CALCNO", "CALCTYPE"};
  int plotters = 0;
  for (const char* name : {"mcv21.qxp", "MCV22.QXP", "MCV23.QXP"}) {
    SCOPED_TRACE(name);
    // The set compares case-sensitively, so a key counts as found only if it reaches the callback
    // in capitals.
    QSet<QString> found;
    QString device, calcType;
    ASSERT_TRUE(ReadStyleLines(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + QString::fromLatin1(name),
                               [&](const QString& k, const QString& v) {
                                 found.insert(k);
                                 if (k == u"DEVICE") device = v;
                                 if (k == u"CALCTYPE") calcType = v;
                               }));
    for (const QString& k : keys) EXPECT_TRUE(found.contains(k)) << k.toStdString();
    EXPECT_EQ(calcType, u"MCV");
    plotters += device == u"PLT";
    // The layout leaves room to draw in, and the band lies on the paper.
    McvStyle s;
    ASSERT_TRUE(Plot_ReadPara(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + QString::fromLatin1(name), s, {}));
    EXPECT_GT(McvUsableLength(s), 0);
    EXPECT_GT(McvUsableHeight(s), 0);
    // The band fills the drawing room exactly. DHEIGHT pairs with the usable length because that
    // length is taken from PHEIGHT, and DWIDTH with the usable height, taken from PWIDTH.
    EXPECT_EQ(s.DHEIGHT, McvUsableLength(s));
    EXPECT_EQ(s.DWIDTH, McvUsableHeight(s));
  }
  EXPECT_EQ(plotters, 1);
}

TEST_F(McvStyleTest, KeysAnyCaseLaterLineWinsAndMissingKeysKeepTheirValues) {
  // The trailing blank makes "PTMAR " a separate entry here, yet the reader takes it for the same
  // key, so 12 replaces 11. 70000 is above 32767, the largest 16-bit value.
  style({{"pwidth", "123"}, {"PTMAR", "11"}, {"PTMAR ", "12"}, {"SLANT", "70000"}});
  // Preset so that a rejected SLANT shows as the old value surviving the read.
  McvStyleValues().SLANT = 1;
  McvStyleValues().XHEIGHT = 0;
  ASSERT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
  const McvStyle& s = McvStyleValues();
  EXPECT_EQ(s.PWIDTH, 123);
  EXPECT_EQ(s.PTMAR, 12);
  EXPECT_EQ(s.SLANT, 1); // outside the 16-bit range: kept
  EXPECT_EQ(s.STYLENAME, u"マスカーブ A3横");
  // The style's PLOTWIDTH replaces the route's marker size.
  ros.MCV_PRN.PLOTWIDTH = 3;
  style({{"PLOTWIDTH", "7"}});
  ASSERT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
  EXPECT_EQ(ros.MCV_PRN.PLOTWIDTH, 7);
  EXPECT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/missing.qxp")), 0);
}

// The warning about a plotter layout comes only for the ordinary printer, only for exactly
// "PLT", and names the style read so far.
TEST_F(McvStyleTest, PlotterLayoutWarning) {
  // In the rows that expect no message the scripted answer is Cancel, so a warning shown by
  // mistake would also change the result from -1 to 2.
  struct Case {
    const char* dest;
    Integer usePlotter;
    const char* device;
    MsgAnswer answer;
    size_t messages;
    Integer result;
  } cases[] = {
      {"PRN", 0, "PLT", MsgAnswer::Ok, 1, -1},     {"DSP", 0, "PLT", MsgAnswer::Cancel, 1, 2},
      {"PRN", 0, "plt", MsgAnswer::Cancel, 0, -1}, {"PRN", 0, "PLT ", MsgAnswer::Cancel, 0, -1},
      {"PRN", -1, "PLT", MsgAnswer::Cancel, 0, -1}, {"DXF", 0, "PLT", MsgAnswer::Cancel, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dest) + " " + c.device);
    dialogs.messages.clear();
    // Assigned afresh for each row, since a row without a warning leaves its answer unused.
    dialogs.answers = {c.answer};
    Prog().PrnDest = QString::fromLatin1(c.dest);
    Prog().UsePlotter = c.usePlotter;
    style({{"DEVICE", QString::fromLatin1(c.device)}});
    EXPECT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), c.result);
    // Must stop the test on a mismatch, because messages[0] is read next.
    ASSERT_EQ(dialogs.messages.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(dialogs.messages[0].text,
                u"現在設定されている様式は マスカーブ A3横です\nこの様式ではプリンタに正常に出力できない場合があります");
      EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::OkCancel);
      EXPECT_EQ(dialogs.messages[0].caption, u"QX-MOK 土量計算システム");
    }
  }
}

TEST_F(McvStyleTest, DxfModeSetsPaperAndTextHeights) {
  Prog().PrnDest = QStringLiteral("DXF");
  // A value other than 0, so that the reset by the reader can be seen.
  Prn().DxfOriginY = 5;
  // Without size keys the defaults hold; the later line of a class decides.
  style({{"DXFLARGESIZE", "<none>"}, {"FONTLARGESIZE", "<none>"}, {"DXFNOMALSIZE", "1.5"}, {"FONTNOMALSIZE", "9"}});
  ASSERT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
  EXPECT_EQ(Dxf().DxfSizeL, 2.5);
  EXPECT_EQ(Dxf().DxfSizeS, 2.0); // DXFSMALLESIZE 2 comes after FONTSMALLESIZE 7
  EXPECT_DOUBLE_EQ(Dxf().DxfSizeN, 1.5); // DXFNOMALSIZE is the later line here
  // A3 landscape in millimetres, 297 high and 420 wide.
  EXPECT_EQ(Dxf().DxfPaperH, 297);
  EXPECT_EQ(Dxf().DxfPaperW, 420);
  EXPECT_EQ(Prn().DxfOriginY, 0);
  // FONTNOMALSIZE after DXFNOMALSIZE: that later line decides.
  style({{"DXFNOMALSIZE", "<none>"}, {"FONTNOMALSIZE", "<none>"}});
  // Both keys are taken out and then appended by hand, which fixes their order in the file
  // whatever place style() gives them.
  QFile f(Prog().Scrdir + QStringLiteral("/test.qxp"));
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("DXFNOMALSIZE        =1.5\r\nFONTNOMALSIZE       =9\r\n");
  // Closing writes out the buffered lines; without it the reader could miss them.
  f.close();
  ASSERT_EQ(McvReadParam(f.fileName()), -1);
  EXPECT_EQ(Dxf().DxfSizeN, 9);
}

TEST_F(McvStyleTest, DialogReaderKeepsItsOwnCopyAndSelectsThePreviewPaper) {
  // Differs from the style's 7.5, so a reader that wrote through to the route would be noticed.
  ros.MCV_PRN.PLOTWIDTH = 3;
  const QString path = style({{"PAPERNAME", "a3"}, {"PLOTWIDTH", "7.5"}, {"XEDAT1", "ABC"}, {"XHEIGHT", "12.5"}});
  McvStyle copy;
  QStringList papers;
  ASSERT_TRUE(Plot_ReadPara(path, copy, [&](const QString& p) { papers << p; }));
  EXPECT_EQ(papers, QStringList{"a3"});
  EXPECT_EQ(copy.PLOTWIDTH, 7.5);
  EXPECT_EQ(copy.XEDAT1, u"ABC");
  // 12.5 has an exact binary form, so comparing with a float needs no tolerance.
  EXPECT_EQ(copy.XHEIGHT, 12.5f);
  EXPECT_EQ(ros.MCV_PRN.PLOTWIDTH, 3);
  EXPECT_TRUE(copy.STYLENAME.isEmpty()); // not a key of this reader
  EXPECT_FALSE(Plot_ReadPara(Prog().Scrdir + QStringLiteral("/none.qxp"), copy, {}));
}

TEST_F(McvStyleTest, UsableLengthsNeverBelowZero) {
  McvStyle s;
  s.PHEIGHT = 40;
  // The four margins take 40 from PHEIGHT and SLMAR counts on both sides: 40 - 40 = 0 and 100 - 2
  // * 30 = 40. Below, 39 - 40 and 100 - 2 * 51 are negative and both give 0.
  s.STMAR2 = s.DTMAR = s.DDMAR = s.SDMAR = 10;
  s.PWIDTH = 100;
  s.SLMAR = 30;
  EXPECT_EQ(McvUsableLength(s), 0);
  EXPECT_EQ(McvUsableHeight(s), 40);
  s.PHEIGHT = 39;
  s.SLMAR = 51;
  EXPECT_EQ(McvUsableLength(s), 0);
  EXPECT_EQ(McvUsableHeight(s), 0);
}
