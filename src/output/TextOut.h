#pragma once
// The writer of every sheet's text output: lines in code page 932, each ended by CR LF,
// written to a temporary file in the target's folder that replaces the target only once
// it has been written whole, so an output that fails or is given up leaves no partial file.
// A character code page 932 cannot hold fails the output with a message naming it, and so
// does a figure that is not a finite number, with the place the sheet named (Figures.h).
// No line holds a control character (BlankControlChars) but the tab that parts the fields
// of a tab-delimited output, so a name can never split a line or a field.
#include "route/common/Figures.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <string_view>

class FilesTogether;
class SaveFile;

// The lines of one text file being written.
class TextOut {
public:
  // Appends the text, its control characters as BlankControlChars leaves them (a tab that
  // TxtDelim gives kept), and CR LF.
  void line(const QString& text);
  // Appends ASCII text as it is, and CR LF.
  void asciiLine(std::string_view text);

private:
  friend bool TxtOutWrite(const QString&, const std::function<void(TextOut&)>&, FigureMark, FilesTogether*);
  explicit TextOut(SaveFile& file) : file_(file) {}
  void flush();
  SaveFile& file_;
  QByteArray pending_;    // encoded lines not yet written
  qsizetype pendingChars_ = 0;
  QString unmappable_;    // what the pending lines could not encode
  QString error_; // why a write fell short
  bool textFault_ = false; // error_ is the text's own: writing it again fails alike
};

// Writes the file at path with the lines that `write` gives. When the file cannot be
// opened or written, the error's text is shown in a Retry/Cancel box with the stop icon
// under the application title: Retry writes the whole file again from the start (calling
// `write` anew), Cancel gives up and leaves whatever stood at path untouched. True when the
// file was written. A figure that is not finite, recorded since the mark `since`, fails the
// output, as a character code page 932 cannot hold does: their box offers OK alone, and the
// output ends as after Cancel. A caller that formats its lines before the call takes the
// mark before it does.
// An exception from `write` (memory running out) passes through and leaves path untouched.
// With together, the file written whole is held there, to be put in place with the files that
// go with it; made new, it takes their first's group, modes and access list.
bool TxtOutWrite(const QString& path, const std::function<void(TextOut&)>& write,
                 FigureMark since = FigureWatch(), FilesTogether* together = nullptr);

// The completion of a text output: the message "テキスト出力が正常に行われました" with the file
// name, and the path handed to the output dialog (Explor_Folder), which may open its folder.
void TxtOutDone(const QString& path);
