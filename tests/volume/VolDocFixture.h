#pragma once
// The surroundings of a printed volume sheet under test: scripted message boxes, a style
// folder of its own, the preview's page count, and the texts of the recorded document in
// the sheet's logical units.
#include "output/PageRender.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

struct DocText {
  QString text;
  double x = 0, y = 0; // logical units of the sheet, margins taken off
  double size = 0;     // points
};

class VolDocFixture : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  double shownPages = -1; // PCNT of the preview, -1 when none was shown

  void SetUp() override {
    Prog().Scrdir = makeTempDir();
    Prog().PrnDest = QStringLiteral("DSP");
    Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
    PrintOut().ExitPrintOut = 0;
    PrevVp().KillDoc();
    QFile::remove(PrevWorkFile());
    SetPrevShowHandler([this](double n) { shownPages = n; });
  }
  void TearDown() override { SetPrevShowHandler({}); }

  // Writes a style file into the style folder: "KEY=value" pairs, the key padded to 20.
  void style(const QString& name, const QStringList& pairs) const {
    QFile f(QDir(Prog().Scrdir).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& p : pairs) {
      const qsizetype eq = p.indexOf(u'=');
      f.write(toCp932(p.left(eq).leftJustified(20) + p.mid(eq)) + kCrLf);
    }
  }
  // Copies an installed style file into the style folder.
  static void installStyle(const QString& name) {
    QFile::copy(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + name, QDir(Prog().Scrdir).filePath(name));
  }

  static const PageDoc& doc() { return PrevVp().Doc(); }
  static bool saved() { return QFile::exists(PrevWorkFile()); }

  static std::vector<DocText> texts(int page) {
    std::vector<DocText> out;
    // Positions pass through single precision: compare them to a thousandth of a unit.
    const auto units = [](double twips, float mm, double scale) { return std::round((twips - MmToTwip(mm)) / scale * 1000) / 1000; };
    for (const PrintedText& t : PageTexts(doc(), page))
      out.push_back({t.Text, units(t.X, Prn().PrnOffsetX, Prn().PrnScaleX), units(t.Y, Prn().PrnOffsetY, Prn().PrnScaleY),
                     t.Font.Size});
    return out;
  }
  // The texts of a page equal to `text`.
  static std::vector<DocText> find(int page, const QString& text) {
    std::vector<DocText> out;
    for (const DocText& t : texts(page))
      if (t.text == text) out.push_back(t);
    return out;
  }
  // After a run that must output nothing: no preview, no work file, and one message that
  // contains `message` (none for an empty one).
  void expectNothing(const QString& message) const {
    EXPECT_EQ(shownPages, -1) << message.toStdString();
    EXPECT_FALSE(saved());
    ASSERT_EQ(dialogs.messages.size(), message.isEmpty() ? 0u : 1u) << message.toStdString();
    if (!message.isEmpty()) {
      EXPECT_TRUE(dialogs.messages[0].text.contains(message)) << dialogs.messages[0].text.toStdString();
    }
  }
  // The dark pixels of page 1 rendered; the image is kept under QXMOK_RENDER_DIR when set.
  static int renderPage1(const QString& name) {
    const QImage page = RenderPageImage(doc(), 1, 60);
    if (qEnvironmentVariableIsSet("QXMOK_RENDER_DIR"))
      page.save(QDir(qEnvironmentVariable("QXMOK_RENDER_DIR")).filePath(name + QStringLiteral(".png")));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    return dark;
  }
  QStringList messageTexts() const {
    QStringList out;
    for (const MsgRequest& m : dialogs.messages) out << m.text;
    return out;
  }
};
