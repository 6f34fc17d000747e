#include "route/common/InPlace.h"

#include "route/common/Files.h"
#include "route/common/InPlaceRecords.h"

#include <QStringList>
#include <map>
#include <unistd.h>
#include <utility>

using namespace inplace;

namespace {

// A save in place not completed, as the route's files show it: this user's whose copies are lost,
// are of other files or cannot all be read (Mine), another's of this computer in copies of the
// files it marked (Copied), in the files it marked (Here), or another computer's.
struct Unfinished {
  enum Kind { Mine, Copied, Here, Elsewhere } kind = Here;
  Mark who;                                    // the mark of the last of its files
  std::vector<std::pair<QString, Held>> files; // those bearing its mark, by their place in it, and what each holds
  QString itsRoute;                            // Mine: the route its copies are of; empty where they are lost
  QStringList unread;                          // Mine: its records that cannot be read as such
  QString missing;                             // Mine: its note, where its folder holds none
  // Files of one save, whole.
  bool whole() const {
    return std::all_of(files.begin(), files.end(), [&](const auto& f) { return f.second == files.front().second && f.second != Held::Part; });
  }
};

// The saves in place not completed whose marks the route's files bear, but this user's that his
// open of the route completes.
std::vector<Unfinished> unfinishedIn(const QString& route) {
  std::map<QString, std::vector<std::pair<QString, Mark>>> saves; // by who and where the copies are
  for (const QString& file : routeFiles(route))
    if (const std::optional<Mark> m = markOf(file))
      saves[QString::number(m->uid) + u'@' + m->host + u':' + m->save].emplace_back(file, *m);
  const QString host = hostName();
  std::vector<Unfinished> found;
  for (auto& [key, files] : saves) {
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second.place < b.second.place; });
    Unfinished u;
    u.who = files.back().second;
    if (u.who.uid == ::geteuid() && u.who.host == host) {
      const Noted its = notedFiles(u.who.save, route);
      // A save of this user's under way, or that his open completes.
      if (its.unread.isEmpty() && !its.files.empty() && SameFile(its.files.back().path, route)) continue;
      u.kind = Unfinished::Mine;
      u.itsRoute = its.files.empty() ? QString() : its.files.back().path;
      u.unread = its.unread;
      u.missing = its.missing;
    } else if (u.who.host != host) {
      u.kind = Unfinished::Elsewhere;
    } else if (!markedHere(u.who, files.back().first)) {
      u.kind = Unfinished::Copied;
    }
    for (const auto& [file, m] : files) u.files.emplace_back(file, heldIn(file, m.old, m.now));
    found.push_back(std::move(u));
  }
  return found;
}

QString whose(const Mark& m) { return m.user + QStringLiteral("（") + m.host + QStringLiteral("）"); }

// What each of the save's files holds, a line each.
QString heldLines(const Unfinished& u) {
  QStringList lines;
  for (const auto& [file, held] : u.files) lines << file + u'：' + heldText(held);
  return lines.join(u'\n');
}

// Where the save is completed, or why it is not.
QString completion(const Unfinished& u) {
  const Mark& m = u.who;
  switch (u.kind) {
  case Unfinished::Mine:
    if (!u.unread.isEmpty()) return u.unread.join(u'、') + QStringLiteral(" は保存の記録として読み込めないため、保存を完了できません。");
    if (!u.missing.isEmpty()) return QStringLiteral("保存の記録 ") + u.missing + QStringLiteral(" がないため、保存を完了できません。");
    return QStringLiteral("この保存の写し（") + m.save +
           (u.itsRoute.isEmpty() ? QStringLiteral("）が見つからないため、保存を完了できません。")
                                 : QStringLiteral("）は ") + u.itsRoute + QStringLiteral(" を書き換えた保存のものであるため、保存を完了できません。"));
  case Unfinished::Copied: {
    // The files copied from still bear the save, or are no longer there (moved, or gone).
    const std::optional<Mark> from = markOf(m.file);
    const bool there = from && from->save == m.save && markedHere(*from, m.file);
    return QStringLiteral("この保存はこれらのファイルでは完了しません（") + m.file +
           (there ? QStringLiteral(" の保存は ") + whose(m) + QStringLiteral(" がその路線を開くと完了します") : QStringLiteral(" は見つかりません")) +
           QStringLiteral("）。");
  }
  case Unfinished::Elsewhere:
    // As that computer named the route, wherever the files are now.
    if (!m.file.isEmpty())
      return QStringLiteral("この保存は ") + whose(m) + QStringLiteral(" が ") + m.file +
             QStringLiteral(" として保存した路線を開くと完了します（写しは ") + m.save + QStringLiteral(" にあります）。");
    break;
  case Unfinished::Here: break;
  }
  return QStringLiteral("この保存は ") + whose(m) + QStringLiteral(" がこの路線を開くと完了します（写しは ") + m.save + QStringLiteral(" にあります）。");
}

} // namespace

QString inplace::toldByMarks(const QString& route) {
  QStringList told;
  for (const Unfinished& u : unfinishedIn(route)) {
    if (u.whole()) continue; // files of one save, whole, say nothing
    const QString head = u.kind == Unfinished::Mine     ? QStringLiteral("前回の保存はファイルを書き換える途中で中断されたため")
                         : u.kind == Unfinished::Copied ? whose(u.who) + QStringLiteral(" の保存が ") + u.who.file +
                                                              QStringLiteral(" を書き換える途中で写されたファイルのため")
                                                        : whose(u.who) + QStringLiteral(" の保存がファイルを書き換える途中のため");
    told << head + QStringLiteral("、次のファイルは別々の保存の内容です。\n") + heldLines(u) + u'\n' + completion(u);
  }
  return told.join(QStringLiteral("\n\n"));
}

UnfinishedSaves SavesWrittenOver(const QString& path, bool strokes) {
  UnfinishedSaves over;
  QStringList told;
  QList<QByteArray> ended = endedOn(path);
  const QStringList written = strokes ? routeFiles(path) : QStringList{path};
  for (const Unfinished& u : unfinishedIn(path)) {
    if (std::none_of(u.files.begin(), u.files.end(), [&](const auto& f) { return written.contains(f.first); })) continue;
    // Its files hold it whole: it is complete, though killed before its marks went. Its user, who
    // keeps its copies, is to know that it was when his open finds the files written over.
    if (std::all_of(u.files.begin(), u.files.end(), [](const auto& f) { return f.second == Held::Now; })) {
      const QByteArray entry = endedEntry(u.who.host, u.who.save);
      if ((u.kind == Unfinished::Here || u.kind == Unfinished::Elsewhere) && !ended.contains(entry)) ended << entry;
      continue;
    }
    // Written over before it was whole: a name of it (set by hand, or carried from a file before)
    // goes with the file written, and its user is told as the question says.
    ended.removeAll(endedEntry(u.who.host, u.who.save));
    QStringList strokeFiles; // those that hold its strokes, whole or in part
    for (const auto& [file, held] : u.files) {
      const bool its = held == Held::Now || held == Held::Part;
      if (file == path) over.routeFile = over.routeFile || its;
      else if (its) strokeFiles << file;
    }
    const QString w = whose(u.who);
    QString text = u.kind == Unfinished::Mine     ? QStringLiteral("前回の保存が完了していません。\n")
                   : u.kind == Unfinished::Copied ? w + QStringLiteral(" の保存が ") + u.who.file + QStringLiteral(" を書き換える途中で写されたファイルです。\n")
                                                  : w + QStringLiteral(" の保存が完了していません。\n");
    text += heldLines(u) + u'\n';
    if (!strokeFiles.isEmpty()) text += QStringLiteral("ストロークファイル ") + strokeFiles.join(u'、') + QStringLiteral(" には、この保存のストロークがあります。\n");
    text += completion(u);
    if (u.kind == Unfinished::Mine && (!u.unread.isEmpty() || !u.missing.isEmpty())) text += QStringLiteral("\n上書きすると、この保存は完了しません。");
    else if (u.kind == Unfinished::Mine && u.itsRoute.isEmpty()) text += QStringLiteral("\n上書きすると、この保存の内容は失われます。");
    if (u.kind == Unfinished::Here || u.kind == Unfinished::Elsewhere) {
      // Its user is told at his next open where his note still names the files (not moved since).
      const bool named = u.kind == Unfinished::Elsewhere || u.who.file.isEmpty() || SameFile(u.who.file, u.files.back().first);
      text += QStringLiteral("\n上書きすると、この保存は完了しません") +
              (named ? QStringLiteral("（") + w + QStringLiteral(" には、次に路線を開いたときにそのことが知らされます）。") : QStringLiteral("。"));
    }
    told << text;
  }
  over.told = told.join(QStringLiteral("\n\n"));
  over.ended = ended.mid(std::max<qsizetype>(0, ended.size() - kEndedKept)).join('\0');
  return over;
}

bool HeldApart(const QString& path, const QString& route) {
  const std::optional<Mark> m = markOf(path);
  if (!m) return false;
  const std::optional<Mark> r = markOf(route);
  if (!r || r->save != m->save || r->uid != m->uid || r->host != m->host) return true;
  const Held held = heldIn(path, m->old, m->now);
  return (held != Held::Now && held != Held::Old) || held != heldIn(route, r->old, r->now);
}
