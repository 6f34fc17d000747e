#pragma once
// The style list of the sheet-settings dialog: the style files of the SCR folder that
// belong to one sheet kind, shown by their style names.
#include <QString>
#include <QStringList>

// The style code (`CALCTYPE`) a sheet kind lists: "DOR" for "DOR", "IKEI" for "I_KEI" ...
QString StyleCode(const QString& hyomode);
// True for the file names a kind leaves out although their code matches (the names the
// route data file reader replaces by their successors).
bool StyleLeftOut(const QString& hyomode, const QString& fileName);

struct StyleList {
  enum class Result { Listed, NoFiles, NoneOfKind };
  Result result = Result::NoFiles;
  QStringList files; // file names as the folder lists them (entry k at position k)
  QStringList names; // style names shown in the list
  // The entry to select: the one named by `pfile` in any letter case; a `pfile` not listed
  // is added as a last entry "name（見つかりません）" with `pfile` as its file; none: the first.
  int select = -1;
};

// Lists the style files ("*.QXP" in any letter case) of `folder` whose CALCTYPE equals the
// kind's code exactly, in name order, skipping the kind's left-out names and files that
// cannot be read. NoFiles: the folder holds no style file at all; NoneOfKind: none fits.
StyleList BuildStyleList(const QString& folder, const QString& hyomode, const QString& pfile);

// The text shown when no fitting style file is found; it names the SCR folder under the
// program folder.
QString Scr_NotFoundMsg();
