// Folders whose names end in a blank, through the program wired as main() wires it: each is
// used as named, also where a folder of that name without the blank stands beside it.
#include "WiredProgram.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmPrintOut.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {

class BlankEndedFolders : public WiredProgram {};

const QByteArray kNoStrokes = "S1\r\nS2\r\nS3\r\n";

} // namespace

// A route in "route " beside "route", its backups in "keep " (no "keep" beside it): 上書き保存
// writes the route and its stroke files in "route " and its backup in "keep "; a stroke file
// the route does not hold is kept in "keep " first; 名前を付けて保存 writes the new name in
// "route ", and so does the next 上書き保存. Nothing lands in "route".
TEST_F(BlankEndedFolders, ARouteInAFolderEndingInABlankIsSavedThere) {
  dialogs.defaultAnswer = MsgAnswer::Cancel; // a write that fails is not tried again
  const QString folder = prog + "/route /", twin = prog + "/route/", keep = prog + "/keep /";
  for (const QString& dir : {folder, twin, keep}) ASSERT_TRUE(QDir().mkpath(dir));
  const QString route = folder + "r.MOK";
  writeRoute(route, 1);
  const QByteArray written = readBytes(route);
  start(route);
  ASSERT_EQ(Prog().RosFileName, route);
  Prog().Bakdir = keep;
  Ros().RosInf.BACKFILE = 1;
  dialogs.messages.clear();
  save("一回目");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(routeName(route), "一回目");
  EXPECT_EQ(readBytes(folder + "r.DZ1"), kNoStrokes);
  EXPECT_EQ(readBytes(folder + "r.DZ2"), kNoStrokes);
  EXPECT_EQ(readBytes(keep + "r.Mok"), written);
  EXPECT_EQ(Prog().RosChanged, 0);

  // Strokes of another tool's layout, which the route does not hold.
  const QByteArray other = "POINT,1,10.5,20.5\r\n";
  writeBytes(folder + "r.DZ1", other);
  dialogs.paths = {route};
  w->mnuFile_Open->trigger();
  const QByteArray first = readBytes(route);
  save("二回目");
  EXPECT_EQ(messageTexts(), QStringList{"座標データファイル " + folder +
                                        "r.DZ1 のストロークは読み込まれていないため、元のファイルを " + keep +
                                        "r_1.DZ1.bak に残しました"});
  EXPECT_EQ(readBytes(keep + "r_1.DZ1.bak"), other);
  EXPECT_EQ(readBytes(folder + "r.DZ1"), kNoStrokes);
  EXPECT_EQ(readBytes(keep + "r.Mok"), first);

  const QString renamed = folder + "s.MOK";
  dialogs.messages.clear();
  dialogs.paths = {renamed};
  Ros().RosInf.ROSNAME = "三回目";
  w->mnuFile_Add->trigger();
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(Prog().RosFileName, renamed);
  EXPECT_EQ(routeName(renamed), "三回目");
  EXPECT_EQ(readBytes(folder + "s.DZ1"), kNoStrokes);
  const QByteArray third = readBytes(renamed);
  save("四回目");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(routeName(renamed), "四回目");
  EXPECT_EQ(readBytes(keep + "s.Mok"), third);
  EXPECT_EQ(Prog().RosChanged, 0);

  EXPECT_EQ(files(twin), QStringList{});
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK", "s.DZ1", "s.DZ2", "s.MOK"}));
  EXPECT_EQ(files(keep), QStringList({"r.Mok", "r_1.DZ1.bak", "s.Mok"}));
}

// A text folder "txt " set in ｼｽﾃﾑ条件 is made with its blank, and after the program ended and
// started again it is the same folder: the text output's file dialog opens there, and the
// output is written there.
TEST_F(BlankEndedFolders, ATextFolderEndingInABlankIsTheOneTheNextStartUses) {
  dialogs.defaultAnswer = MsgAnswer::Cancel; // a write that fails is not tried again
  const QString txt = prog + "/txt ";
  const QString route = sampleRoute("r.MOK");
  start(route);
  OnceOpen<frmSystemSet>(
      [&](frmSystemSet* d) {
        d->txtPathSet[4]->setText(txt);
        d->cmdOkcansel[0]->click();
      },
      [this] { w->entry("mnuOpt_Basic")->trigger(); });
  ASSERT_EQ(Prog().Txtdir, txt);
  EXPECT_TRUE(QFileInfo(txt).isDir());
  EXPECT_TRUE(w->close());

  start(route);
  EXPECT_EQ(Prog().Txtdir, txt);
  dialogs.messages.clear();
  dialogs.fileRequests.clear();
  QPointer<frmPrintOut> d = OpenPrintOut(w.get());
  ASSERT_TRUE(d);
  d->lstPrintout->setCurrentItem(d->lstPrintout->findItems("土量計算表", Qt::MatchExactly).value(0));
  d->txtCnt[0]->setText("4");
  dialogs.paths = {txt + "/o.txt"};
  d->cmdOkCancel_Click(3);
  if (d) d->close();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].initDir, txt);
  for (const QString& text : messageTexts()) EXPECT_FALSE(text.contains("書き込めません")) << text.toStdString();
  EXPECT_GT(readBytes(txt + "/o.txt").size(), 100);
  EXPECT_EQ(files(txt), QStringList{"o.txt"});

  // Left as it was, it stays so at the next exit and start.
  dialogs.answers = {MsgAnswer::No}; // the route's output settings are not saved
  EXPECT_TRUE(w->close());
  start(route);
  EXPECT_EQ(Prog().Txtdir, txt);
}
