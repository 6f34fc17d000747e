#pragma once
// A directory list: the folders from the root down to the current folder, then the folders
// inside it, one indent further. Activating a folder (double click, Enter) opens it.
#include <QListWidget>

class DirList : public QListWidget {
  Q_OBJECT
public:
  explicit DirList(QWidget* parent = nullptr);

  QString path() const { return path_; }
  // Opens the folder; false, with nothing changed, when it is not a folder that can be read.
  bool setPath(const QString& path);

signals:
  // The current folder changed.
  void changed(const QString& path);

private:
  void rebuild();
  QString path_;
};
