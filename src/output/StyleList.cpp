/*
 * Builds the choice of style files for one sheet kind by reading CALCTYPE and STYLENAME from the
 * *.QXP files of a folder. The lists of files and names grow together, so the one index in select
 * serves both. The result tells a folder without style files from one where none fits.
 */
#include "output/StyleList.h"

#include "route/common/Files.h"

#include <QCoreApplication>
#include <QDir>

QString StyleCode(const QString& hyomode) {
  if (hyomode == u"I_KEI") return QStringLiteral("IKEI");
  if (hyomode == u"I_SYU") return QStringLiteral("ISYU");
  if (hyomode == u"I_MCV") return QStringLiteral("IMCV");
  return hyomode;
}

bool StyleLeftOut(const QString& hyomode, const QString& fileName) {
  const QString upper = fileName.toUpper();
  if (hyomode == u"MCV")
    return upper == u"MCV11.QXP" || upper == u"MCV12.QXP" || upper == u"MCV13.QXP";
  if (hyomode == u"I_MCV")
    return upper == u"I_MCV11.QXP" || upper == u"I_MCV12.QXP" || upper == u"I_MCV13.QXP";
  if (hyomode == u"I_KEI") return fileName == u"I_KEI01.QXP";
  return false;
}

StyleList BuildStyleList(const QString& folder, const QString& hyomode, const QString& pfile) {
  StyleList list;
  QDir dir(folder);
  QStringList found;
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (f.endsWith(QStringLiteral(".QXP"), Qt::CaseInsensitive)) found << f;
  // Leaves the result at NoFiles and select at -1.
  if (found.isEmpty()) return list;

  const QString code = StyleCode(hyomode);
  int select = -1;
  for (const QString& f : found) {
    const QString path = dir.filePath(f);
    std::optional<QString> calcType = ReadParamValue(path, QStringLiteral("CALCTYPE"));
    if (!calcType || *calcType != code || StyleLeftOut(hyomode, f)) continue;
    // Taken before the file is appended, so the present size is the index it is about to get.
    if (select < 0 && f.compare(pfile.trimmed(), Qt::CaseInsensitive) == 0) select = int(list.files.size());
    list.files << f;
    QString name = ReadParamValue(path, QStringLiteral("STYLENAME")).value_or(QString());
    // A missing name still adds an empty entry, or the names would slip against the files.
    list.names << (name == QString(kNoParam) ? QString() : name.trimmed());
  }
  if (list.files.isEmpty()) {
    list.result = StyleList::Result::NoneOfKind;
    return list;
  }
  list.result = StyleList::Result::Listed;
  // With three fitting files the added entry gets index 3. When no file fits, the function has
  // returned above, so a stored style is not added then.
  if (select < 0 && !pfile.trimmed().isEmpty()) {
    // A stored style that is not installed stays shown, and stored, until another is chosen.
    select = int(list.files.size());
    list.files << pfile;
    list.names << pfile.trimmed() + QStringLiteral("（見つかりません）");
  }
  list.select = std::max(select, 0);
  return list;
}

QString Scr_NotFoundMsg() {
  return QStringLiteral("インストール先(") + AddBackslash(QCoreApplication::applicationDirPath()) +
         QStringLiteral("SCR/)の下に\n対応する計算表様式ファイル(*.SCR)が見つかりません");
}
