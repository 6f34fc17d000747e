#pragma once
// The team's data folder that the tests of saves and opens of one route by several users run on:
// the owner's route r.MOK with its stroke files, the users of the team, each user's own folders,
// and the steps that hold a user's program at a call of its save or open, as a slow file server
// holds it.
#include "ProgramSteps.h"
#include "support/AccessLists.h"
#include "support/CallFilter.h"
#include "support/FileBytes.h"
#include "support/StoppedChild.h"

#include <QDir>
#include <QSysInfo>
#include <array>
#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>
#include <sys/syscall.h>
#include <sys/xattr.h>

inline constexpr gid_t kTeam = 61000;    // the group the team shares
inline constexpr gid_t kProject = 61004; // the group of a folder whose new files take it
inline constexpr gid_t kReaders = 61005; // a group the access lists give reading
inline const UserIds kOwner{61001, 61001, {kTeam, kProject}};
inline const UserIds kMember{61002, 61002, {kTeam, kProject}};
inline const UserIds kOutsider{61003, 61003, {}};
inline const UserIds kColleague{61006, 61006, {}}; // given writing by access lists alone

// The folders of a user's own that his login gives his program: his temporary folder, and the
// folder that keeps his programs' state (XDG_STATE_HOME).
struct OwnFolders {
  QString temp, state;
};

// What the folder holds, folders too.
inline QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

// Whether the file bears the mark of an unfinished save in place.
inline bool marked(const QString& path) { return getxattr(QFile::encodeName(path).constData(), "user.qxmok.save", nullptr, 0) >= 0; }

// What a file holds of a save in place not completed, in the words of the boxes.
inline constexpr std::string_view kNow = "この保存の内容", kOld = "前の保存の内容", kPart = "途中まで書き換えられています";

// Where a save or an open is held, as on a slow file server, while another user saves or opens
// the same route: writing apart, taking a lock, opening the route file, making the copies of a
// save in place, marking a file, writing one in place, ending it, renaming one, unmarking one,
// opening the first stroke file.
enum class At { WriteApart, Lock, OpenRoute, Copies, Mark, WriteInPlace, Truncate, Rename, Unmark, OpenStrokes };

class SharedFolder : public ProgramSteps {
protected:
  QString folder, route;

  void SetUp() override {
    ProgramSteps::SetUp();
    if (!UserProcess::Available()) GTEST_SKIP() << "only root can run the program as the users of a team";
    openProgramFolder();
    // Each user's program keeps its state under the home his start gives it.
    qunsetenv("XDG_STATE_HOME");
  }
  void TearDown() override {
    if (!savedState.isNull()) qputenv("XDG_STATE_HOME", savedState);
    ProgramSteps::TearDown();
  }
  const QByteArray savedState = qgetenv("XDG_STATE_HOME");

  // The team's folder (its group and modes) holding the owner's route r.MOK, kept with its
  // stroke files, each of the group and modes given.
  void teamFolder(gid_t folderGroup, mode_t folderMode, mode_t fileMode, gid_t fileGroup = kTeam) {
    const QString top = makeTempDir();
    own(top, 0, 0, 0755);
    folder = top + "/team/";
    ASSERT_TRUE(QDir().mkdir(folder));
    own(folder, kOwner.uid, folderGroup, folderMode);
    teamRoute(fileGroup, fileMode);
  }
  // The owner's route r.MOK in the folder, kept with its stroke files, each of the group and
  // modes given.
  void teamRoute(gid_t fileGroup, mode_t fileMode) {
    route = folder + "r.MOK";
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, 3);
    ros.XYLOG = 1;
    ros.RosInf.BACKFILE = 0;
    ASSERT_TRUE(WriteRosFile(ros, route));
    for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, "S1\r\nS2\r\nS3\r\n");
    for (const QString& file : routeFiles()) own(file, kOwner.uid, fileGroup, fileMode);
  }
  QStringList routeFiles() const { return {route, folder + "r.DZ1", folder + "r.DZ2"}; }
  QList<QByteArray> routeBytes() const {
    QList<QByteArray> bytes;
    for (const QString& file : routeFiles()) bytes << readBytes(file);
    return bytes;
  }
  // The program's start on the route, as the user, with a settings folder of the user's own.
  UserProcess::Step starting(const UserIds& ids) { return ProgramSteps::starting(route, &ids); }
  // 開く of the route, the boxes answered in turn: the boxes, then what was read ("read" name,
  // stations and how many stroke files were read whole).
  UserProcess::Step opening(std::deque<MsgAnswer> answers = {}) { return openingAt(route, std::move(answers)); }
  // The same of the route at path.
  UserProcess::Step openingAt(const QString& path, std::deque<MsgAnswer> answers = {}) {
    return [this, path, answers] {
      answer(answers);
      dialogs.paths = {path};
      w->mnuFile_Open->trigger();
      std::string told = said();
      if (!told.empty()) told += " | ";
      return told + "read " + Ros().RosInf.ROSNAME.toStdString() + '/' + std::to_string(Ros().SOKCNT) + '/' +
             std::to_string(Prog().StrokeFilesHeld.size());
    };
  }
  // Another route, readable by every user, that a program starts on before it opens r.MOK.
  QString otherRoute() {
    const QString elsewhere = makeTempDir();
    own(elsewhere, 0, 0, 0755);
    const QString other = elsewhere + "/o.MOK";
    writeRoute(other, 1);
    own(other, 0, 0, 0644);
    return other;
  }
  // The box whose text holds part stays open, as a user gone from his desk leaves it: the process
  // stops itself there, its number written to the pipe, until SIGCONT lets the user answer.
  UserProcess::Step leavingOpen(const QString& part, int pipe) {
    return [this, part, pipe] {
      dialogs.shown = [part, pipe, left = false](const MsgRequest& box) mutable {
        if (left || !box.text.contains(part)) return;
        left = true;
        const pid_t self = getpid();
        (void)!write(pipe, &self, sizeof self);
        raise(SIGSTOP);
      };
      return std::string();
    };
  }
  // Runs the held program's next step until it stops itself where its hold was set (its number
  // on the pipe, which is then closed), and meanwhile() while it stays there, then lets it go on:
  // what the step said, or nothing when it did not stop there (within 30 s).
  static std::optional<std::string> whileHeld(UserProcess& held, int pipe, const std::function<void()>& meanwhile) {
    std::string said;
    std::thread runs([&] { said = held.next(); });
    pollfd stopped{pipe, POLLIN, 0};
    pid_t pid = -1;
    const bool reached = poll(&stopped, 1, 30000) == 1 && read(pipe, &pid, sizeof pid) == sizeof pid;
    close(pipe);
    if (reached) {
      meanwhile();
      kill(pid, SIGCONT);
    }
    runs.join();
    return reached ? std::optional<std::string>(said) : std::nullopt;
  }
  // The same with the other program's next step run meanwhile: where otherFirst, the held one goes
  // on once the other has ended; else once the other has ended or waited three seconds (less than
  // a program waits for another's save before it asks), and the other ends after it. What each
  // said.
  static std::pair<std::optional<std::string>, std::string> heldAndOther(UserProcess& held, UserProcess& other, int pipe,
                                                                         bool otherFirst) {
    std::string otherSaid;
    std::future<void> runs;
    const std::optional<std::string> heldSaid = whileHeld(held, pipe, [&] {
      runs = std::async(std::launch::async, [&] { otherSaid = other.next(); });
      runs.wait_for(otherFirst ? std::chrono::seconds(60) : std::chrono::seconds(3));
    });
    if (runs.valid()) runs.wait();
    return {heldSaid, otherSaid};
  }
  // The step that has the save or open that follows stop itself at the call, as a busy file server
  // holds it there; its process number is written to the pipe, and SIGCONT lets it go on.
  static UserProcess::Step holdingAt(At at, int n, int pipe) {
    return [at, n, pipe] {
      const auto stop = [pipe] {
        const pid_t self = getpid();
        (void)!write(pipe, &self, sizeof self);
        raise(SIGSTOP);
      };
      bool set = false;
      switch (at) {
      case At::WriteApart: set = PauseAtCall({SYS_memfd_create}, n, stop); break;
      case At::Lock: set = PauseAtCall({SYS_flock}, n, stop); break;
      case At::OpenRoute: set = BeforeOpening("/r.MOK", stop, n); break;
      case At::Copies: set = PauseAtCall({SYS_mkdir, SYS_mkdirat}, n, stop); break;
      case At::Mark: set = PauseAtCall({SYS_fsetxattr}, n, stop); break;
      case At::WriteInPlace: set = PauseAtCall({SYS_pwrite64}, n, stop); break;
      case At::Truncate: set = PauseAtCall({SYS_ftruncate}, n, stop); break;
      case At::Rename: set = PauseAtCall(kRenameCalls, n, stop); break;
      case At::Unmark: set = PauseAtCall({SYS_fremovexattr}, n, stop); break;
      case At::OpenStrokes: set = BeforeOpening("/r.DZ1", stop, n); break;
      }
      return set ? std::string() : std::string("<no filter>");
    };
  }
  // 上書き保存 of the route as name with the stations given, the boxes answered in turn.
  UserProcess::Step savingStations(const QString& name, Long stations, std::deque<MsgAnswer> answers) {
    return [this, name, stations, answers] {
      answer(answers);
      addStations(Ros(), stations);
      strokeAtLastStation(Ros());
      save(name);
      return said();
    };
  }
  // A stroke at the route's last station, so that its stroke files tell a route of fewer
  // stations: read into one, their lines there go nowhere, and it holds them not whole.
  static void strokeAtLastStation(RosData& r) { strokeAt(r, r.SOKCNT); }
  // Whose the colleague's saves are, as the boxes name him.
  static QString colleagues() { return "61006（" + QSysInfo::machineHostName() + "）"; }
  // The question of a save over the colleague's save in place not completed, whose copies are in
  // the folder, r.DZ2, r.DZ1 and r.MOK holding what is given of it; those not marked (by default
  // each is) are not named.
  std::string overColleagues(const QString& copies, const std::array<std::string_view, 3>& held,
                             const std::array<bool, 3>& marked = {true, true, true}) const {
    const QString files[3] = {folder + "r.DZ2", folder + "r.DZ1", route};
    QStringList lines, strokes;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!marked[i]) continue;
      lines << files[i] + "：" + QString::fromUtf8(held[i]);
      if (i < 2 && held[i] != kOld) strokes << files[i];
    }
    return (colleagues() + " の保存が完了していません。\n" + lines.join('\n') + "\n" +
            (strokes.isEmpty() ? QString() : "ストロークファイル " + strokes.join("、") + " には、この保存のストロークがあります。\n") +
            "この保存は " + colleagues() + " がこの路線を開くと完了します（写しは " + copies + " にあります）。\n上書きすると、この保存は完了しません（" +
            colleagues() + " には、次に路線を開いたときにそのことが知らされます）。\n上書きしますか？")
        .toStdString();
  }
  // The box that tells the colleague that his save of the route, whose copies were in the folder,
  // was not completed, and where it is kept with what the files held before it (by default, under
  // the name the folder's letters give).
  std::string keptForColleague(const QString& copies, QString kept = {}) const {
    if (kept.isEmpty()) kept = keptFolder(copies);
    return ("前回の保存は完了していません：" + route + "\nこの保存がファイルを書き換え終わる前に、他の保存がファイルを書き換えました。この保存の内容は " +
            kept + " に残しました（" + kept + "/r.MOK を開くと読み込めます。前の保存の内容は " + kept +
            "/before にあります）。このフォルダは削除されないため、不要になったら削除して下さい。")
        .toStdString();
  }
  // Where the save whose copies were in the folder is kept for its user.
  static QString keptFolder(const QString& copies) {
    return QFileInfo(copies).path() + "/unfinished-" + QFileInfo(copies).fileName().mid(int(qstrlen("save-")));
  }
  // The box of the route's stroke file (set "DZ1" or "DZ2") kept in the backup folder before a
  // save replaced it.
  std::string keptInBak(const char* set) const {
    return ("座標データファイル " + folder + "r." + set + " のストロークは読み込まれていないため、元のファイルを " + bak + "r_1." + set +
            ".bak に残しました").toStdString();
  }
  // The warning of an open that did not read the stroke files, as they hold another save than
  // the route file.
  static QString notRead(const QStringList& files) {
    QStringList warnings;
    for (const QString& file : files)
      warnings << "座標データファイル " + file + " は路線ファイルと別の保存の内容のため、ストロークを読み込みませんでした";
    return warnings.join("\n\n");
  }
  // How many stations the stroke file lists.
  static int strokeStations(const QString& path) { return int(readBytes(path).count("S")); }
  // The hidden files beside the route.
  QStringList hidden() const {
    QStringList names;
    for (const QString& name : files(folder))
      if (name.startsWith(u'.')) names << name;
    return names;
  }
};

// Access lists on the team's files, where the temporary folder's file system takes them.
class SharedFolderWithLists : public SharedFolder {
protected:
  void SetUp() override {
    SharedFolder::SetUp();
    if (IsSkipped()) return;
    const QString probe = makeTempDir();
    if (const QString why = SetAccessList(probe, "u:61006:rwx"); !why.isEmpty())
      GTEST_SKIP() << "no access lists in the temporary folder: " << why.toStdString();
  }
  // Adds the entries (none when empty) to the list of path, or to the list the folder's new
  // files take.
  static void addList(const QString& path, const QString& entries, bool forNewFiles = false) {
    ASSERT_EQ(entries.isEmpty() ? QString() : SetAccessList(path, entries, forNewFiles), "") << path.toStdString();
  }
  // The same to the lists of the route's files.
  void addLists(const QString& entries) {
    for (const QString& file : routeFiles()) addList(file, entries);
  }
  // A temporary folder and a state folder of the user's own, each only he may enter.
  OwnFolders ownFolders(const UserIds& ids) {
    const OwnFolders f{makeTempDir(), makeTempDir()};
    own(f.temp, ids.uid, ids.gid, 0700);
    own(f.state, ids.uid, ids.gid, 0700);
    return f;
  }
  // Has the user's program use them, as his login sets them.
  static UserProcess::Step inFolders(const OwnFolders& f) {
    return [f] {
      qputenv("TMPDIR", QFile::encodeName(f.temp));
      qputenv("XDG_STATE_HOME", QFile::encodeName(f.state));
      return std::string();
    };
  }
  // Whether the colleague's save, his program started in his folders, stopped at the nth of the
  // calls: it is killed there. With host, his computer is named so (a computer of its own).
  bool killedSave(const UserProcess::Step& folders, const UserProcess::Step& starts, long call, int n, const char* host = nullptr) {
    StoppedChild colleague([&] {
      if (host && (unshare(CLONE_NEWUTS) != 0 || sethostname(host, strlen(host)) != 0)) return;
      if (!BecomeUser(kColleague)) return;
      folders();
      starts();
      if (StopAtCall({call}, n, StoppedChild::Stop)) save("colleague");
    });
    return colleague.reached();
  }
  // The colleague's save in place, his program started in his folders, killed as it writes the
  // route file (its new bytes, then the old end): the folder of the save's copies.
  QString killedAtRouteFile(const OwnFolders& mine, const UserProcess::Step& starts, const char* host = nullptr) {
    if (!killedSave(inFolders(mine), starts, SYS_ftruncate, 3, host)) return "<the save did not stop at the route file>";
    const QStringList saves = entries(mine.state + "/qxmok");
    return saves.size() == 1 ? mine.state + "/qxmok/" + saves.front() : saves.join(' ');
  }
  // Makes the route file longer by the owner's save of a long name, and each stroke file by blank
  // lines a save leaves out, so that the colleague's save makes each shorter: the stroke files'
  // bytes as a save writes them.
  QByteArray longerFiles() {
    UserProcess longer(kOwner, {starting(kOwner), saving(QString(400, u'長'))});
    EXPECT_EQ(longer.next(), "");
    EXPECT_EQ(longer.next(), "");
    const QByteArray strokes = readBytes(folder + "r.DZ1");
    for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, strokes + QByteArray(300, ' ') + "\r\n");
    return strokes;
  }
};
