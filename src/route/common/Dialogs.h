#pragma once
// Message boxes, file dialogs and the desktop, reached through small interfaces so that the
// program's code runs unchanged under tests. The program installs the Qt implementations at
// start; tests install a ScriptedDialogs.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// One message box. defaultButton counts the buttons from 1 in the order of their names.
struct MsgRequest {
  QString caption;
  QString text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 1;
  bool operator==(const MsgRequest&) const = default;
};

// The answers of the buttons, in their order on the box.
QList<MsgAnswer> MsgButtonAnswers(MsgButtons buttons);
// The answer of the box's default button (the first button when it names none).
MsgAnswer DefaultAnswer(const MsgRequest& request);

// One open or save dialog. filter is "description|pattern|description|pattern..." with
// patterns such as "*.MOK"; the first entry is preselected.
struct FileRequest {
  enum Kind { Open, Save };
  Kind kind = Open;
  QString title;
  QString filter;
  QString initDir;
  QString fileName;
  bool operator==(const FileRequest&) const = default;
};

class MessageBoxes {
public:
  virtual ~MessageBoxes() = default;
  virtual MsgAnswer show(const MsgRequest& request) = 0;
};

class FileDialogs {
public:
  virtual ~FileDialogs() = default;
  // The chosen path, or nullopt when the dialog was cancelled.
  virtual std::optional<QString> choose(const FileRequest& request) = 0;
};

class Desktop {
public:
  virtual ~Desktop() = default;
  // Opens a file or folder with the desktop's default application; false when that failed.
  virtual bool open(const QString& path) = 0;
};

// The process-wide implementations; a null pointer installs the fallback, which answers
// every box with its default button, cancels every file dialog and opens nothing.
MessageBoxes& msgBoxes();
FileDialogs& fileDialogs();
Desktop& desktop();
void setMsgBoxes(MessageBoxes* impl);
void setFileDialogs(FileDialogs* impl);
void setDesktop(Desktop* impl);

// Installs implementations for the lifetime of the object and puts the previous ones back.
class DialogsScope {
public:
  DialogsScope(MessageBoxes* boxes, FileDialogs* files, Desktop* desk);
  ~DialogsScope();
  DialogsScope(const DialogsScope&) = delete;
  DialogsScope& operator=(const DialogsScope&) = delete;

private:
  MessageBoxes* boxes_;
  FileDialogs* files_;
  Desktop* desk_;
};

// Shows a message box; an empty caption is the application title.
MsgAnswer MsgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& caption = {},
                 int defaultButton = 1);
// The same with a text of several lines, joined with line feeds.
MsgAnswer MsgBox(const QStringList& lines, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& caption = {},
                 int defaultButton = 1);

// Asks whether the files named (as given) that stand already are to be replaced: "<names> は既に
// 存在します。" and "上書きしますか？", はい and いいえ (the default). True for はい.
bool AskReplace(const QStringList& names, const QString& caption);

// The box of a write that failed (the stop icon, the application title): Retry and Cancel
// when writing again may pass (a full disk, a folder made writable), OK alone when it cannot
// (a text that the file's code cannot hold, a figure that cannot be written). True for Retry.
bool WriteFailedRetry(const QString& text, bool mayPass);

std::optional<QString> FileOpenDialog(const QString& title, const QString& filter,
                                      const QString& initDir, const QString& fileName = {});
// The files a save under the final name writes (a drawing of several pages, one file each).
using SavedFiles = std::function<QStringList(const QString& finalName)>;
// A chosen name without an extension gets the first pattern's extension of the filter. When a
// file of the final name exists (or, with `files`, any of the files it gives), the user is asked
// once whether to replace them, naming them; No shows the dialog again. A folder of such a name
// is never asked about: the box of a file that cannot be written names it at once, and the
// dialog shows again. The dialogs themselves never ask.
std::optional<QString> FileSaveDialog(const QString& title, const QString& filter,
                                      const QString& initDir, const QString& fileName = {},
                                      const SavedFiles& files = {});
// The path with ".ext" of the filter's first pattern ("*.ext") added when its file name has no
// extension; other paths unchanged.
QString WithDefaultExt(const QString& path, const QString& filter);

bool OpenWithDesktop(const QString& path);
