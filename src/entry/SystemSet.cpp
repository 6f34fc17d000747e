/*
 * Moves the system settings between ProgState and the form's SysForm. SysLoad turns stored values
 * into list positions, SysRefusedPath checks the edited paths against the stored ones,
 * SysMakeOutFolders creates the output folders and SysStore writes the form back. The path check
 * has to run before SysStore, because it recognises changed paths by comparing them with the old
 * settings. A position of -1 marks a value that the form cannot show.
 */
#include "entry/SystemSet.h"

#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

int indexIn(const QStringList& list, const QString& text) { return int(list.indexOf(text)); }

QString entry(int index, int sel) { return sel >= 0 ? SysCommList(index)[sel] : QString(); }

} // namespace

// Leaves out families starting with "@" and those whose lenB equals their character count, as with
// plain ASCII names.
bool SysFontListed(const QString& family) {
  return !family.startsWith(u'@') && lenB(family) != family.size();
}

SysForm SysLoad(const ProgState& p) {
  SysForm f;
  f.Paths = {p.Datdir, p.Bakdir, p.Initdir, p.Scrdir, p.Txtdir, p.Dxfdir};
  // Only the first list falls back to its first entry; an unlisted value in the others stays -1,
  // so SysStore leaves that setting alone.
  f.Comm[0] = std::max(indexIn(SysCommList(0), p.DigiType), 0);
  f.Comm[1] = indexIn(SysCommList(1), p.DigiPort);
  f.Comm[2] = indexIn(SysCommList(2), QString::number(p.DigiBps));
  f.Comm[3] = indexIn(SysCommList(3), QString::number(p.DigiBit));
  f.Comm[4] = indexIn(SysCommList(4), p.DigiParity);
  // The lookup compares text, so a stop bit setting of 1.5 is searched as "1.5" and 1 as "1".
  f.Comm[5] = indexIn(SysCommList(5), QString::number(double(p.DigiStopBit)));
  f.Comm[6] = indexIn(SysCommList(6), p.DigiFlow);
  f.DigiPaths = p.DigiPath;
  f.UsePlotter = p.UsePlotter != 0;
  f.PlotterName = p.PlotterName;
  f.FontName = p.PrnFontName;
  f.Kugiri = p.Datakugiri == 0 || p.Datakugiri == 1 ? p.Datakugiri : -1;
  f.Dquo = p.StrDquo == 0 || p.StrDquo == 1 ? p.StrDquo : -1;
  return f;
}

// Indices 0 to 5 refer to Paths and 6 to 9 to DigiPaths, so index 7 is DigiPaths[1]. Paths 2 and 3
// are not checked.
std::optional<SysPathRefusal> SysRefusedPath(const ProgState& prog, const SysForm& f) {
  const SysForm now = SysLoad(prog);
  const std::pair<int, const QString*> kept[] = {
      {0, &f.Paths[0]},     {1, &f.Paths[1]},     {4, &f.Paths[4]},     {5, &f.Paths[5]},
      {6, &f.DigiPaths[0]}, {7, &f.DigiPaths[1]}, {8, &f.DigiPaths[2]}, {9, &f.DigiPaths[3]},
  };
  for (const auto& [index, path] : kept) {
    // A blank data or backup folder would be the root folder.
    if (index < 2 && path->trimmed().isEmpty())
      return SysPathRefusal{index, QStringLiteral("フォルダ名が空欄のため使用できません")};
    const QString& was = index < 6 ? now.Paths[std::size_t(index)] : now.DigiPaths[std::size_t(index - 6)];
    // An unchanged path skips the character checks, so a path already in the settings does not
    // block storing the form; the blank test above still applies to it.
    if (*path == was) continue;
    if (const QString bad = Cp932Unmappable(*path); !bad.isEmpty()) return SysPathRefusal{index, Cp932Refusal(bad)};
    if (const QString altered = Cp932Altered(*path); !altered.isEmpty())
      return SysPathRefusal{index, Cp932AlterRefusal(altered)};
  }
  return std::nullopt;
}

void SysMakeOutFolders(const SysForm& f) {
  for (const QString& path : {f.Paths[4], f.Paths[5]}) {
    // mkdir creates only the last folder of the path, so its parent must exist. A failure is
    // reported and the loop goes on with the other folder.
    if (path.trimmed().isEmpty() || QFileInfo(path).isDir() || QDir().mkdir(path)) continue;
    MsgBox(QStringLiteral("フォルダの作成に失敗しました\n\n") + path, MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("QX-MOK 土量計算システム"));
  }
}

void SysStore(ProgState& p, const SysForm& f) {
  p.Datdir = f.Paths[0];
  p.Bakdir = f.Paths[1];
  p.Initdir = f.Paths[2];
  p.Scrdir = f.Paths[3];
  p.Txtdir = f.Paths[4];
  p.Dxfdir = f.Paths[5];
  if (f.Comm[0] >= 0) p.DigiType = entry(0, f.Comm[0]);
  if (f.Comm[1] >= 0) p.DigiPort = entry(1, f.Comm[1]);
  if (f.Comm[2] >= 0) p.DigiBps = Integer(entry(2, f.Comm[2]).toInt());
  if (f.Comm[3] >= 0) p.DigiBit = Integer(entry(3, f.Comm[3]).toInt());
  if (f.Comm[4] >= 0) p.DigiParity = entry(4, f.Comm[4]);
  if (f.Comm[5] >= 0) p.DigiStopBit = entry(5, f.Comm[5]).toFloat();
  if (f.Comm[6] >= 0) p.DigiFlow = entry(6, f.Comm[6]);
  p.DigiPath = f.DigiPaths;
  if (f.Kugiri >= 0) p.Datakugiri = Integer(f.Kugiri);
  if (f.Dquo >= 0) p.StrDquo = Integer(f.Dquo);
  // True is stored as -1, while SysLoad accepts any nonzero value as true.
  p.UsePlotter = f.UsePlotter ? -1 : 0;
  // An empty name means that nothing was chosen, so the earlier plotter or font is kept.
  if (!f.PlotterName.isEmpty()) p.PlotterName = f.PlotterName;
  if (!f.FontName.isEmpty()) p.PrnFontName = f.FontName;
}
