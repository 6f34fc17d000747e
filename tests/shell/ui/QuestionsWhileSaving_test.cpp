// A question or box of a save that its user leaves open while a team member saves the same route,
// through the program wired as main() wires it, each user's program in a process of his own: no
// box waits for the user while the route is held, so the member's save goes on at once; a save
// whose question is answered looks at the route again, and is asked about the member's save.
#include "SharedFolder.h"

#include <functional>

namespace {

class QuestionsWhileSaving : public SharedFolder {};
class OpenQuestionsWhileSaving : public SharedFolderWithLists {};

} // namespace

// The owner's save meets a box: the backup cannot be made (a folder stands in its place) and he
// is asked whether to save without it; or a stroke file whose strokes his route does not hold (the
// files are another tool's) is kept in the backup folder, or cannot be kept in his (a folder he
// may not write). He leaves the box open while a member saves: the member's save goes on without
// waiting. Once the owner answers, his save (where it goes on) finds the route the member saved
// and asks before it replaces it; where the owner's save was whole before its box, the member's is
// asked about it.
TEST_F(QuestionsWhileSaving, NoBoxOfASaveHoldsTheRouteWhileItsUserAnswers) {
  const QString bakFolder = bak + "r.Mok"; // the backup's place
  const QString closed = makeTempDir() + "/";
  own(closed, 0, 0, 0755);
  const auto changed = [&] {
    return (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                    "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
  };
  // Where the stroke file was kept in the folder, or could not be; the first held names the folder.
  const auto kept = [&](const char* name, const QString& in, int n) {
    return "座標データファイル " + folder + "r." + name + " のストロークは読み込まれていないため、元のファイルを " + in + "r_" +
           QString::number(n) + "." + name + ".bak";
  };
  const auto keptBoth = [&](int n) {
    return (kept("DZ1", bak, n) + " に残しました | " + kept("DZ2", bak, n) + " に残しました").toStdString();
  };
  struct Case {
    const char* what;
    bool backup;         // the route's backup on, a folder in its place
    bool strokesNotHeld; // the stroke files are another tool's
    bool bakClosed;      // the owner's backup folder is one he may not write
    const char* box;     // a part of the box left open
    std::function<std::string()> ownerSaid, memberSaid;
    const char* saved;   // whose save the files hold
  };
  const Case cases[] = {
      {"the backup that cannot be made", true, false, false, "ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました",
       [&] {
         return "ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました\n" + bakFolder.toStdString() +
                "\n同じ名前のフォルダがあります\nﾊﾞｯｸｱｯﾌﾟを作らずに保存しますか？ | " + changed();
       },
       [] { return std::string(); }, "owner"},
      {"a stroke file kept", false, true, false, "に残しました", [&] { return keptBoth(1); },
       [&] { return changed() + " | " + keptBoth(2); }, "member"},
      {"a stroke file that cannot be kept", false, true, true, "できませんでした",
       [&] {
         return (kept("DZ1", closed, 1) + " に残そうとしましたができませんでした。このファイルは書き換えていません\n"
                                          "保存先のフォルダに書き込む権限がありません | <modified>").toStdString();
       },
       [&] { return keptBoth(1); }, "member"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kTeam, 0775, 0664);
    if (c.strokesNotHeld)
      for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, "POINT,1,10.5,20.5\r\n"); // lines that go nowhere
    for (const QString& file : routeFiles()) own(file, kOwner.uid, kTeam, 0664);
    QDir(bakFolder).removeRecursively();
    if (c.backup) {
      ASSERT_TRUE(QDir().mkdir(bakFolder));
    }
    for (const QString& left : QDir(bak).entryList(QStringList{"r_*"}, QDir::Files)) QFile::remove(bak + left);

    int paused[2];
    ASSERT_EQ(pipe(paused), 0);
    const UserProcess::Step settings = [&c, closed] {
      if (c.backup) Ros().RosInf.BACKFILE = -1; // as the sample route keeps it
      if (c.bakClosed) Prog().Bakdir = closed;
      return std::string();
    };
    UserProcess owner(kOwner, {starting(kOwner), settings, leavingOpen(c.box, paused[1]),
                               saving("owner", {MsgAnswer::Yes, MsgAnswer::Yes})});
    UserProcess member(kMember, {starting(kMember), saving("member", {MsgAnswer::Yes})});
    close(paused[1]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(member.next(), "");
    std::string memberSaid;
    const std::optional<std::string> ownerSaid = whileHeld(owner, paused[0], [&] { memberSaid = member.next(); });
    ASSERT_TRUE(ownerSaid) << "the box was not shown";
    EXPECT_EQ(*ownerSaid, c.ownerSaid());
    EXPECT_EQ(memberSaid, c.memberSaid());
    EXPECT_EQ(routeName(route), c.saved);
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  }
}

// A member's 開く of the route meets a question or box: the file is of a newer version, holds
// movement data, or holds parts of a colleague's save in place killed midway. He leaves it open
// while the owner saves: the owner's save goes on without waiting (asked before it writes over the
// killed save). Once he answers はい, his open takes the route again and reads it as the owner's
// save left it; the box of the killed save only tells what his open had read, without the stroke
// files of that save.
TEST_F(OpenQuestionsWhileSaving, NoQuestionOfAnOpenHoldsTheRouteWhileItsUserAnswers) {
  const auto edited = [&](const QByteArray& from, const QByteArray& to) {
    return [this, from, to] {
      QByteArray bytes = readBytes(route);
      ASSERT_TRUE(bytes.contains(from));
      writeBytes(route, bytes.replace(from, to));
    };
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* box;      // a part of the box left open
    const char* asked;    // a part of the owner's question: the route changed since he read it, or a save it writes over
    const char* read;     // what the open read
  } cases[] = {
      {"a newer file's version", edited("FILEVER=2.06", "FILEVER=9.99"), "より新しいバージョン(9.99)", "に他で変更されています",
       "read owner/3/2"},
      {"movement data", edited("IDOCALC= 1", "IDOCALC=2"), "移動計算モードで追加された作業情報", "に他で変更されています", "read owner/3/2"},
      {"a save in place killed midway",
       [this] {
         const OwnFolders mine = ownFolders(kColleague);
         ASSERT_TRUE(killedSave(inFolders(mine), starting(kColleague), SYS_pwrite64, 3)) << "the save was not killed";
       },
       "の保存がファイルを書き換える途中のため", "の保存が完了していません", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw");
    const QString original = routeName(route);
    const QString other = otherRoute();
    int paused[2];
    ASSERT_EQ(pipe(paused), 0);
    UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Yes})});
    EXPECT_EQ(owner.next(), "");
    c.prepare();
    if (HasFatalFailure()) return;
    UserProcess member(kMember, {ProgramSteps::starting(other, &kMember), leavingOpen(c.box, paused[1]), opening({MsgAnswer::Yes})});
    close(paused[1]);
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(member.next(), "");
    std::string ownerSaid;
    const std::optional<std::string> memberSaid = whileHeld(member, paused[0], [&] { ownerSaid = owner.next(); });
    ASSERT_TRUE(memberSaid) << "the box was not shown";
    EXPECT_NE(ownerSaid.find(c.asked), std::string::npos) << ownerSaid;
    EXPECT_NE(memberSaid->find(c.box), std::string::npos) << *memberSaid;
    const std::string read = c.read ? c.read : "read " + original.toStdString() + "/3/0";
    EXPECT_TRUE(memberSaid->ends_with(" | " + read)) << *memberSaid;
    EXPECT_EQ(routeName(route), "owner");
  }
}
