/*
 * Runs the save, save-as, new, open and default-condition commands against real files, with the
 * user's replies queued in dialogs beforehand. Each command works on the shared Prog() and Ros()
 * state. Afterwards the tests compare the files on disk, that state, the messages shown and the
 * recorded calls, whose order matters because pending edits must be committed before the route is
 * written. Tests that loop over rows or commands mostly call SetUp() again in each pass, so that
 * nothing left by the pass before can satisfy or spoil a check.
 */
#include "shell/FileCmd.h"

#include "ShellFixture.h"
#include "support/FileBytes.h"

#include <QDate>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

const QString kTitle = "QX-MOK 土量計算システム";
// The question after a backup that could not be made, at backup.
QString backupFailed(const QString& backup, const QString& why) {
  return "ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました\n" + backup + "\n" + why + "\nﾊﾞｯｸｱｯﾌﾟを作らずに保存しますか？";
}
const QString kSavePrompt = "この路線は変更されています。保存しますか";

class FileCommands : public ShellFixture {
protected:
  // The route as opened from dat/r.MOK and then changed.
  QString openChanged() {
    // The disk holds "old" while memory holds "new", so finding "new" in the file proves that a
    // write took place.
    const QString path = dat + "r.MOK";
    writeMok(path, "old");
    Prog().RosFileName = path;
    Prog().EditSokNo = 3;
    // -1 marks unsaved changes and 0 none; the prompts of NewRos and OpenRos depend on it.
    Prog().RosChanged = -1;
    Ros().RosInf.ROSNAME = "new";
    // With 0 a save writes no stroke files; tests that want them set 1 afterwards.
    Ros().XYLOG = 0;
    return path;
  }
};

} // namespace

TEST(FileCommandNames, CaptionBackupExtensionAndStrokeFiles) {
  EXPECT_EQ(RosCaption(""), kTitle + " [ 新規 ]");
  EXPECT_EQ(RosCaption("/d/r.MOK"), kTitle + " [ /d/r.MOK ]");
  EXPECT_EQ(BackupExt("/d/DAT/", "/d/BAK/"), "Mok");
  // When both folders are the same text the copy gets Bok, since r.Mok beside r.MOK would differ
  // in letter case alone.
  EXPECT_EQ(BackupExt("/d/DAT/", "/d/DAT/"), "Bok");
  EXPECT_EQ(BackupExt("/d/DAT/", "/d/DAT"), "Mok"); // the texts are compared
  EXPECT_EQ(StrokeFile("/d/r.MOK", 1), "/d/r.DZ1");
  // Only the last suffix is replaced: a.b.MOK with number 2 keeps a.b and becomes a.b.DZ2.
  EXPECT_EQ(StrokeFile("/d/a.b.MOK", 2), "/d/a.b.DZ2");
}

TEST_F(FileCommands, SaveCopiesThePreviousFileIntoTheBackupFolderFirst) {
  // Any nonzero BACKFILE tried here, 1 or -1, makes a backup, and 0 makes none. The backup column
  // is relative to prog, and an empty one means that none of the candidate names may exist.
  struct Case { Integer backfile; bool sameFolder; QString backup; } cases[] = {
      {1, false, "BAK/r.Mok"}, {-1, false, "BAK/r.Mok"}, {1, true, "DAT/r.Bok"}, {0, false, ""}};
  for (const Case& c : cases) {
    SetUp();
    if (c.sameFolder) Prog().Bakdir = dat;
    const QString path = openChanged();
    // Read before the save, which overwrites this path; the backup must match these bytes.
    const QByteArray before = contents(path);
    Ros().RosInf.BACKFILE = c.backfile;
    ASSERT_TRUE(SaveRos());
    // Checking every candidate name also catches a copy made in the wrong folder or with the wrong
    // extension.
    for (const char* name : {"BAK/r.Mok", "DAT/r.Bok", "BAK/r.Bok"})
      EXPECT_EQ(QFileInfo::exists(prog + "/" + name), name == c.backup) << name;
    if (!c.backup.isEmpty()) {
      EXPECT_EQ(contents(prog + "/" + c.backup), before);
    }
    EXPECT_TRUE(contents(path).contains("new"));
    EXPECT_EQ(Prog().RosChanged, 0);
    // The 3 is the EditSokNo set by openChanged: the record being edited is committed before
    // SaveSok.
    EXPECT_EQ(calls, QStringList({"MenChoSv 3", "SaveSok"}));
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(FileCommands, SaveReportsAFailedBackupAndWritesWhenTold) {
  const QString path = openChanged();
  Ros().RosInf.BACKFILE = 1;
  // The folder is never created, so the copy fails before the route itself is touched.
  Prog().Bakdir = prog + "/missing/";
  dialogs.answers = {MsgAnswer::Yes}; // save without a backup
  ASSERT_TRUE(SaveRos());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, backupFailed(prog + "/missing/r.Mok", "保存先のフォルダが見つかりません"));
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dialogs.messages[0].caption, "ﾌｧｲﾙの保存");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(contents(path).contains("new"));
  // Going on without a backup still counts as a full save, so the change mark is cleared.
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(FileCommands, SaveWritesBothStrokeFilesWhenAsked) {
  const QString path = openChanged();
  Ros().XYLOG = 1;
  ASSERT_TRUE(SaveRos());
  // The stroke files follow the route, and the number passed to SaveZahyo matches the digit in the
  // extension: 1 with DZ1, 2 with DZ2.
  EXPECT_EQ(calls, QStringList({"MenChoSv 3", "SaveSok", "SaveZahyo " + dat + "r.DZ1 1", "SaveZahyo " + dat + "r.DZ2 2"}));
}

TEST_F(FileCommands, FailedWriteLeavesTheRouteModified) {
  openChanged();
  Prog().RosFileName = prog + "/missing/r.MOK";
  Ros().XYLOG = 1;
  dialogs.defaultAnswer = MsgAnswer::Cancel; // the writer's Retry/Cancel box
  EXPECT_FALSE(SaveRos());
  // The mark must survive a failed write, or the edits could later be dropped without a question.
  EXPECT_EQ(Prog().RosChanged, -1);
  // Each SaveZahyo entry also carries a path and a number, so the list is joined and searched as
  // text; contains on the list would need the whole entry.
  EXPECT_FALSE(calls.join(' ').contains("SaveZahyo"));
}

TEST_F(FileCommands, SaveOfANewRouteCommitsThenAsksForTheName) {
  Prog().RosChanged = -1;
  Prog().EditSokNo = 2;
  const QString path = dat + "n.MOK";
  // Each queued path answers one file dialog.
  dialogs.paths.push_back(path);
  ASSERT_TRUE(SaveRos());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  const FileRequest& r = dialogs.fileRequests[0];
  EXPECT_EQ(r.kind, FileRequest::Save);
  EXPECT_EQ(r.title, "名前を付けて保存");
  EXPECT_EQ(r.filter, "QX-MOKﾃﾞｰﾀ(*.Mok)|*.MOK");
  EXPECT_EQ(r.initDir, dat);
  // The commit is the first thing recorded here, whereas SaveRosAs called directly records "lower"
  // first.
  EXPECT_EQ(calls.first(), "MenChoSv 2");
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(caption, kTitle + " [ " + path + " ]");
  EXPECT_EQ(Prog().RosChanged, 0); // the file holds every edit: exit asks nothing
}

TEST_F(FileCommands, ANameTypedWithoutExtensionGetsTheFiltersOne) {
  // A name gets .MOK only if its last part has no suffix. So a.b and r.mok stay as typed, while
  // v1.0/x becomes v1.0/x.MOK because the dot in the folder name does not count.
  struct Case { QString typed, written; } cases[] = {
      {"test2", "test2.MOK"}, {"a.b", "a.b"}, {"r.mok", "r.mok"}, {"v1.0/x", "v1.0/x.MOK"}};
  QDir().mkpath(dat + "v1.0");
  for (const Case& c : cases) {
    // Clearing the name makes each row start as a new route.
    Prog().RosFileName.clear();
    dialogs.paths.push_back(dat + c.typed);
    ASSERT_TRUE(SaveRosAs()) << c.typed.toStdString();
    EXPECT_EQ(Prog().RosFileName, dat + c.written);
    EXPECT_TRUE(QFileInfo::exists(dat + c.written)) << c.written.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(dat + "test2"));
  // The extension comes from the pattern after the bar, hence DIN and not the Din of the label.
  // The pattern *.* supplies none, and with several filters the first one decides.
  EXPECT_EQ(WithDefaultExt("/d/x", "QX-MOK基本条件(*.Din)|*.DIN"), "/d/x.DIN");
  EXPECT_EQ(WithDefaultExt("/d/x", "all|*.*"), "/d/x");
  EXPECT_EQ(WithDefaultExt("/d/x", "ﾃｷｽﾄ(*.Txt)|*.TXT|CSV(*.Csv)|*.CSV"), "/d/x.TXT");
}

// Typing "r" where "r.MOK" exists asks before that file is replaced; No shows the dialog again.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingTheFileOfTheTypedName) {
  const QString target = dat + "r.MOK";
  writeMok(target, "old");
  Ros().RosInf.ROSNAME = "new";
  // The second entry is a cancelled dialog. It ends the command after No has brought the dialog
  // back.
  dialogs.paths = {dat + "r", std::nullopt};
  dialogs.answers = {MsgAnswer::No};
  EXPECT_FALSE(SaveRosAs());
  EXPECT_EQ(dialogs.fileRequests.size(), 2u);
  // The question names r.MOK, not the typed r, so the extension is added before the check for an
  // existing file.
  EXPECT_EQ(messageTexts(), QStringList{"r.MOK は既に存在します。\n上書きしますか？"});
  EXPECT_FALSE(contents(target).contains("new"));

  // A fresh script drops the requests and messages of the first half, so the checks below see the
  // second attempt alone.
  dialogs = ScriptedDialogs{};
  dialogs.paths = {dat + "r"};
  dialogs.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(SaveRosAs());
  EXPECT_EQ(messageTexts(), QStringList{"r.MOK は既に存在します。\n上書きしますか？"});
  EXPECT_TRUE(contents(target).contains("new"));
  EXPECT_EQ(Prog().RosFileName, target);
}

TEST_F(FileCommands, SaveAsBacksUpAnExistingTargetAndWritesLikeSave) {
  const QString target = dat + "t.MOK";
  writeMok(target, "target");
  const QByteArray before = contents(target);
  Prog().EditSokNo = 4;
  Ros().XYLOG = 1;
  // An old date makes it visible whether the save stamps the current one.
  Ros().RosInf.ORGDATE = "19990101";
  dialogs.paths.push_back(target);
  dialogs.answers.push_back(MsgAnswer::Yes); // replace it
  ASSERT_TRUE(SaveRosAs());
  // Save As names the copy Bok even though the backup folder is a separate one, where SaveRos
  // would use Mok.
  EXPECT_EQ(contents(bak + "t.Bok"), before);
  EXPECT_EQ(Ros().RosInf.ORGDATE, QDate::currentDate().toString("yyyyMMdd"));
  // The commit, the route and the stroke files come in the same order as in SaveRos, enclosed by
  // lower and raise.
  EXPECT_EQ(calls, QStringList({"lower", "MenChoSv 4", "SaveSok", "SaveZahyo " + dat + "t.DZ1 1",
                                "SaveZahyo " + dat + "t.DZ2 2", "raise"}));
  EXPECT_EQ(Prog().RosFileName, target);
}

TEST_F(FileCommands, SaveAsThatCannotWriteChangesNothing) {
  struct Case { QString target; QString bakdir; bool backupAsked; } cases[] = {
      // the existing target cannot be backed up: the user is told and answers No, nothing is written
      {"t.MOK", "/missing/", true},
      // the target's folder does not exist: the writer's own box
      {"missing/t.MOK", "/BAK/", false},
  };
  for (const Case& c : cases) {
    SetUp();
    writeMok(dat + "t.MOK", "target");
    const QByteArray before = contents(dat + "t.MOK");
    Prog().Bakdir = prog + c.bakdir;
    Prog().RosFileName = dat + "r.MOK";
    Ros().RosInf.ORGDATE = "19990101";
    dialogs.paths.push_back(dat + c.target);
    // Only the first row has an existing target, so only it meets the two questions. The second
    // row gets no queued answer and ends with Cancel at the writer's box.
    if (QFileInfo::exists(dat + c.target)) dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No}; // replace it, no backup: no
    dialogs.defaultAnswer = MsgAnswer::Cancel;
    EXPECT_FALSE(SaveRosAs());
    // In the second row t.MOK is not the target, but it must be left alone as well.
    EXPECT_EQ(contents(dat + "t.MOK"), before);
    // The name, caption and date may change only once the write has succeeded; otherwise the open
    // route would claim a file that was never written.
    EXPECT_EQ(Prog().RosFileName, dat + "r.MOK");
    EXPECT_EQ(caption, "");
    EXPECT_EQ(Ros().RosInf.ORGDATE, "19990101");
    EXPECT_EQ(calls.last(), "raise");
    if (c.backupAsked) {
      EXPECT_EQ(messageTexts(), QStringList({"t.MOK は既に存在します。\n上書きしますか？",
                                             backupFailed(prog + "/missing/t.Bok", "保存先のフォルダが見つかりません")}));
    }
  }
}

TEST_F(FileCommands, NewRouteClearsTheFlagsAndReadsTheChosenConditions) {
  Prog().RosChanged = -1;
  Prog().RosFileName = dat + "r.MOK";
  Ros().SOKCNT = 5;
  Ros().IdoDataFlag = -1;
  Prog().EditSokNo = 5;
  writeDin(init + "Other.Din", "other");
  // No discards the changes, and the command goes on to choose the conditions.
  dialogs.answers.push_back(MsgAnswer::No);
  dialogs.paths.push_back(init + "Other.Din");
  // UnloadMonitor is expected below because a monitor counts as shown.
  monitorShown = true;
  NewRos();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, kSavePrompt);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "基本条件を選択");
  EXPECT_EQ(dialogs.fileRequests[0].filter, "QX-MOK基本条件(*.Din)|*.Din");
  EXPECT_EQ(dialogs.fileRequests[0].initDir, init);
  EXPECT_EQ(Ros().RosInf.ROSNAME, "other");
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(Ros().SOKCNT, 0);
  EXPECT_EQ(Ros().IdoDataFlag, 0);
  EXPECT_EQ(Prog().RosFileName, "");
  EXPECT_EQ(caption, kTitle + " [ 新規 ]");
  EXPECT_EQ(Prog().EditSokNo, 1);
  EXPECT_TRUE(inOrder(calls, {"lower", "UnloadMonitor", "SetMode DOR", "MenchoHide", "MenchoUncheck", "SetKoumei",
                              "IpProtect", "Sokcng", "SokFirstCell", "MenchoFirstCell", "raise"}))
      << calls.join(", ").toStdString();
}

// A basic-condition file that cannot be read is named with the reason, and the route that was
// open stays as it was: its file, its name and its mark of changes.
TEST_F(FileCommands, NewRouteOnABasicConditionFileThatCannotBeReadKeepsTheRouteThatWasOpen) {
  struct Case { QString name, reason; } cases[] = {
      {"none.Din", "ファイルが見つかりません"},
      {"Folder.Din", "フォルダです"},
      {"Fifo.Din", "通常のファイルではありません"},
      {"Huge.Din", "件数 SOKCNT=2000000000 がファイルの大きさに対して大きすぎます"},
      {"Garbage.Din", "QX-MOKのデータファイルの見出し行がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    SetUp();
    QDir().mkpath(init + "Folder.Din");
    // Opening a FIFO for reading normally waits for a writer, so a loader that did not check the
    // file type first could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(init + "Fifo.Din").constData(), 0600), 0);
    QFile huge(init + "Huge.Din");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Two billion records are claimed by a file of a few dozen bytes. The count must be refused by
    // comparison with the file size, not discovered while reading.
    huge.write("/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=2000000000\r\nNAME1=a,\r\n");
    huge.close();
    writeBytes(init + "Garbage.Din", "garbage\r\n");
    const QString path = openChanged();
    dialogs.answers.push_back(MsgAnswer::No);
    dialogs.paths.push_back(init + c.name);
    NewRos();
    EXPECT_EQ(messageTexts(), QStringList({kSavePrompt, "ファイル " + init + c.name + " を読み込めませんでした\n" + c.reason}));
    EXPECT_EQ(Prog().RosFileName, path);
    EXPECT_EQ(Ros().RosInf.ROSNAME, "new");
    // Answering No does not clear the mark by itself; it goes only when the new conditions have
    // been read.
    EXPECT_EQ(Prog().RosChanged, -1);
    EXPECT_EQ(caption, "");
    // Without Sokcng the screen is not refilled, so it still matches the route kept in memory.
    EXPECT_FALSE(calls.contains("Sokcng"));
    EXPECT_EQ(calls.last(), "raise");
  }
}

TEST_F(FileCommands, NewAndOpenStopWhenTheSaveAtTheirPromptFails) {
  // Both commands put the same save question first, so one body tests them through function
  // pointers.
  for (auto command : {&NewRos, &OpenRos}) {
    SetUp();
    openChanged();
    Prog().RosFileName = prog + "/missing/r.MOK";
    dialogs.answers.push_back(MsgAnswer::Yes);      // save first
    dialogs.defaultAnswer = MsgAnswer::Cancel;      // then give up at the writer's box
    command();
    // A failed save stops the command before it asks for a file.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(Prog().RosChanged, -1);
    EXPECT_EQ(Ros().RosInf.ROSNAME, "new");
    EXPECT_EQ(calls.last(), "raise");
  }
}

TEST_F(FileCommands, NewAndOpenGoOnAfterASuccessfulSave) {
  for (auto command : {&NewRos, &OpenRos}) {
    SetUp();
    const QString path = openChanged();
    dialogs.answers.push_back(MsgAnswer::Yes);
    command(); // its file dialog is cancelled
    EXPECT_TRUE(contents(path).contains("new"));
    // The one request shows that the command went past the save to its own file dialog.
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
  }
}

TEST_F(FileCommands, CancelAtThePromptChangesNothing) {
  for (auto command : {&NewRos, &OpenRos}) {
    SetUp();
    openChanged();
    dialogs.answers.push_back(MsgAnswer::Cancel);
    command();
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(Prog().RosChanged, -1);
    // Nothing may run between lower and raise, not even the commit of the current record.
    EXPECT_EQ(calls, QStringList({"lower", "raise"}));
  }
}

TEST_F(FileCommands, OpenInMovementModeReadsTheRouteThenReturnsToVolumeMode) {
  const QString path = dat + "o.MOK";
  writeMok(path, "opened");
  Prog().ModeCode = "IDO";
  dialogs.paths.push_back(path);
  OpenRos();
  EXPECT_EQ(Ros().RosInf.ROSNAME, "opened");
  EXPECT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(Prog().EditSokNo, 1);
  // SetMode DOR comes before the route is shown, so the filling runs in volume mode.
  EXPECT_TRUE(inOrder(calls, {"lower", "SetMode DOR", "SetKoumei", "MenChoEd 1", "IpProtect", "Sokcng", "raise"}))
      << calls.join(", ").toStdString();
}

TEST_F(FileCommands, DefaultConditionsAndTheirFallback) {
  // in movement mode the user is told of the return to volume mode
  Prog().ModeCode = "IDO";
  Prog().RosChanged = -1;
  EXPECT_TRUE(LoadDefFile());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "土量計算モードに戻ります");
  EXPECT_EQ(dialogs.messages[0].caption, "新規作成");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  // This name comes from the Default.Din that the fixture provides.
  EXPECT_EQ(Ros().RosInf.ROSNAME, "既定");
  EXPECT_EQ(Prog().RosChanged, -1); // left to the caller

  // without "Default.Din", "Default2.Din"; the user's own folder first
  QFile::remove(init + "Default.Din");
  writeDin(init + "Default2.Din", "second");
  LoadDefFile();
  EXPECT_EQ(Ros().RosInf.ROSNAME, "second");
  Prog().UserInitdir = prog + "/user/";
  QDir().mkpath(Prog().UserInitdir);
  writeDin(Prog().UserInitdir + "Default2.Din", "mine");
  // The installed Default2.Din still exists and says "second", so "mine" proves that the user's
  // folder is searched first.
  LoadDefFile();
  EXPECT_EQ(Ros().RosInf.ROSNAME, "mine");

  // without either the box names the installed "Default2.Din", and the start runs on
  for (const QString& folder : {init, Prog().UserInitdir}) QFile::remove(folder + "Default2.Din");
  dialogs.messages.clear();
  calls.clear();
  // Set so that the check below can see it emptied. Unlike NewRos, which keeps the open route when
  // reading fails, LoadDefFile leaves an unnamed route and still calls Sokcng.
  Prog().RosFileName = dat + "r.MOK";
  EXPECT_FALSE(LoadDefFile());
  EXPECT_EQ(messageTexts(), QStringList{"ファイル " + init + "Default2.Din を読み込めませんでした\nファイルが見つかりません"});
  EXPECT_EQ(Prog().RosFileName, "");
  EXPECT_EQ(caption, kTitle + " [ 新規 ]");
  EXPECT_TRUE(calls.contains("Sokcng"));
}
