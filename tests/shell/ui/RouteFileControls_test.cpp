// A route file written elsewhere with control characters in its names, opened in the program
// wired as main() wires it: each reads as a blank wherever the reading parts the file, and
// 上書き保存 and the reopen keep the blanks.
#include "WiredProgram.h"
#include "../../route/ControlCharFile.h"
#include "entry/SokFields.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ControlChars.h"
#include "route/common/ui/SsGrid.h"
#include "support/FileBytes.h"

#include <algorithm>

namespace {

class RouteFileControls : public WiredProgram {
protected:
  // The station window's names, station by station, and the first item's name.
  QStringList shown() {
    QStringList names;
    SsGrid* sok = SokKyoLoaded()->ss;
    for (int s = 1; s <= 3; ++s) names << sok->text(s, ColName1) + "|" + sok->text(s, ColName2);
    return names << Ros().KouData[1].KNAME;
  }
};

} // namespace

// The line of the first names ends the reading's first piece with a tab in its last name; the
// next piece starts with the second names, the first of them starting with DEL, and holds
// only control characters the code page's converter decodes (DEL, 0x1A, 0x1C), beside Japanese.
TEST_F(RouteFileControls, ANameReadsWithABlankWhereverTheReadingPartsTheFileThroughASave) {
  RosData ros;
  ASSERT_TRUE(ReadRosFile(ros, threeStationRoute(), {}, false));
  ros.SokData[3].NAME1 = "+<09>";
  ros.SokData[1].NAME2 = "<7F>0";
  ros.SokData[2].NAME2 = "第<1A>1";
  ros.KouData[1].KNAME = "切<1C>土";
  const QString path = dat + "c.MOK";
  const QByteArray file = EndFirstPieceAt(WithControls(RosFileBytes(ros)), "NAME1=");
  ASSERT_EQ(file.indexOf('\n', file.indexOf("NAME1=")) + 1, kReadPiece);
  writeBytes(path, file);

  start(path);
  const QStringList expected{"NO.| 0", "NO.|第 1", "+ |2", "切 土"};
  EXPECT_EQ(shown(), expected);
  w->mnuFile_Save->trigger();
  const QByteArray saved = readBytes(path);
  EXPECT_TRUE(saved.contains("\r\nNAME1=NO.,NO.,+ ,\r\n"));
  EXPECT_FALSE(std::any_of(saved.begin(), saved.end(), [](char b) { return IsControlChar(QChar(b)) && b != '\r' && b != '\n'; }));
  start(path);
  EXPECT_EQ(shown(), expected);
  EXPECT_TRUE(dialogs.messages.empty());
}
