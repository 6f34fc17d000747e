#pragma once
// The message boxes, file dialogs and desktop of the running program, on Qt.
#include "route/common/Dialogs.h"

class QtDialogs final : public MessageBoxes, public FileDialogs, public Desktop {
public:
  MsgAnswer show(const MsgRequest& request) override;
  std::optional<QString> choose(const FileRequest& request) override;
  bool open(const QString& path) override;
};

// Installs the Qt implementations for the rest of the process.
void InstallQtDialogs();

// The Qt name filter for a filter "description|pattern|...": each pattern is offered as
// written, upper-cased and lower-cased, since file names are matched case-sensitively here.
QString QtFileFilter(const QString& filter);
