#pragma once
// A mass curve in tests: a route of No. stakes, a style made from an installed one, the
// cumulative volumes the earth accumulation run would leave, and the scale the plot
// settings dialog would confirm; status texts, previews and messages recorded.
#include "output/DxfWriter.h"
#include "output/PageDoc.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "route/RosHooks.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvStyle.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

class McvFixture : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  std::vector<QString> states;
  std::vector<double> previews;
  RosData& ros = Ros();
  const RosData saved = Ros();
  const ProgState savedProg = Prog();
  const SetPlotHooks savedSetPlot = SetPlotHook();
  const IdoMcvProvider savedIdo = IdoMcv();

  McvFixture() {
    InitRosData(ros);
    ros.SKMCNT = 1;
    ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
    ros.AUTOSKMIDX = 1;
    ros.SokData.resize(1);
    ros.SOKKETA = 2;
    ros.DORKETA = 1;
    ros.DORRUD = 4;
    ros.KEIHOU = 1;
    ros.MCV_PRN.TOPMAR = ros.MCV_PRN.LFTMAR = 0;
    Prog().PrnDest = QStringLiteral("DSP");
    Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
    Prog().UsePlotter = 0;
    Prog().ModeCode = QStringLiteral("DOR");
    PrintOut().ExitPrintOut = 0;
    PrintOut().TuikyoInit = 0;
    Hooks().ShowState = [this](const QString& text) { states.push_back(text); };
    SetPrevShowHandler([this](double pcnt) { previews.push_back(pcnt); });
    McvScale() = McvScaleState{};
    Mcv() = McvData{};
    Prn().DxfTextExtraCode.clear();
    Prn().DxfTextExtraValue.clear();
    PrevVp().TextAngle = 0;
  }
  ~McvFixture() override {
    Hooks().ShowState = nullptr;
    SetPrevShowHandler(nullptr);
    SetPlotHook() = savedSetPlot;
    IdoMcv() = savedIdo;
    Ros() = saved;
    Prog() = savedProg;
  }

  // A station with its single distance and cumulative volume.
  Long station(const QString& name1, const QString& name2, const QString& tankyo, double rui) {
    SokRec s;
    s.NAME1 = name1;
    s.NAME2 = name2;
    s.TANKYO = tankyo;
    ros.SokData.push_back(s);
    ros.SOKCNT = Long(ros.SokData.size()) - 1;
    Mcv().McvRuiVol.resize(size_t(ros.SOKCNT) + 1);
    Mcv().McvRuiVol[size_t(ros.SOKCNT)] = rui;
    return ros.SOKCNT;
  }
  Long no(int n, const QString& tankyo, double rui) {
    return station(QStringLiteral("NO."), QString::number(n), tankyo, rui);
  }

  // The installed style `base` with keys replaced or added, as MCV_PRN.PFILE in a folder of
  // its own; returns its path.
  QString style(const QList<std::pair<QString, QString>>& keys = {}, const QString& base = QStringLiteral("mcv21.qxp")) {
    QFile in(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + base);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList lines = fromCp932(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const auto& [key, value] : keys) {
      const QString line = key.leftJustified(20, u' ') + u'=' + value;
      qsizetype i = 0;
      while (i < lines.size() && lines[i].left(20).trimmed() != key) ++i;
      if (value == u"<none>")
        lines.removeAt(i);
      else if (i < lines.size())
        lines[i] = line;
      else
        lines.append(line);
    }
    Prog().Scrdir = makeTempDir();
    const QString path = Prog().Scrdir + QStringLiteral("/test.qxp");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    ros.MCV_PRN.PFILE = QStringLiteral("test.qxp");
    return path;
  }

  // Reads the style as the output run does and sets the confirmed scale.
  void scale(double xScale, double yScale, double pitch, double top, double bottom, bool onePage = false) {
    ASSERT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
    McvDerive(McvStyleValues());
    McvScaleState& sc = McvScale();
    sc.McvXScale = xScale;
    sc.McvYScale = yScale;
    sc.McvPitch = pitch;
    sc.McvScaleTop = top;
    sc.McvScaleBottom = bottom;
    sc.McvOnePage = onePage ? -1 : 0;
  }

  const PageDoc& doc() const { return PrevVp().Doc(); }

  // The texts of a page that run upwards (the station band), in drawing order.
  static QStringList vertical(const PageDoc& d, int page) {
    QStringList out;
    for (const PrintedText& t : PageTexts(d, page))
      if (t.Angle == 900) out << t.Text;
    return out;
  }
  static QStringList horizontal(const PageDoc& d, int page) {
    QStringList out;
    for (const PrintedText& t : PageTexts(d, page))
      if (t.Angle == 0) out << t.Text;
    return out;
  }

  QStringList messageTexts() const {
    QStringList out;
    for (const MsgRequest& m : dialogs.messages) out << m.text;
    return out;
  }
};
