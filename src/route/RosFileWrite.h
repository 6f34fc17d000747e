#pragma once
// Writing the route data file (".MOK") and the basic-condition file (".DIN").
#include "route/RosData.h"

#include <QByteArray>
#include <QString>

class FilesTogether;

// The first line of every route data file.
inline constexpr char kRosFileHeader[] = "/*MOK FOR WINDOWS DATA FILE*/";
// The format version the writer writes and the reader knows.
inline constexpr char kRosFileVersion[] = "2.06";

// Writes the route to path: the full route data file, or with mode 1 the basic-condition
// file (no station sections). The file is written beside the old one and put in its place
// only when complete, so a failed save leaves the previous file whole. A failure shows the
// system's description with Retry and Cancel; Retry writes again, Cancel returns false. A
// text with a character code page 932 cannot hold fails the save, the message naming it
// with OK alone (writing again cannot pass), and false is returned.
// A full write stamps an empty creation date with today's date; mode 1 changes nothing.
// No value holds a control character (BlankControlChars) but the memo's line breaks, which
// put its lines on lines of their own. With together, the file written whole is held there, to
// be put in place with the files that go with it.
bool WriteRosFile(RosData& ros, const QString& path, int mode = 0, FilesTogether* together = nullptr);

// A text as a list element of the file holds it: without control characters (as
// BlankControlChars leaves them) and a "," written as the full-width "，", so that it cannot
// split the list.
QString RosListElement(const QString& text);

// The bytes WriteRosFile writes (code page 932, CR LF), the creation date as it stands.
QByteArray RosFileBytes(const RosData& ros, int mode = 0);
