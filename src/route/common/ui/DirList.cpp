/*
 * Shows the way from the root to the current folder and the subfolders below it as items that
 * carry their full path. Activating an item and calling setPath take the same road: the path is
 * checked, normalised and stored, then the items are rebuilt and changed is emitted.
 */
#include "route/common/ui/DirList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirList::DirList(QWidget* parent) : QListWidget(parent) {
  // The path is copied out of the item first, because the rebuild behind setPath deletes the item.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

bool DirList::setPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  // The same folder in another spelling, "/a/b/../b" for "/a/b", succeeds without a rebuild or a
  // signal.
  if (clean == path_) return true;
  path_ = clean;
  rebuild();
  emit changed(path_);
  return true;
}

void DirList::rebuild() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const QIcon& icon, const QString& name, const QString& path, int depth) {
    auto* item = new QListWidgetItem(icon, QString(depth * 2, u' ') + name, this);
    item->setData(kPathRole, path);
    return item;
  };
  // The root and every folder down to the current one.
  QStringList parts = path_.split(u'/', Qt::SkipEmptyParts);
  QString at = QStringLiteral("/");
  QListWidgetItem* current = add(open, at, at, 0);
  // For "/home/a" this adds "home" at depth 1 and "a" at depth 2; the subfolders follow at depth
  // 3.
  for (int i = 0; i < parts.size(); ++i) {
    at = QDir(at).filePath(parts[i]);
    current = add(open, parts[i], at, i + 1);
  }
  const QDir dir(path_);
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add(closed, name, dir.filePath(name), int(parts.size()) + 1);
  setCurrentItem(current);
}
