#pragma once
// The program's profile files (settings and window positions): "[section]" lines and
// "key=value" lines in code page 932 with CR LF. Section and key names are matched without
// regard to case; any other line of the file is kept as it is.
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

// The settings folder: $QXMOK_WINDIR when set, otherwise $XDG_CONFIG_HOME/qxmok
// (~/.config/qxmok). Created when missing.
QString WinDir();

// The value of the key in the section of the profile file, or def when the file, the section
// or the key is absent. A value in matching quotes loses them; the value is cut to its first
// 254 code-page-932 bytes; NULs become blanks and blanks at both ends are removed.
// A bare file name (no folder) means a file in WinDir(). A read that fails (an existing file
// that cannot be opened, or a read that fails on the way) gives what the lines read whole hold
// and the default for the rest.
QString GetIni(const QString& file, const QString& section, const QString& key, const QString& def);
// GetIni of a path (a folder, a device, a file): the value whole, however long, as a path may
// be longer than 254 bytes; blanks at its ends inside its quotes are kept.
QString GetIniPath(const QString& file, const QString& section, const QString& key, const QString& def);
// A path as the profile file keeps it for GetIniPath to give back: in quotes where blanks or
// tabs at its ends, or matching quotes around it, would be taken away otherwise.
QString IniPathText(const QString& path);

// Whether the file holds the key in the section (read as GetIni reads it).
bool IniHasKey(const QString& file, const QString& section, const QString& key);

// Writes key=value into the section, creating the file, the section (at the end of the file)
// or the key (after the section's last line) as needed. The file is replaced only once the
// new one is written whole. False when it cannot be written or is marked read-only, or when
// reading it failed on the way (the rest of a file read in part is never written over), or when
// a failed read of the file in this run did not reach the key (no default the program fell
// back on replaces a value it could not read); a key or value with a character code page 932
// cannot hold is not written but refused in a message box naming it.
bool PutIni(const QString& file, const QString& section, const QString& key, const QString& value);
// Why PutIni could not write the file: the reason of its first failure since the last call (as
// WriteProblem words it; "ファイルを読み込めませんでした" for a file it could not read whole), empty
// when none failed. A value refused for a reason told otherwise (a setting a failed read did not
// reach, a character the code page cannot hold) is no failure here.
QString TakeIniWriteFailure(const QString& file);

// True once a read of the profile file has failed in this run.
bool IniReadFailed(const QString& file);

// Profile files are read through a device: the file itself, or, while a source is set, the
// unopened device it gives for the path (tests give one whose reads fail partway). An empty
// source puts the files back.
using ProfileSource = std::function<std::unique_ptr<QIODevice>(const QString& path)>;
void SetProfileSource(ProfileSource source);
