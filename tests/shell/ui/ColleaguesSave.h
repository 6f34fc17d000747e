#pragma once
// The colleague's save in place of the owner's route, killed midway: the team's folder the tests
// of saves over it, and of its user's next opens, run on.
#include "SharedFolder.h"
#include "route/SokAry.h"

// Where the colleague's save is killed (the nth such call of it), what r.DZ2, r.DZ1 and r.MOK,
// in the order it writes them, then hold of it, and which bear its mark.
struct KilledAt {
  const char* name;
  long call;
  int n;
  std::array<std::string_view, 3> held;
  std::array<bool, 3> marked{true, true, true};
};

inline void PrintTo(const KilledAt& k, std::ostream* os) { *os << k.name; }

// Who opens and saves the route over it: the owner, a member of the team (both replace the files),
// or another whom the access lists alone let write them (he writes them in place).
enum class By { Owner, Member, AnotherInPlace };

// The user who saves the route over it.
inline const UserIds& Saver(By by) { return by == By::Owner ? kOwner : by == By::Member ? kMember : kOutsider; }

class ColleaguesUnfinishedSave : public SharedFolderWithLists {
protected:
  // The owner's route of three stations with a stroke at NO.1 in value set 1, each of its files
  // longer than the colleague's save makes it (a long name, blank lines), so that a write killed
  // midway leaves its old end.
  void strokedRoute() {
    UserProcess owner(kOwner, {starting(kOwner), [this] {
                                 strokeAt(Ros(), 2);
                                 save(QString(400, u'長'));
                                 return said();
                               }});
    ASSERT_EQ(owner.next(), "");
    ASSERT_EQ(owner.next(), "");
    for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, readBytes(folder + name) + QByteArray(300, ' ') + "\r\n");
  }
  // The colleague's save of the route with a station inserted before NO.0, killed at the nth of
  // the calls: the folder of its copies.
  QString killedInsert(const OwnFolders& mine, long call, int n) {
    return killedInsert(mine, [call, n] { return StopAtCall({call}, n, StoppedChild::Stop); });
  }
  // The same, killed where stops has it stop (false when it could not be set).
  QString killedInsert(const OwnFolders& mine, const std::function<bool()>& stops) {
    const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
    StoppedChild colleague([&] {
      if (!BecomeUser(kColleague)) return;
      folders();
      starts();
      SokAry_Insert(Ros(), 1, 1);
      Ros().SOKCNT += 1;
      Ros().SokData[1].NAME1 = "NO.";
      Ros().SokData[1].NAME2 = "00";
      if (stops()) save("colleague");
    });
    if (!colleague.reached()) return "<not killed>";
    const QStringList saves = entries(mine.state + "/qxmok");
    return saves.size() == 1 ? mine.state + "/qxmok/" + saves.front() : saves.join(' ');
  }
  // The stations whose strokes the stroke file holds.
  static std::vector<int> strokedStations(const QString& path) {
    std::vector<int> stations;
    int station = 0;
    for (const QByteArray& line : readBytes(path).split('\n')) {
      if (line.startsWith('S')) station = line.mid(1).trimmed().toInt();
      if (line.startsWith('X') && (stations.empty() || stations.back() != station)) stations.push_back(station);
    }
    return stations;
  }
  // The note of the save whose copies are in the folder as the program before wrote it: no copy's size.
  static void asOlderNote(const QString& copies) {
    QList<QByteArray> parts = readBytes(copies + "/note").split('\0');
    ASSERT_EQ(parts.size(), 3 + 3 * 7 + 1);
    for (int i = 3 + 2 * 7; i >= 3; i -= 7) parts.remove(i + 5, 2);
    parts[0] = "qxmok-in-place 3";
    writeBytes(copies + "/note", parts.join('\0'));
  }
};
