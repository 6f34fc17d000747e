#pragma once
// Code page 932 (the Japanese Windows code page, Shift_JIS with the Windows extensions)
// to and from QString, and the byte widths the sheets and files count.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

// Encodes a text. Characters that Linux input methods produce under another code point
// than Windows (〜 − ‖ — ¢ £ ¬) are mapped to the characters Windows writes for them.
// Any other character the code page cannot hold is written as "?" and collected in
// `unmappable`, so a caller that writes a file can refuse or report it.
QByteArray toCp932(const QString& text, QString* unmappable = nullptr);
// The same, appended to out.
void appendCp932(QByteArray& out, QStringView text, QString* unmappable = nullptr);

// The characters of the text that code page 932 cannot hold, each once, in order of first
// appearance; empty when it holds them all.
QString Cp932Unmappable(const QString& text);
// The message that refuses such characters, naming them.
QString Cp932Refusal(const QString& unmappable);

// The characters of the text that code page 932 holds only as other characters (〜 U+301C is
// written as 81 60, which reads back as ～ U+FF5E), each once, in order of first appearance;
// empty when every character the code page holds comes back as it was.
QString Cp932Altered(const QString& text);
// The message that refuses such characters, naming them and what they come back as.
QString Cp932AlterRefusal(const QString& altered);

// Decodes code-page-932 bytes; an invalid byte becomes U+FFFD.
QString fromCp932(const QByteArray& bytes);
// The same into out, replacing its text but keeping its storage for the next one. controls,
// when given, tells whether the text holds a control character other than CR and LF: the
// decoding looks at every byte anyway, so a caller that guards against them need not look
// again.
void fromCp932(QByteArrayView bytes, QString& out, bool* controls = nullptr);

// The decoding of one text given in pieces, each cut after a CR or an LF: the pieces decoded
// in turn give what the whole text decoded would (a lead byte may take a CR as its second
// byte, but never stands last in such a piece).
class Cp932Decoder {
public:
  // The next piece into out, replacing its text but keeping its storage; controls as
  // fromCp932 gives it.
  void decode(QByteArrayView bytes, QString& out, bool* controls = nullptr);

private:
  std::optional<QStringDecoder> converter_; // made at the first byte that needs it
};

// Whether the bytes all decode to themselves (ASCII but for a few control bytes).
bool Cp932Plain(QByteArrayView bytes);

// Length of the text in code-page-932 bytes: ASCII and half-width katakana take one byte,
// every other character two.
int lenB(const QString& text);

// Splits decoded file contents into lines ended by CR LF, CR or LF. A last line without
// an ending is kept; the ending of the last line does not add an empty line.
QStringList splitLines(const QString& text);
// The same on undecoded contents (a code-page-932 trail byte is never CR or LF).
QList<QByteArray> splitLines(const QByteArray& bytes);

// The line ending of every text file the program writes.
inline constexpr char kCrLf[] = "\r\n";
