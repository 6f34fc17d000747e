#pragma once
// Control characters (the C0 controls U+0000–U+001F, among them CR, LF and Tab, and DEL) in
// texts that go into a line of a file: a name or a text cell never holds one, so that it can
// never split the line or a delimited field.
#include <QString>
#include <QStringView>

inline bool IsControlChar(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool HasControlChars(QStringView text);

// The text with each control character as a blank, a CR LF pair as one; those in `keep` stay
// as they are. A text without any is returned as it is.
QString BlankControlChars(const QString& text, QStringView keep = {});
