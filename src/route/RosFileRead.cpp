#include "route/RosFileRead.h"

#include "route/DatList.h"
#include "route/MoveLines.h"
#include "route/RosCountProblem.h"
#include "route/common/Dialogs.h"
#include "route/RosFileKeys.h"
#include "route/RosHooks.h"
#include "route/RosValue.h"
#include "route/UiYield.h"
#include "route/common/ContentHash.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/TextLines.h"

#include <QFile>
#include <QHashFunctions> // std::hash<QString>
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

using namespace rosfile;

enum class Sec { Unknown, User, Keys, IdoCalc, MenData, JusinX, JusinY };

// A list line: the list parser's section code and list name for the key.
struct ListDef {
  QString code;
  QString name;
};

// Style-file names of older versions, replaced while reading.
struct Rename {
  const char16_t* from;
  const char16_t* to;
};
constexpr Rename kMcvRenames[] = {
    {u"MCV11.QXP", u"MCV21.QXP"}, {u"MCV12.QXP", u"MCV22.QXP"}, {u"MCV13.QXP", u"MCV23.QXP"}};
constexpr Rename kIidokeiRenames[] = {{u"I_KEI01.QXP", u"I_KEI11.QXP"}};
constexpr Rename kImacvRenames[] = {
    {u"I_MCV11.QXP", u"I_MCV21.QXP"}, {u"I_MCV12.QXP", u"I_MCV22.QXP"}, {u"I_MCV13.QXP", u"I_MCV23.QXP"}};

// Not QHash tables: a QHash insertion may not throw, and would end the program where memory runs
// out as the first read builds them.
struct SectionInfo {
  Sec kind = Sec::Unknown;
  std::unordered_map<QString, const KeyDef*> keys; // upper-cased key
  std::unordered_map<QString, ListDef> lists;      // upper-cased key
  std::span<const Rename> pfile;
};

const std::unordered_map<QString, SectionInfo>& sections() {
  static const std::unordered_map<QString, SectionInfo> all = [] {
    std::unordered_map<QString, SectionInfo> m;
    auto add = [&](std::initializer_list<const char*> names, Sec kind, std::initializer_list<Keys> tables,
                   const char16_t* code = nullptr, std::initializer_list<const char*> lists = {},
                   std::span<const Rename> pfile = {}) {
      SectionInfo info;
      info.kind = kind;
      for (Keys t : tables)
        for (const KeyDef& d : t) info.keys.insert_or_assign(QString::fromLatin1(d.key).toUpper(), &d);
      for (const char* l : lists) info.lists.insert_or_assign(QString::fromLatin1(l), ListDef{QString::fromUtf16(code), QString::fromLatin1(l)});
      info.pfile = pfile;
      for (const char* n : names) m.insert_or_assign(QString::fromLatin1(n), info);
    };
    add({"[USER]"}, Sec::User, {});
    add({"[CALCSET]", "[DORYO]"}, Sec::Keys, {kCalcSet});
    add({"[DAT_PRN]"}, Sec::Keys, {kDatPrn});
    add({"[DOR_PRN]"}, Sec::Keys, {kDorPrn});
    add({"[DRS_PRN]"}, Sec::Keys, {kDrsPrn});
    add({"[DSK_PRN]"}, Sec::Keys, {kDskPrn});
    add({"[MCV_PRN]"}, Sec::Keys, {kMcvPrn}, nullptr, {}, kMcvRenames);
    add({"[ZLT_PRN]"}, Sec::Keys, {kZltPrn});
    add({"[JSK_PRN]"}, Sec::Keys, {kJskPrn});
    add({"[JUDOR_PRN]"}, Sec::Keys, {kJudorPrn});
    add({"[IDO_PRN]"}, Sec::Keys, {kIdoPrn});
    add({"[IOUDAN_PRN]"}, Sec::Keys, {kIoudanPrn});
    add({"[IIDOKEI_PRN]"}, Sec::Keys, {kIidokeiPrn}, nullptr, {}, kIidokeiRenames);
    add({"[ISYUKEI_PRN]"}, Sec::Keys, {kIsyukeiPrn});
    add({"[IMACV_PRN]"}, Sec::Keys, {kImacvPrn}, nullptr, {}, kImacvRenames);
    add({"[KUBUN]"}, Sec::Keys, {kKubun}, u"KUB", {"DKNAME", "SHU", "RITU", "RYU_FUKA", "UME_MODOSHI"});
    add({"[IDO_CALC]"}, Sec::IdoCalc, {});
    add({"[FILE_OUT]"}, Sec::Keys, {kFileOut});
    add({"[MENSET]"}, Sec::Keys, {kMenSet});
    add({"[SKMSET]", "[SOKSET]"}, Sec::Keys, {kSkmCount, kSkmSet}, u"SKM", {"SNAME", "AUTOFIT", "FUNC", "KETA"});
    add({"[SOKUDATA]"}, Sec::Keys, {kSokCount}, u"SD",
        {"NAME1", "NAME2", "TANKYO", "TUIKYO", "JOGAI", "JUSIN_R", "CL_CTYPE", "CL_MH", "CL_A1", "CL_R", "CL_A2",
         "CL_STN", "IDOFUNO", "ACTCNT"});
    add({"[SOK_ACTION]"}, Sec::Keys, {}, u"SA", {"MAN", "ACT", "SOK", "KOU", "RYO", "ETC"});
    add({"[KOUMOKU]"}, Sec::Keys, {kKouCount}, u"KOU",
        {"KNAME", "KNAME2", "SHU", "KUBUN", "KETA", "YJUN", "PJUN", "IDOPJUN", "USE"});
    add({"[MENDATA]"}, Sec::MenData, {});
    add({"[JUSINDATA_X]"}, Sec::JusinX, {});
    add({"[JUSINDATA_Y]"}, Sec::JusinY, {});
    add({"[KOUJOTBL]"}, Sec::Keys, {kKiriCount, kMoriCount});
    SectionInfo& table = m["[KOUJOTBL]"];
    table.lists.insert_or_assign(QStringLiteral("KIRIKJTBL"), ListDef{QStringLiteral("KJTBL"), QStringLiteral("KIRIKJ")});
    table.lists.insert_or_assign(QStringLiteral("MORIKJTBL"), ListDef{QStringLiteral("KJTBL"), QStringLiteral("MORIKJ")});
    // Older key names.
    auto& menset = m["[MENSET]"].keys;
    menset.insert_or_assign(QStringLiteral("MEMBA"), menset.at(QStringLiteral("MENBA")));
    auto& judor = m["[JUDOR_PRN]"].keys;
    judor.insert_or_assign(QStringLiteral("HYODAI"), judor.at(QStringLiteral("HYODAI(1)")));
    return m;
  }();
  return all;
}

// Stores a key's value; false when the value is a number beyond its field's range or not
// finite, which then keeps its value.
bool applyKey(RosData& ros, const KeyDef& d, QStringView value, std::span<const Rename> renames) {
  return std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, QString>) {
          if (d.read == ReadAs::NumberText) return StoreNumberText(*p, value);
          *p = value.toString();
          if (std::strcmp(d.key, "PFILE") == 0)
            for (const Rename& r : renames)
              if (p->toUpper() == QStringView(r.from)) *p = QString::fromUtf16(r.to);
          return true;
        } else if constexpr (std::is_floating_point_v<T>) {
          return StoreFloating(*p, value);
        } else {
          if (d.read == ReadAs::WholeNumber) return StoreWholeText(*p, value);
          if (!StoreWhole(*p, value)) return false;
          if (d.read == ReadAs::AtLeast1 && *p < 1) *p = 1;
          if (d.read == ReadAs::Digits) *p = CalcDigits(*p);
          return true;
        }
      },
      d.field(ros));
}

// Sizes an array to hold the elements 0..count when it does not yet: what the count claims
// beyond what the lines filled.
template <typename T, typename A>
bool fit(std::vector<T, A>& v, std::int64_t count, RosReadBudget& budget) {
  if (count < 1 || std::int64_t(v.size()) > count) return true;
  if (!budget.claim<T>(count + 1 - std::int64_t(v.size()))) return false;
  v.resize(std::size_t(count) + 1);
  return true;
}

// After a read every array holds the elements its count names (lists may have been shorter
// or missing), and every station has a cell for every item, so the route can be used
// without further checks. A negative count counts as 0. False when the counts claim more
// than the file holds.
bool fitArraysToCounts(RosData& ros, RosReadBudget& budget) {
  for (Long* n : {&ros.SOKCNT, &ros.KOUCNT, &ros.KUBCNT, &ros.IDO_PTNCNT, &ros.KIRIKJCNT, &ros.MORIKJCNT})
    *n = std::max(*n, Long(0));
  ros.SKMCNT = std::max(ros.SKMCNT, Integer(0));
  // Refused whole before anything is made for the claim.
  if (RosCountBytes(ros) > double(budget.allowance())) return false;
  if (!fit(ros.SokData, ros.SOKCNT, budget) || !fit(ros.KouData, ros.KOUCNT, budget) ||
      !fit(ros.KubData, ros.KUBCNT, budget) || !fit(ros.SkmData, ros.SKMCNT, budget) ||
      !fit(ros.KOUJOTBL, std::max(ros.KIRIKJCNT, ros.MORIKJCNT), budget))
    return false;
  if (ros.IdoPtn.empty()) ros.IdoPtn.resize(1);
  if (!fit(ros.IdoPtn, ros.IDO_PTNCNT, budget)) return false;
  for (Long s = 1; s <= ros.SOKCNT; ++s) {
    SokRec& st = ros.SokData[std::size_t(s)];
    st.ACTCNT = std::max(st.ACTCNT, Long(0));
    if (!fit(st.MENCHO, std::int64_t(ros.KOUCNT) + 1, budget) || !fit(st.ACTION, st.ACTCNT, budget)) return false;
  }
  return true;
}

void defaultPrefixes(RosData& ros) {
  const char* names[] = {"NO.", "BC.", "SP.", "EC.", "KA.", "KE."};
  ros.SkmData.assign(7, SkmRec{});
  for (int i = 1; i <= 6; ++i) ros.SkmData[std::size_t(i)] = SkmRec{QString::fromLatin1(names[i - 1]), 1, Integer(i + 2), 3};
  ros.SKMCNT = 6;
  ros.AUTOSKM = ros.AUTOSKMIDX = ros.AUTOINC = ros.AUTOCALKYO = 1;
}

bool askUser(const QString& text) {
  return MsgBox(text, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

QString versionQuestion(const QString& version) {
  return QStringLiteral("このファイルは本プログラム(") + QString::fromLatin1(kRosFileVersion) +
         QStringLiteral(")より新しいバージョン(") + version +
         QStringLiteral(")で作成されています。\n"
                        "このまま続行すると、以下の様な制限が発生する事があります\n\n"
                        "　　・一部データ、条件が使用できません\n"
                        "　　・プログラムが正常に動作しない事があります\n\n"
                        "このデータを保存すると新バージョンで追加された内容は失われます\n\n"
                        "続行しますか？");
}

const QString kMovementQuestion = QStringLiteral(
    "このファイルは移動計算モードで追加された作業情報・条件を含んでいます\n"
    "本プログラムで以下の作業を行うと、移動計算に関する情報の一部が削除されることがあります\n\n"
    "　　・測点・面積の追加や削除を含む変更\n"
    "　　・項目・補正区分の追加や削除\n\n"
    "続行しますか？");

// The reading of the lines: sections, the memo and the key lines.
class LineReader {
public:
  LineReader(RosData& ros, const QString& filter, RosReadBudget& budget)
      : ros_(ros), filter_(filter), budget_(budget) {}

  // False when a list needs more than the budget allows. A control character (a tab of a file
  // written elsewhere) reads as the blank the writer would write for it, so that a save and
  // a reopen change no name; controls tells whether the line's piece holds any, which the
  // decoding found, so that the lines of a piece without one are not looked at again.
  bool line(QStringView line, bool controls) {
    if (controls && HasControlChars(line)) return plainLine(BlankControlChars(line.toString()));
    return plainLine(line);
  }

private:
  bool plainLine(QStringView line) {
    const QStringView t = trimBlanks(line);
    if (t.startsWith(u'[') && t.endsWith(u']')) {
      section_ = t.toString().toUpper();
      info_ = &sectionInfo(section_);
      return true;
    }
    const qsizetype eq = IndexNearStart(line, u'=');
    if (eq < 0) {
      if (memo_) {
        ros_.RosInfRead.MEMO += QStringLiteral("\r\n");
        ros_.RosInfRead.MEMO += line;
      }
      return true;
    }
    if (!filter_.isEmpty() && filter_ != section_) return true;
    return keyLine(line.first(eq), line.sliced(eq + 1));
  }

  static QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && s.front() == u' ') s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ') s.chop(1);
    return s;
  }

  static const SectionInfo& sectionInfo(const QString& name) {
    static const SectionInfo unknown;
    const auto& all = sections();
    const auto it = all.find(name);
    return it == all.end() ? unknown : it->second;
  }

  bool keyLine(QStringView key, QStringView value) {
    switch (info_->kind) {
    case Sec::Unknown: return true;
    case Sec::MenData: return valueLine(key, value);
    case Sec::JusinX:
    case Sec::JusinY:
      ros_.JusinDataRead = -1;
      return DatList_Set(ros_, info_->kind == Sec::JusinX ? u"JUKEI_X" : u"JUKEI_Y", key, value, &budget_, &refused_);
    case Sec::User: userKey(key.toString().toUpper(), value); return true;
    case Sec::IdoCalc: return haulMethodKey(key.toString().toUpper(), value);
    case Sec::Keys: break;
    }
    const QString k = key.toString().toUpper();
    if (const auto d = info_->keys.find(k); d != info_->keys.end()) {
      if (!applyKey(ros_, *d->second, value, info_->pfile)) refused_.note(k, value);
      return true;
    }
    const auto at = info_->lists.find(k);
    if (at == info_->lists.end()) return true;
    const ListDef& list = at->second;
    noteList(list, value);
    return DatList_Set(ros_, list.code, list.name, value, &budget_, &refused_);
  }

public:
  // True when a station or value list held fewer elements than the counts say, or the
  // stations' value lines stopped before the last station: the file was cut.
  bool incomplete() const { return short_ || (ros_.SOKCNT > 0 && lastValueLine_ < ros_.SOKCNT); }

  // The values beyond the range of their fields or not finite.
  const RosRefused& refused() const { return refused_; }

  // The movement operations as the lines held them.
  const MoveLines& moves() const { return moves_; }

private:
  static qint64 elements(QStringView value) { return value.count(u','); }

  // The station lists and the item lists the writer writes in full; the decimals list KETA
  // may end early by design.
  void noteList(const ListDef& list, QStringView value) {
    static const QStringList itemLists{QStringLiteral("KNAME"), QStringLiteral("KNAME2"), QStringLiteral("SHU"),
                                       QStringLiteral("KUBUN"), QStringLiteral("YJUN"), QStringLiteral("IDOPJUN")};
    if (list.code == u"SA") moves_.note(list.name, value);
    else if (list.code == u"SD") short_ = short_ || elements(value) < ros_.SOKCNT;
    else if (list.code == u"KOU" && itemLists.contains(list.name)) short_ = short_ || elements(value) < ros_.KOUCNT;
  }

  // A station's value line, noted for the check of a cut file.
  bool valueLine(QStringView station, QStringView value) {
    if (const std::optional<Long> s = StationKey(station)) lastValueLine_ = std::max(lastValueLine_, *s);
    const std::int64_t elements = DatList_SetValues(ros_, station, value, budget_, &refused_);
    short_ = short_ || elements < std::int64_t(ros_.KOUCNT) + 1;
    return elements >= 0;
  }

  void userKey(const QString& key, QStringView value) {
    RosInfRec& inf = ros_.RosInfRead;
    if (key == u"MEMO") {
      inf.MEMO = value.toString();
      memo_ = true;
      return;
    }
    if (key == u"ROSNAME") inf.ROSNAME = value.toString();
    else if (key == u"ORGDATE") inf.ORGDATE = value.toString();
    else if (key == u"COMPANY") inf.COMPANY = value.toString();
    else if (key == u"MAKER") inf.MAKER = value.toString();
    else if (key == u"BACKFILE") {
      if (BeyondDouble(value)) refused_.note(key, value);
      else if (std::optional<Integer> f = FlagValue(value)) inf.BACKFILE = *f;
    }
    memo_ = false;
  }

  bool haulMethodKey(const QString& key, QStringView value) {
    if (key == u"IDO_PTNCNT") {
      // The methods are recreated empty; the lists and the fit at the end make them.
      if (StoreWhole(ros_.IDO_PTNCNT, value)) ros_.IdoPtn.assign(1, IdoPtnRec{});
      else refused_.note(key, value);
      return true;
    }
    if (key == u"IDO_NAME") return DatList_Set(ros_, u"IDOCALC", u"NAME", value, &budget_, &refused_);
    if (key == u"IDO_KYORI") return DatList_Set(ros_, u"IDOCALC", u"KYORI", value, &budget_, &refused_);
    return true;
  }

  RosData& ros_;
  const QString filter_;
  RosReadBudget& budget_;
  QString section_;
  const SectionInfo* info_ = &sectionInfo(QString());
  bool memo_ = false;
  bool short_ = false;
  Long lastValueLine_ = 0;
  RosRefused refused_;
  MoveLines moves_;
};

// The value of a key of the file's head, read as ReadParamValue finds it.
QString headValue(const QString& path, const char* key) {
  const std::optional<QString> v = ReadParamValue(path, QString::fromLatin1(key));
  return v && *v != QString(kNoParam) ? *v : QString();
}

} // namespace

bool IsRosFile(const QString& path, const QString& header) {
  if (!FileExists(path)) return false;
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  const QString start = fromCp932(file.read(qint64(header.size()) * 2));
  if (start.size() < header.size()) return false;
  return VTrim(start.left(header.size())).toUpper() == header;
}

QString RosFileProblem(const QString& path) {
  const QString problem = FileProblem(path);
  if (!problem.isEmpty()) return problem;
  return IsRosFile(path) ? QString() : QStringLiteral("QX-MOKのデータファイルの見出し行がありません");
}

namespace {

bool readRosFile(RosData& ros, const QString& path, const QString& filter, bool commit, RosReadFailure* why,
                 bool* incomplete, QStringList* refused, QString* countProblem, MoveMismatch* moves,
                 QByteArray* seen, const std::function<bool(const QString&)>& ask) {
  const bool din = path.right(4).toUpper() == u".DIN";
  const QString sectionFilter = VTrim(filter).toUpper();

  const QString version = headValue(path, "FILEVER");
  if (!din && Val(version) > Val(QString::fromLatin1(kRosFileVersion)) && !ask(versionQuestion(version))) {
    *why = RosReadFailure::Declined;
    return false;
  }
  const bool movementData = Val(headValue(path, "IDOCALC")) == 2;
  if (movementData && commit && path.right(3).toUpper() == u"MOK") {
    if (!ask(kMovementQuestion)) {
      *why = RosReadFailure::Declined;
      return false;
    }
    ros.IdoDataFlag = -1;
    ros.IdoDataBroken = 0;
  }
  if (commit) {
    InitRosData(ros);
    ros.RosInfRead = ros.RosInf; // a key the file lacks is empty, never the last route's
    ros.DOR_PRN.ROSNAMEPRN = 2;  // marks a file without the key
  }

  const RosHooks& hooks = Hooks();
  CallHook(hooks.BusyCursor, true);
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    CallHook(hooks.BusyCursor, false);
    *why = RosReadFailure::Unreadable;
    return false;
  }
  // A basic-condition file never marks the route as carrying movement data.
  if (commit && movementData && !din) {
    ros.IdoDataFlag = -1;
    ros.IdoDataBroken = 0;
  }
  CallHook(hooks.StationGridVisible, false);

  RosReadBudget budget = RosReadBudget::forFileSize(file.size());
  LineReader reader(ros, sectionFilter, budget);
  bool endsInLine = false;
  bool ok = false;
  bool memoryShort = false;
  try {
    ContentHash hash;
    ok = ForEachPiece(
        file, endsInLine, true,
        [&](QStringView piece, bool controls) {
          return ForEachLine(piece, [&](QStringView line) {
            UiYield();
            return reader.line(line, controls);
          });
        },
        seen ? &hash : nullptr);
    if (ok && seen) *seen = hash.result();
    if (ok && sectionFilter.isEmpty()) ok = fitArraysToCounts(ros, budget);
  } catch (const std::bad_alloc&) {
    ok = false;
    memoryShort = true; // more than memory holds now: the counts are not to blame
  }
  file.close();
  if (!ok) {
    CallHook(hooks.BusyCursor, false);
    CallHook(hooks.StationGridVisible, true);
    *why = memoryShort ? RosReadFailure::OutOfMemory : RosReadFailure::Unreadable;
    if (countProblem && !memoryShort) *countProblem = RosCountProblem(ros, budget.allowance());
    return false;
  }
  if (incomplete) *incomplete = sectionFilter.isEmpty() && (endsInLine || reader.incomplete());
  if (sectionFilter.isEmpty()) {
    const MoveMismatch mismatch = reader.moves().mend(ros);
    if (moves) *moves = mismatch;
  }
  if (refused) *refused = reader.refused().lines();

  // The correction switches are on or off; a file's other values count as on.
  for (Integer* on : {&ros.KIRIHOSE, &ros.MORIHOSE})
    if (*on != 0) *on = 1;
  if (ros.DOR_PRN.ROSNAMEPRN == 2) {
    const QString style = ros.DOR_PRN.PFILE.toUpper();
    ros.DOR_PRN.ROSNAMEPRN = style == u"DOR01.QXP" || style == u"DOR012.QXP" ? 1 : 0;
  }
  CallHook(hooks.StationGridVisible, true);
  CallHook(hooks.EnableMainWindow, true);
  CallHook(hooks.BusyCursor, false);

  if (commit) {
    ros.IdoDataBroken = 0;
    if (ros.SKMCNT == 0) defaultPrefixes(ros);
    ros.RosInf = ros.RosInfRead;
    if (ros.DANKKOU == 999) ros.DANKKOU = 0;
    if (&ros == &Ros()) RosReadCommitted();
  }
  return true;
}

} // namespace

bool ReadRosFile(RosData& ros, const QString& path, const QString& filter, bool commit, RosReadFailure* why,
                 bool* incomplete, QStringList* refused, QString* countProblem, MoveMismatch* moves,
                 QByteArray* seen, const std::function<bool(const QString&)>& ask) {
  RosReadFailure failure = RosReadFailure::None;
  if (!why) why = &failure;
  *why = RosReadFailure::None;
  try {
    return readRosFile(ros, path, filter, commit, why, incomplete, refused, countProblem, moves, seen,
                       ask ? ask : std::function<bool(const QString&)>(askUser));
  } catch (const std::bad_alloc&) {
    // Memory that ran short outside the reading of the lines: the windows are as before the read.
    CallHook(Hooks().StationGridVisible, true);
    CallHook(Hooks().BusyCursor, false);
    *why = RosReadFailure::OutOfMemory;
    return false;
  }
}

void RosReadCommitted() {
  const RosHooks& hooks = Hooks();
  CallHook(hooks.SokSokudflg);
  CallHook(hooks.ClearDigiEdited);
  CallHook(hooks.SokIpProtect);
  CallHook(hooks.MenchoIpProtect);
  CallHook(hooks.SkmPalstrset);
  CallHook(hooks.MenchoIpProtect);
}
