/*
 * Moves the program's settings between an INI file and ProgState, and makes the folders they need.
 * Load_ini fills the state, with a default for what is missing or unreadable, and notes in
 * SettingsRead the text of each kept setting that the file holds. Save_ini later compares against
 * those notes and writes only what differs, so it relies on Load_ini having run on the same state
 * and file. The main window's place and its bars are written by WriteMainWin instead, without such
 * a comparison.
 */
#include "shell/ProgIni.h"

#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

const QString kIniName = QStringLiteral("QXWINMOK.INI");

// A numeric key as the program converts it: the whole text a number, rounded half to even;
// text that is no number, or a number outside the type, gives the default.
template <typename T>
T readNum(const QString& ini, const QString& section, const QString& key, T def) {
  // A missing key reads as empty text, which is no number either, so it takes the same way to def.
  // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
  bool ok = false;
  const double v = GetIni(ini, section, key, QString()).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return def;
  const double r = std::nearbyint(v);
  // Checked after rounding, as rounding can carry a value past the limit, and before the cast,
  // which is undefined for a double outside T.
  if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max()) return def;
  return static_cast<T>(r);
}

// A place key read as readNum reads a Long, but NaN (no place) for a text that is no such
// number; def when the key is missing.
double readPlace(const QString& ini, const QString& section, const QString& key, double def) {
  // Empty text counts as a missing key here, so only text that is present but unusable becomes
  // NaN.
  const QString text = GetIni(ini, section, key, QString());
  if (text.isEmpty()) return def;
  bool ok = false;
  const double r = std::nearbyint(text.toDouble(&ok));
  // NaN and infinity fail these comparisons, so they need no test of their own.
  const bool whole = ok && r >= std::numeric_limits<Long>::min() && r <= std::numeric_limits<Long>::max();
  return whole ? r : std::numeric_limits<double>::quiet_NaN();
}

// Unlike readNum this keeps fractions: a stop bit setting of "1.5" stays 1.5.
float readSingle(const QString& ini, const QString& section, const QString& key, float def) {
  bool ok = false;
  const float v = GetIni(ini, section, key, QString()).toFloat(&ok);
  return ok && std::isfinite(v) ? v : def;
}

QString text(const QString& ini, const QString& section, const QString& key, const QString& def) {
  return GetIni(ini, section, key, def);
}

// A folder or device path, read whole.
QString path(const QString& ini, const QString& section, const QString& key, const QString& def) {
  return GetIniPath(ini, section, key, def);
}

// A folder that must name one: a blank value (blanks only, as a file edited by hand may hold)
// counts as unset, so that no folder is taken as the root folder.
QString folder(const QString& ini, const QString& section, const QString& key, const QString& def) {
  const QString value = path(ini, section, key, def);
  return value.trimmed().isEmpty() ? def : value;
}

template <typename T>
QString num(T v) {
  if constexpr (std::is_floating_point_v<T>)
    return QString::number(v, 'g', 7);
  else
    return QString::number(qlonglong(v));
}
// On is -1 and not 1, because Load_ini takes the tool bar and the status bar as shown only when
// their key reads exactly -1.
QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

// False also for a folder that does not exist, not just for one without write permission.
bool writable(const QString& dir) {
  const QFileInfo info(dir);
  return info.isDir() && info.isWritable();
}

} // namespace

// Takes the words True and False in any case, then any number, where only zero is false: "-1" and
// "2" give true. Empty or other text gives def.
bool GetIniBool(const QString& file, const QString& section, const QString& key, bool def) {
  const QString text = GetIni(file, section, key, QString());
  if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? v != 0 : def;
}

// The file in WinDir() may name another one under INI in its ETC section. That is followed once
// only: an INI key in the second file is not looked at. Without the key the first path is the
// answer.
QString IniFilePath() {
  const QString first = WinDir() + u'/' + kIniName;
  return GetIniPath(first, QStringLiteral("ETC"), QStringLiteral("INI"), first);
}

// INIT and SCR stay in the program folder, since they are only read from there; the data folders
// move when that folder cannot be written. For a read-only /opt/mok/, Initdir is /opt/mok/INIT/
// while Datdir ends in qxmok/DAT/ under the user's data location.
ProgFolders DefaultFolders(const QString& progDir) {
  const QString prog = AddBackslash(progDir);
  ProgFolders f;
  f.Initdir = prog + QStringLiteral("INIT/");
  f.Scrdir = prog + QStringLiteral("SCR/");
  QString data = prog;
  if (!writable(prog)) {
    data = AddBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("qxmok/");
    // Set only in this case. An empty UserInitdir tells Load_ini that there is no separate user
    // folder to make or to copy into.
    f.UserInitdir = data + QStringLiteral("INIT/");
  }
  f.Datdir = data + QStringLiteral("DAT/");
  f.Bakdir = data + QStringLiteral("BAK/");
  f.Dxfdir = data + QStringLiteral("Dxf/");
  f.Txtdir = data + QStringLiteral("Txt/");
  return f;
}

// Gives the user's folder the basic-condition files it lacks and never replaces one already there.
// Both folders must end in a slash, as the names are simply appended. A file the user deleted
// comes back at the next call, and one that cannot be copied is passed over without a message.
void CopyInstalledDin(const QString& initdir, const QString& userInitdir) {
  const QStringList din{QStringLiteral("*.din")};
  // The name filter ignores case, so "Default.Din" is found too. The comparison below does the
  // same: a user's "default.din" keeps the installed "Default.Din" from being copied beside it.
  const QStringList mine = QDir(userInitdir).entryList(din, QDir::Files);
  for (const QString& name : QDir(initdir).entryList(din, QDir::Files)) {
    if (mine.contains(name, Qt::CaseInsensitive) || !QFile::copy(initdir + name, userInitdir + name)) continue;
    // The copy is the user's to save over, whatever the installed file's mode.
    QFile::setPermissions(userInitdir + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
}

// Turns an old device name into the current one and returns other text unchanged. The whole text
// must match, including the run of spaces. No current name is itself an old one in the table, so
// mapping twice does no harm.
QString MapDigiType(const QString& stored) {
  static const QString kMap[][2] = {
      {QStringLiteral("武藤工業     XLC No.0"), QStringLiteral("武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("武藤工業     ALC 1998年以前製造"), QStringLiteral("武藤工業     ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("武藤工業     ALC"), QStringLiteral("武藤工業     ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("武藤工業     ALC 1999年以降製造"), QStringLiteral("武藤工業     ALC 1999年以降製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("グラフテック KD･KW 0.1mm"), QStringLiteral("グラフテック KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("グラフテック KD･KW 0.025mm"), QStringLiteral("グラフテック KD･KW 0.025mm ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
      {QStringLiteral("ｾｲｺｰ電子工業 DH"), QStringLiteral("ｾｲｺｰ電子工業 DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ")},
  };
  for (const auto& [old, now] : kMap)
    if (stored == old) return now;
  return stored;
}

namespace {

// A setting kept at exit: its section and key, and its value as written.
struct Kept {
  QString section, key;
  // Used both for noting what was read and for saving, so that equal values give equal texts and
  // the comparison in Save_ini holds.
  std::function<QString(const ProgState&)> text;
};

// The single list that noteSettingsRead and Save_ini both walk; a setting added to Load_ini is
// saved only when it is entered here too. MaxUpKeta and SokKyoRud are read but not listed, so
// Save_ini leaves them as the file has them.
const std::vector<Kept>& keptSettings() {
  static const std::vector<Kept> kept = [] {
    const QString dir = QStringLiteral("Directory"), digi = QStringLiteral("Digi"), print = QStringLiteral("Print"),
                  data = QStringLiteral("Data"), ido = QStringLiteral("IdoSok");
    std::vector<Kept> k{
        {dir, QStringLiteral("Datdir"), [](const ProgState& p) { return IniPathText(p.Datdir); }},
        {dir, QStringLiteral("Bakdir"), [](const ProgState& p) { return IniPathText(p.Bakdir); }},
        {dir, QStringLiteral("Dxfdir"), [](const ProgState& p) { return IniPathText(p.Dxfdir); }},
        {dir, QStringLiteral("Txtdir"), [](const ProgState& p) { return IniPathText(p.Txtdir); }},
        {digi, QStringLiteral("DigiType"), [](const ProgState& p) { return p.DigiType; }},
        {digi, QStringLiteral("DigiCheck"), [](const ProgState& p) { return p.DigiCheck; }},
        {digi, QStringLiteral("DigiPort"), [](const ProgState& p) { return p.DigiPort; }},
        {digi, QStringLiteral("DigiBps"), [](const ProgState& p) { return num(p.DigiBps); }},
        {digi, QStringLiteral("DigiParity"), [](const ProgState& p) { return p.DigiParity; }},
        {digi, QStringLiteral("DigiBit"), [](const ProgState& p) { return num(p.DigiBit); }},
        {digi, QStringLiteral("DigiStopBit"), [](const ProgState& p) { return num(p.DigiStopBit); }},
        {digi, QStringLiteral("DigiFlow"), [](const ProgState& p) { return p.DigiFlow; }},
        {digi, QStringLiteral("DigiKmode"), [](const ProgState& p) { return num(p.DigiKmode); }},
    };
    // Keys count from 1 and the array from 0: DigiPath1 is DigiPath[0]. The index is captured by
    // value because the functions outlive the loop.
    for (std::size_t i = 0; i < 4; ++i)
      k.push_back({digi, QStringLiteral("DigiPath%1").arg(i + 1), [i](const ProgState& p) { return IniPathText(p.DigiPath[i]); }});
    k.insert(k.end(), {
        {print, QStringLiteral("PrnUdType"), [](const ProgState& p) { return num(p.PrnUdType); }},
        {print, QStringLiteral("UsePlotter"), [](const ProgState& p) { return num(p.UsePlotter); }},
        {print, QStringLiteral("PlotterName"), [](const ProgState& p) { return p.PlotterName; }},
        {print, QStringLiteral("PrnFontName"), [](const ProgState& p) { return p.PrnFontName; }},
        {data, QStringLiteral("IdoMvMax"), [](const ProgState& p) { return num(p.IdoMvMax); }},
        {data, QStringLiteral("Datakugiri"), [](const ProgState& p) { return num(p.Datakugiri); }},
        {data, QStringLiteral("StrDquo"), [](const ProgState& p) { return num(p.StrDquo); }},
        {ido, QStringLiteral("ViewSokcol"), [](const ProgState& p) { return num(p.ViewSokcol); }},
        {ido, QStringLiteral("ViewRcol"), [](const ProgState& p) { return num(p.ViewRcol); }},
        {ido, QStringLiteral("ViewKubCol"), [](const ProgState& p) { return num(p.ViewKubCol); }},
        {ido, QStringLiteral("ViewJyuCol"), [](const ProgState& p) { return num(p.ViewJyuCol); }},
    });
    return k;
  }();
  return kept;
}

// The line break keeps section and key apart, so that two different pairs cannot run together into
// one name.
QString keptName(const Kept& k) { return k.section + u'\n' + k.key; }

// Notes the settings kept at exit as the file holds them now.
void noteSettingsRead(ProgState& prog, const QString& ini) {
  // Cleared first, so that notes from an earlier file do not hold back a write to this one.
  prog.SettingsRead.clear();
  for (const Kept& k : keptSettings())
    if (IniHasKey(ini, k.section, k.key)) prog.SettingsRead.insert(keptName(k), k.text(prog));
}

} // namespace

// Besides filling prog it works on the disk, making default folders and copying basic-condition
// files. The bar states are returned and not kept in prog, for the caller to pass on to
// WriteMainWin.
BarStates Load_ini(ProgState& prog, const QString& ini, const QString& progDir) {
  const ProgFolders f = DefaultFolders(progDir);
  const QString dir = QStringLiteral("Directory");
  prog.Datdir = folder(ini, dir, QStringLiteral("Datdir"), f.Datdir);
  prog.Bakdir = folder(ini, dir, QStringLiteral("Bakdir"), f.Bakdir);
  prog.Dxfdir = path(ini, dir, QStringLiteral("Dxfdir"), f.Dxfdir);
  prog.Txtdir = path(ini, dir, QStringLiteral("Txtdir"), f.Txtdir);

  const QString digi = QStringLiteral("Digi");
  prog.DigiType = text(ini, digi, QStringLiteral("DigiType"), QStringLiteral("なし"));
  prog.DigiCheck = text(ini, digi, QStringLiteral("DigiCheck"), QStringLiteral("なし"));
  prog.DigiPort = text(ini, digi, QStringLiteral("DigiPort"), QStringLiteral("COM1:"));
  prog.DigiBps = readNum<Integer>(ini, digi, QStringLiteral("DigiBps"), 2400);
  prog.DigiParity = text(ini, digi, QStringLiteral("DigiParity"), QStringLiteral("なし"));
  prog.DigiBit = readNum<Integer>(ini, digi, QStringLiteral("DigiBit"), 8);
  prog.DigiStopBit = readSingle(ini, digi, QStringLiteral("DigiStopBit"), 1);
  prog.DigiFlow = text(ini, digi, QStringLiteral("DigiFlow"), QStringLiteral("ﾊｰﾄﾞｳｪｱ"));
  prog.DigiKmode = readNum<Integer>(ini, digi, QStringLiteral("DigiKmode"), 2);
  // Without keys, DigiPath1 to DigiPath4 become /dev/ttyUSB0 to /dev/ttyUSB3.
  for (int i = 0; i < 4; ++i)
    prog.DigiPath[std::size_t(i)] = path(ini, digi, QStringLiteral("DigiPath%1").arg(i + 1), QStringLiteral("/dev/ttyUSB%1").arg(i));

  const QString all = QStringLiteral("AllWindow");
  BarStates bars;
  bars.ToolBar = readNum<Long>(ini, all, QStringLiteral("ToolBar"), -1) == -1;
  bars.StatusBar = readNum<Long>(ini, all, QStringLiteral("StatusBar"), -1) == -1;
  bars.QMenu = GetIniBool(ini, all, QStringLiteral("QMenu"), true);

  const QString print = QStringLiteral("Print");
  prog.PrnUdType = readNum<Integer>(ini, print, QStringLiteral("PrnUdType"), 0);
  prog.UsePlotter = readNum<Integer>(ini, print, QStringLiteral("UsePlotter"), 0);
  prog.PlotterName = text(ini, print, QStringLiteral("PlotterName"), QString());
  prog.PrnFontName = text(ini, print, QStringLiteral("PrnFontName"), QString());
  // Tested after reading and not passed as the default, so that a key present with an empty value
  // gets this font as well.
  if (prog.PrnFontName.isEmpty()) prog.PrnFontName = QStringLiteral("ＭＳ 明朝");

  const QString data = QStringLiteral("Data");
  prog.MaxUpKeta = readNum<Integer>(ini, data, QStringLiteral("MaxUpKeta"), 6);
  bool ok = false;
  // Held in tenths: "0.5" is kept as 5, and "0.25" becomes 2.5 and rounds to the even 2. Text that
  // is no number, or one too large, gives 10, which stands for 1.0.
  const double rud = GetIni(ini, data, QStringLiteral("SokKyoRud"), QString()).toDouble(&ok) * 10;
  prog.SokKyoRud = ok && std::abs(rud) <= std::numeric_limits<Integer>::max() ? Integer(std::nearbyint(rud)) : 10;
  prog.IdoMvMax = readNum<Integer>(ini, data, QStringLiteral("IdoMvMax"), 0);
  prog.Datakugiri = readNum<Integer>(ini, data, QStringLiteral("Datakugiri"), 1);
  prog.StrDquo = readNum<Integer>(ini, data, QStringLiteral("StrDquo"), 0);

  const QString ido = QStringLiteral("IdoSok");
  prog.ViewSokcol = readNum<Integer>(ini, ido, QStringLiteral("ViewSokcol"), -1);
  prog.ViewRcol = readNum<Integer>(ini, ido, QStringLiteral("ViewRcol"), -1);
  prog.ViewKubCol = readNum<Integer>(ini, ido, QStringLiteral("ViewKubCol"), -1);
  prog.ViewJyuCol = readNum<Integer>(ini, ido, QStringLiteral("ViewJyuCol"), -1);

  // The default folders are made when missing; folders the user chose are left alone.
  const QString used[] = {prog.Datdir, prog.Bakdir, prog.Dxfdir, prog.Txtdir, f.UserInitdir};
  // Paired by position with the list above, so both must keep the same order. The last entry is
  // the same in both, so the user's INIT folder is made whenever there is one.
  const QString defaults[] = {f.Datdir, f.Bakdir, f.Dxfdir, f.Txtdir, f.UserInitdir};
  for (int i = 0; i < 5; ++i)
    if (!defaults[i].isEmpty() && used[i] == defaults[i]) QDir().mkpath(defaults[i]);
  // Must follow the loop above, as the copies need the folder to exist.
  if (!f.UserInitdir.isEmpty()) CopyInstalledDin(f.Initdir, f.UserInitdir);
  prog.Initdir = f.Initdir;
  prog.UserInitdir = f.UserInitdir;
  prog.Scrdir = f.Scrdir;
  // Runs once the kept fields are filled but before the device name is mapped. Noted afterwards,
  // the new name would look unchanged to Save_ini, and the old one would stay in the file.
  noteSettingsRead(prog, ini);
  // An old model name is used, and written at exit, under its current name.
  prog.DigiType = MapDigiType(prog.DigiType);
  return bars;
}

// Leaves unchanged settings alone, which also keeps hand-edited text that could not be read: its
// default was noted, so it is replaced only once the setting takes another value.
void Save_ini(const ProgState& prog, const QString& ini) {
  for (const Kept& k : keptSettings()) {
    const QString text = k.text(prog);
    const auto read = prog.SettingsRead.constFind(keptName(k));
    if (read == prog.SettingsRead.cend() || *read != text) PutIni(ini, k.section, k.key, text);
  }
}

// Top, Left and Height may come back as NaN, when their text is no usable number, so the caller
// has to test them before use.
MainWinRect ReadMainWin(const QString& ini) {
  const QString win = QStringLiteral("MainWin");
  MainWinRect r;
  r.Top = readPlace(ini, win, QStringLiteral("Top"), 0);
  r.Left = readPlace(ini, win, QStringLiteral("Left"), 0);
  r.Height = readPlace(ini, win, QStringLiteral("Height"), 5985);
  const double width = Val(GetIni(ini, win, QStringLiteral("Width"), QStringLiteral("9585")));
  // A width outside the range becomes 0 and not NaN, as the field is a Long. The test comes before
  // the cast, which could not hold the value.
  r.Width = std::abs(width) <= std::numeric_limits<Long>::max() ? Long(std::nearbyint(width)) : 0;
  r.LstWinState = readNum<Byte>(ini, win, QStringLiteral("LstWinState"), 0);
  // Tells a width the file really holds from the default 9585 used above; the other keys do not
  // count.
  r.Stored = !GetIni(ini, win, QStringLiteral("Width"), {}).trimmed().isEmpty();
  return r;
}

// Writes every value at each call. The place values must be real numbers by now, since a NaN from
// ReadMainWin has no whole number to round to.
void WriteMainWin(const QString& ini, const MainWinRect& r, const BarStates& bars) {
  const QString win = QStringLiteral("MainWin");
  PutIni(ini, win, QStringLiteral("LstWinState"), num(r.LstWinState));
  PutIni(ini, win, QStringLiteral("Top"), num(qRound64(r.Top)));
  PutIni(ini, win, QStringLiteral("Left"), num(qRound64(r.Left)));
  PutIni(ini, win, QStringLiteral("Height"), num(qRound64(r.Height)));
  PutIni(ini, win, QStringLiteral("Width"), num(qRound64(r.Width)));
  const QString all = QStringLiteral("AllWindow");
  PutIni(ini, all, QStringLiteral("ToolBar"), flag(bars.ToolBar));
  PutIni(ini, all, QStringLiteral("StatusBar"), flag(bars.StatusBar));
  PutIni(ini, all, QStringLiteral("Qmenu"), flag(bars.QMenu));
}
