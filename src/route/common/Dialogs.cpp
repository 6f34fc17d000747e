/*
 * Sends message boxes, file dialogs and desktop requests to whichever implementations three
 * process-wide pointers name at the moment of the call. The helpers build a request, pass it on
 * and turn the answer into a result; the save dialog repeats choice, checks and question until a
 * name is settled or the user cancels. The pointers are neither owned nor locked here, so an
 * installed object must live for as long as it is installed.
 */
#include "route/common/Dialogs.h"

#include "route/RosData.h"
#include "route/common/Files.h"

#include <QFileInfo>
#include <algorithm>

namespace {

class Fallback final : public MessageBoxes, public FileDialogs, public Desktop {
public:
  MsgAnswer show(const MsgRequest& request) override { return DefaultAnswer(request); }
  std::optional<QString> choose(const FileRequest&) override { return std::nullopt; }
  bool open(const QString&) override { return false; }
};

Fallback& fallback() {
  static Fallback instance;
  return instance;
}

MessageBoxes* g_boxes = nullptr;
FileDialogs* g_files = nullptr;
Desktop* g_desktop = nullptr;

} // namespace

QList<MsgAnswer> MsgButtonAnswers(MsgButtons buttons) {
  switch (buttons) {
  // Ok leaves the switch for the return below, so the list always holds at least one answer and
  // DefaultAnswer can index it.
  case MsgButtons::Ok: break;
  case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
  case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
  case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
  case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
  }
  return {MsgAnswer::Ok};
}

MsgAnswer DefaultAnswer(const MsgRequest& request) {
  const QList<MsgAnswer> answers = MsgButtonAnswers(request.buttons);
  // The button number counts from 1: for YesNo, 2 gives No, while 0 or 3 lies out of range and
  // gives Yes.
  const int i = request.defaultButton >= 1 && request.defaultButton <= answers.size()
                    ? request.defaultButton
                    : 1;
  return answers[i - 1];
}

MessageBoxes& msgBoxes() { return g_boxes ? *g_boxes : fallback(); }
FileDialogs& fileDialogs() { return g_files ? *g_files : fallback(); }
Desktop& desktop() { return g_desktop ? *g_desktop : fallback(); }
void setMsgBoxes(MessageBoxes* impl) { g_boxes = impl; }
void setFileDialogs(FileDialogs* impl) { g_files = impl; }
void setDesktop(Desktop* impl) { g_desktop = impl; }

// The initializers save the old pointers before the body replaces them. Scopes must therefore end
// in the reverse order of their start, or an older set would be put back over a newer one.
DialogsScope::DialogsScope(MessageBoxes* boxes, FileDialogs* files, Desktop* desk)
    : boxes_(g_boxes), files_(g_files), desk_(g_desktop) {
  g_boxes = boxes;
  g_files = files;
  g_desktop = desk;
}

DialogsScope::~DialogsScope() {
  g_boxes = boxes_;
  g_files = files_;
  g_desktop = desk_;
}

MsgAnswer MsgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption,
                 int defaultButton) {
  MsgRequest request;
  request.caption = caption.isEmpty() ? Prog().AppTitle : caption;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return msgBoxes().show(request);
}

MsgAnswer MsgBox(const QStringList& lines, MsgIcon icon, MsgButtons buttons, const QString& caption,
                 int defaultButton) {
  return MsgBox(lines.join(QLatin1Char('\n')), icon, buttons, caption, defaultButton);
}

// Button 2 is No, so accepting the default leaves the existing files alone.
bool AskReplace(const QStringList& names, const QString& caption) {
  return MsgBox(names.join(u'、') + QStringLiteral(" は既に存在します。\n上書きしますか？"), MsgIcon::Exclamation,
                MsgButtons::YesNo, caption, 2) == MsgAnswer::Yes;
}

bool WriteFailedRetry(const QString& text, bool mayPass) {
  if (!mayPass) {
    MsgBox(text, MsgIcon::Critical);
    return false;
  }
  return MsgBox(text, MsgIcon::Critical, MsgButtons::RetryCancel) == MsgAnswer::Retry;
}

std::optional<QString> FileOpenDialog(const QString& title, const QString& filter,
                                      const QString& initDir, const QString& fileName) {
  return fileDialogs().choose({FileRequest::Open, title, filter, initDir, fileName});
}

std::optional<QString> FileSaveDialog(const QString& title, const QString& filter,
                                      const QString& initDir, const QString& fileName, const SavedFiles& files) {
  for (;;) {
    const std::optional<QString> path =
        fileDialogs().choose({FileRequest::Save, title, filter, initDir, fileName});
    if (!path || path->isEmpty()) return path;
    // The question is about the names that are written, extension included.
    const QString final = WithDefaultExt(*path, filter);
    // The list from files stands in place of the final name, which is checked only if the list
    // holds it.
    QStringList existing = files ? files(final) : QStringList{final};
    existing.removeIf([](const QString& f) { return !QFileInfo::exists(f); });
    // A folder of such a name is no file to replace: refused at once, with why.
    const auto folder = std::find_if(existing.cbegin(), existing.cend(), [](const QString& f) { return QFileInfo(f).isDir(); });
    if (folder != existing.cend()) {
      MsgBox(WriteFailure(*folder, WriteProblem(*folder, 0)), MsgIcon::Critical);
      continue;
    }
    QStringList names;
    for (const QString& path : existing) names += QFileInfo(path).fileName();
    // With nothing to replace, the name is settled without a question. After a No the dialog opens
    // again with the caller's initial folder and name, not those just chosen.
    if (existing.isEmpty() || AskReplace(names, title)) return final;
  }
}

QString WithDefaultExt(const QString& path, const QString& filter) {
  const QString name = path.section(QLatin1Char('/'), -1);
  // A dot anywhere in the name counts as an extension, so "plan.v2" stays as it is.
  if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
  const QStringList parts = filter.split(QLatin1Char('|'));
  if (parts.size() < 2) return path;
  const QString pattern = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
  // With the filter "Route|*.MOK;*.TXT", "/a/plan" becomes "/a/plan.MOK". A pattern such as "*.*"
  // names no single extension, so the second star leaves the path unchanged.
  if (!pattern.startsWith(QStringLiteral("*.")) || pattern.size() < 3 || pattern.indexOf(QLatin1Char('*'), 1) >= 0)
    return path;
  return path + pattern.mid(1);
}

bool OpenWithDesktop(const QString& path) { return desktop().open(path); }
