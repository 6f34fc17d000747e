#include "shell/ui/ToolFaces.h"

#include "hooks/MenuTable.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The faces of a bar's buttons as drawn at tool-bar size, with their keys.
std::vector<std::pair<QString, QImage>> faces(int bar) {
  std::vector<std::pair<QString, QImage>> out;
  for (const ToolButtonDef& def : ToolBarDef(bar))
    if (!def.key.isEmpty()) out.emplace_back(def.key, ToolFace(def.key).pixmap(24, 24).toImage());
  return out;
}

void expectDistinctFaces(const char* theme) {
  for (int bar = 0; bar < 2; ++bar) {
    const auto all = faces(bar);
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_FALSE(all[i].second.isNull()) << theme << " " << all[i].first.toStdString();
      for (std::size_t j = i + 1; j < all.size(); ++j)
        EXPECT_NE(all[i].second, all[j].second)
            << theme << " " << all[i].first.toStdString() << " = " << all[j].first.toStdString();
    }
  }
}

} // namespace

TEST(ToolFaces, NoTwoButtonsOfABarShareAFace) {
  expectDistinctFaces("desktop theme");
  // Without any theme icon the program's own set stands alone.
  const QString theme = QIcon::themeName();
  QIcon::setThemeName(QStringLiteral("qxmok-no-such-theme"));
  expectDistinctFaces("own set");
  QIcon::setThemeName(theme);
  EXPECT_TRUE(ToolFace(QStringLiteral("no such button")).isNull());
}
