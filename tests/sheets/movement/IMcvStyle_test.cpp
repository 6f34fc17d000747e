#include "../masscurve/McvFixture.h"

#include "output/StyleFile.h"
#include "sheets/movement/IMcvStyle.h"

#include <QSet>

namespace {

class IMcvStyleTest : public McvFixture {
protected:
  const IMcvStyleRec savedStyle = IMcvStyle();
  const DxfState savedDxf = Dxf();
  const double savedOrigin = Prn().DxfOriginY;
  ~IMcvStyleTest() override {
    IMcvStyle() = savedStyle;
    Dxf() = savedDxf;
    Prn().DxfOriginY = savedOrigin;
  }
  QString imcv(const QList<std::pair<QString, QString>>& keys = {}) {
    return style(keys, QStringLiteral("I_MCV21.QXP"));
  }
};

} // namespace

// Every installed movement style gives every key the reader accepts, and one is for a plotter.
TEST_F(IMcvStyleTest, InstalledStylesGiveEveryKey) {
  const QStringList keys{
      "CALCTYPE", "CALCNO", "STYLENAME", "DEVICE", "PAPERNAME", "PAPERHEIGHT", "PAPERWIDTH", "PLOTWIDTH", "SCALE",
      "ORGPAPERSIZE", "ORGORIENT", "TLMAR", "TTMAR", "THEIGHT", "MIDL1", "SOKMEILENGTH", "SOKKYOLENGTH2", "RUILENGTH",
      "SOKMEIMID", "SOKKYOMID2", "RUIKAMID", "SLDTOP", "SLDLFT", "TWIDTH", "SLDRGT", "PTMAR", "PHEIGHT", "PRMAR",
      "PWIDTH", "PLMAR", "SLMAR", "STMAR1", "STMAR2", "DTMAR", "DDMAR", "SDMAR", "MWIDTH", "DHEIGHT", "DWIDTH",
      "XLMAR", "XWIDTH", "XTMAR", "XSTRT", "XSTRM", "XEDAT1", "XEDAT2", "XEDAT3", "MATERSTR", "XHEIGHT", "GAGEON",
      "GAGEX", "GAGEY", "GAGELNG", "SLANT", "SCALESP", "FONTNOMALSIZE", "FONTSMALLESIZE", "FONTLARGESIZE",
      "DXFNOMALSIZE", "DXFSMALLESIZE", "DXFLARGESIZE"};
  int plotters = 0;
  for (const char* name : {"I_MCV21.QXP", "I_MCV23.QXP"}) {
    SCOPED_TRACE(name);
    const QString path = QStringLiteral(QXMOK_DATA_DIR "/SCR/") + QString::fromLatin1(name);
    QSet<QString> found;
    QString device, calcType;
    ASSERT_TRUE(ReadStyleLines(path, [&](const QString& k, const QString& v) {
      found.insert(k);
      if (k == u"DEVICE") device = v;
      if (k == u"CALCTYPE") calcType = v;
    }));
    for (const QString& k : keys) EXPECT_TRUE(found.contains(k)) << k.toStdString();
    EXPECT_EQ(calcType, u"IMCV");
    plotters += device == u"PLT";
    Prog().UsePlotter = -1;
    ASSERT_EQ(IMcv_ReadPara(path), -1);
    const IMcvStyleRec& s = IMcvStyle();
    EXPECT_GT(McvUsableLength(s), 0);
    EXPECT_GT(McvUsableHeight(s), 0);
    // The curve region lies below the text strip and the band below the curve region.
    EXPECT_GE(s.XLMAR - s.PLMAR - s.PWIDTH, 0);
    EXPECT_LE(s.TLMAR + s.SOKMEILENGTH + s.SOKKYOLENGTH2 + s.RUILENGTH, s.PLMAR);
  }
  EXPECT_EQ(plotters, 1);
}

TEST_F(IMcvStyleTest, ValuesPlotWidthAndMissingFile) {
  const QString path = imcv({{"ptmar", "11"}, {"PTMAR ", "12"}, {"XEDAT2", "Σ"}, {"SLANT", "70000"}});
  IMcvStyle().SLANT = 5;
  ASSERT_EQ(IMcv_ReadPara(path), -1);
  const IMcvStyleRec& s = IMcvStyle();
  EXPECT_EQ(s.PTMAR, 12);
  EXPECT_EQ(s.SLANT, 5); // outside the 16-bit range: kept
  EXPECT_EQ(s.XEDAT2, u"Σ");
  EXPECT_EQ(s.RUIKAMID, u"累加土量");
  EXPECT_EQ(s.XSTRM, 5);
  // PLOTWIDTH replaces the movement sheets' marker size, halves going to even.
  for (const auto& [text, want] : std::vector<std::pair<QString, Integer>>{{"2.5", 2}, {"3.5", 4}, {"70000", 4}}) {
    ASSERT_EQ(IMcv_ReadPara(imcv({{"PLOTWIDTH", text}})), -1);
    EXPECT_EQ(ros.IDO_PRN.PLOTWIDTH, want) << text.toStdString();
  }
  // A file that cannot be opened changes nothing, not even the DXF origin.
  Prog().PrnDest = QStringLiteral("DXF");
  Prn().DxfOriginY = 123;
  EXPECT_EQ(IMcv_ReadPara(Prog().Scrdir + QStringLiteral("/missing.qxp")), 0);
  EXPECT_EQ(Prn().DxfOriginY, 123);
  EXPECT_EQ(IMcvStyle().PTMAR, 30); // as the last file read left it
}

TEST_F(IMcvStyleTest, DxfPaperTextHeightsAndOrigin) {
  Dxf().DxfPaperH = 1;
  ASSERT_EQ(IMcv_ReadPara(imcv({{"PAPERHEIGHT", "300"}})), -1);
  EXPECT_EQ(Dxf().DxfPaperH, 1); // only in DXF mode
  Prog().PrnDest = QStringLiteral("DXF");
  ASSERT_EQ(IMcv_ReadPara(imcv({{"PAPERHEIGHT", "300"}, {"XLMAR", "240"}, {"XWIDTH", "20"}, {"PRMAR", "15"},
                                {"DXFNOMALSIZE", "<none>"}, {"FONTNOMALSIZE", "<none>"}})),
            -1);
  EXPECT_EQ(Dxf().DxfPaperH, 300);
  EXPECT_DOUBLE_EQ(Prn().DxfOriginY, 300 - (240 + 20 + 15));
  // The later of a class's FONT and DXF lines gives its DXF text height.
  imcv({{"DXFNOMALSIZE", "<none>"}, {"FONTNOMALSIZE", "<none>"}});
  QFile f(Prog().Scrdir + QStringLiteral("/test.qxp"));
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("DXFNOMALSIZE        =1.5\r\nFONTNOMALSIZE       =10\r\n");
  f.close();
  ASSERT_EQ(IMcv_ReadPara(f.fileName()), -1);
  EXPECT_EQ(Dxf().DxfSizeN, 10);
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("DXFNOMALSIZE        =1.5\r\n");
  f.close();
  ASSERT_EQ(IMcv_ReadPara(f.fileName()), -1);
  EXPECT_FLOAT_EQ(float(Dxf().DxfSizeN), 1.5f);
}

// The plotter warning: only for exactly "PLT", off the DXF path and without a plotter in use.
TEST_F(IMcvStyleTest, PlotterLayoutWarning) {
  struct Case {
    const char *device, *dest;
    Integer usePlotter;
    bool warned;
  };
  for (const Case& c : {Case{"PLT", "DSP", 0, true}, Case{"PLT", "PRN", 0, true}, Case{"PLT", "DXF", 0, false},
                        Case{"PLT", "PRN", -1, false}, Case{"plt", "PRN", 0, false}, Case{" PLT", "PRN", 0, false}}) {
    SCOPED_TRACE(std::string(c.device) + " " + c.dest);
    Prog().PrnDest = QString::fromLatin1(c.dest);
    Prog().UsePlotter = c.usePlotter;
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Cancel};
    const Integer r = IMcv_ReadPara(imcv({{"DEVICE", QString::fromLatin1(c.device)}}));
    EXPECT_EQ(r, c.warned ? 2 : -1);
    ASSERT_EQ(dialogs.messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(dialogs.messages[0].text,
                u"現在設定されている様式は 移動マスカーブ A3横です\nこの様式ではプリンタに正常に出力できない場合があります");
    }
  }
  // Cancel at the first of two warnings and OK at the second still ends the run.
  Prog().PrnDest = QStringLiteral("PRN");
  Prog().UsePlotter = 0;
  const QString path = imcv({{"DEVICE", "PLT"}});
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("DEVICE              =PLT\r\n");
  f.close();
  dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
  EXPECT_EQ(IMcv_ReadPara(path), 2);
}
