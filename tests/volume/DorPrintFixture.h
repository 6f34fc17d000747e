#pragma once
// Printing and previewing the volume calculation sheet in tests: style files made from the
// installed ones, the status texts and previews recorded, and the page document read back
// in the style's logical units.
#include "RouteFixture.h"
#include "output/PageDoc.h"
#include "output/PageRender.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

class DorPrintFixture : public ::testing::Test, public RouteFixture {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  std::vector<QString> states; // status texts in order
  std::vector<double> previews; // PCNT of each preview shown

  DorPrintFixture() {
    Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR");
    Prog().PrnDest = QStringLiteral("DSP");
    Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
    Prog().PrnUdType = 0;
    PrintOut().ExitPrintOut = 0;
    Hooks().ShowState = [this](const QString& text) { states.push_back(text); };
    SetPrevShowHandler([this](double pcnt) { previews.push_back(pcnt); });
    QFile::remove(PrevWorkFile());
    ros.DOR_PRN.TOPMAR = ros.DOR_PRN.LFTMAR = 0;
    digits(3);
  }
  ~DorPrintFixture() override {
    Hooks().ShowState = nullptr;
    SetPrevShowHandler(nullptr);
  }

  // A style file in a folder of its own: the installed file `base` with the given keys
  // replaced (in place) or added, chosen as PFILE.
  void style(const QString& base, const QList<std::pair<QString, QString>>& keys = {}) {
    QFile in(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + base);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList lines = splitLines(fromCp932(in.readAll()));
    for (const auto& [key, value] : keys) {
      const QString line = key.leftJustified(20, u' ') + u'=' + value;
      qsizetype i = 0;
      while (i < lines.size() && lines[i].left(20).trimmed() != key) ++i;
      if (i < lines.size()) lines[i] = line;
      else lines.append(line);
    }
    Prog().Scrdir = makeTempDir();
    QFile out(Prog().Scrdir + QStringLiteral("/test.qxp"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    ros.DOR_PRN.PFILE = QStringLiteral("test.qxp");
  }

  Integer print(Long first, Long last) {
    Ros() = ros;
    return Dor_PrintOut(first, last, {}, -1, -1);
  }
  const PageDoc& doc() const { return PrevVp().Doc(); }

  // A text of a page: its top-left corner in logical units; right, for a right-aligned
  // text, the x at which its last half-width character cell starts.
  struct Text {
    double x, y, right, width;
    QString text;
  };
  std::vector<Text> texts(int page) const {
    std::vector<Text> out;
    for (const PrintedText& t : PageTexts(doc(), page)) {
      const double w = DocFontMetrics(t.Font).horizontalAdvance(t.Text);
      const int n = lenB(t.Text);
      out.push_back({t.X / Prn().PrnScaleX, t.Y / Prn().PrnScaleY, (t.X + w - (n ? w / n : 0)) / Prn().PrnScaleX,
                     w / Prn().PrnScaleX, t.Text});
    }
    return out;
  }
  // The texts of a page equal to `text`.
  std::vector<Text> find(int page, const QString& text) const {
    std::vector<Text> out;
    for (const Text& t : texts(page))
      if (t.text == text) out.push_back(t);
    return out;
  }
  // The texts of a page on the line at y (logical units, within a tenth).
  QStringList line(int page, double y) const {
    QStringList out;
    for (const Text& t : texts(page))
      if (std::abs(t.y - y) < 0.1) out.append(t.text);
    return out;
  }
};
