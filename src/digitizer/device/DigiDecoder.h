#pragma once
// The record decoder of the digitizer's serial input: bytes in, command words and points out,
// one record at a time, by the record format of the chosen device.
#include "devices/DigiDevices.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>

// Where decoded records go.
class DigiRecordSink {
public:
  virtual ~DigiRecordSink() = default;
  // One record: the command word ("datain", "back", "hend", "kend" or "") and the coordinates
  // in millimetres on the drawing. Only "datain" promises fresh coordinates; otherwise those of
  // an earlier record stay. Returns before the next record is cut.
  virtual void DataIn(const QString& cmdWord, double rawX, double rawY) = 0;
  // The device asks to be sent its initialisation or prompt again.
  virtual void Rearm() = 0;
};

class DigiDecoder {
public:
  // No record of any format is longer, its end included. A record that has not ended within
  // this many bytes is line noise: it is dropped up to its end, whether it arrives in one read
  // or many, and the record after that end is read as usual.
  static constexpr qsizetype kMaxPending = 256;

  explicit DigiDecoder(DigiRecordSink& sink) : sink_(sink) {}

  // The device whose records are cut; null ("なし"): bytes are kept and nothing is decoded.
  void setDevice(const DigiDevice* device);
  const DigiDevice* device() const { return device_; }

  // Appends received bytes and hands over every complete record; returns how many bytes were
  // thrown away: those of every record dropped (one longer than kMaxPending, one that fits no
  // rule of its format or holds noise, the incomplete record in front of a key word), ends
  // included, and those a format drops by its own rule (CD-90B's stray bytes, SD-90H's bytes in
  // front of an STX); without a device, how many of the oldest bytes were dropped to keep
  // kMaxPending. Records handed over, also with an empty word, are not counted. Bytes held back
  // that may begin the next record are counted once they are dropped, so the counts of the calls
  // add up to the same total however the bytes are split. A call made while records are being
  // handed over only appends (and returns 0); the running call handles those bytes in turn.
  qsizetype feed(QByteArrayView bytes);
  // Empties the buffer of bytes not yet cut into records.
  void clear();
  // The next number record opens a point (formats that send a point as two records).
  void resetAxis() { axisY_ = false; }

  QByteArray pending() const { return buf_.mid(pos_); }
  QChar nextAxis() const { return axisY_ ? u'Y' : u'X'; }
  double rawX() const { return rawX_; }
  double rawY() const { return rawY_; }

  // Result of looking at the start of the buffer once.
  struct Step {
    bool more = false;            // look again
    const QString* word = nullptr; // hand over this word
    bool rearm = false;
  };

private:
  // Cuts or drops one record; false when no further complete record is held.
  bool next();
  Step step();
  Step format1();
  Step format2();
  Step format3();
  Step format4();
  Step format5();
  Step format6();
  Step format7();
  Step format8to10(char point, char back, char kend, char hend);
  Step format11();
  Step format12();
  Step format13();
  Step format14();
  Step format15();
  Step format16();
  Step format17();
  Step format18();
  Step format19();
  Step format20to21(bool plan);
  Step format22();
  Step format23();
  Step format24();
  // While a record longer than kMaxPending is dropped: drops the bytes seen up to its end, or
  // all but the last few (the start of an end yet to come); false when all bytes are seen.
  bool skip();
  // Drops the bytes seen but the last kHeld, and counts all but those of them that may begin
  // the next record.
  void dropAllButHeld();
  // How many of the last `held` bytes seen may begin the next record (a key word of format 6).
  qsizetype nextRecordBegun(qsizetype held) const;
  // Where the record being dropped ends: how many bytes to drop, -1 when the end has not come.
  qsizetype skipEnd() const;
  // The first key word of format 6 in bytes 1..last: its position (0 when none) and its word.
  qsizetype keyWord6(qsizetype last, const QString*& word) const;
  // Formats that re-arm the device whenever no further complete record is held.
  bool rearmsWhenIdle() const { return device_->Format <= 5 || device_->Format == 24; }

  // Buffer access, positions counted from 1 at the first byte not yet taken; only the first
  // kMaxPending of those are seen, so no record longer than that is ever cut. A search for
  // the end of a record (from 0) starts where the last such search left off, so that each
  // read searches only the bytes that arrived.
  qsizetype unseen() const { return buf_.size() - pos_; }
  qsizetype size() const { return std::min(unseen(), kMaxPending); }
  char at(qsizetype i) const { return buf_.at(pos_ + i - 1); }
  qsizetype find(char c, qsizetype from = 0, qsizetype to = -1) const;
  qsizetype find(QByteArrayView s, qsizetype from = 0, qsizetype to = -1) const;
  QByteArrayView bytes(qsizetype from, qsizetype to) const;
  bool startsWith(QByteArrayView s, qsizetype recordLen) const;
  void take(qsizetype n);
  // The number field (of bytes from..to) times scale; false when it does not fit a double or
  // is noise (numberField).
  static bool number(QByteArrayView field, double scale, double& v);
  bool number(qsizetype from, qsizetype to, double scale, double& v) const { return number(bytes(from, to), scale, v); }
  // False when the field holds a byte that no number holds: a letter other than the exponent's
  // E or D, a control byte other than tab and line feed, a separator. Blanks, tabs and line
  // feeds are read past, as by the number reading.
  static bool numberField(QByteArrayView field);
  // The terminator CR or LF of formats 14 and 23: its position, and how many bytes to take.
  qsizetype crOrLf(qsizetype& takeLen) const;
  // Formats 14 and 23: cuts or drops the record at the start, or takes the rest of the end of
  // the record before (endRest_).
  Step crOrLfRecord();
  // Two-record points: the first value opens the point, the second completes it.
  Step axisValue(double v, qsizetype takeLen, bool firstIsX);
  Step word(const QString& w, qsizetype takeLen, bool resetAxis = false);
  // Takes a record that gives nothing to hand over, counted as dropped, and looks again.
  Step drop(qsizetype takeLen, bool resetAxis = false);
  void seikoBinDecode();

  DigiRecordSink& sink_;
  const DigiDevice* device_ = nullptr;
  QByteArray buf_;
  qsizetype pos_ = 0;
  // The searches for the end of a record found nothing in front of this position.
  qsizetype searched_ = 1;
  bool axisY_ = false;
  bool running_ = false;
  // A record longer than kMaxPending is being dropped; the first counted_ bytes held are
  // already counted as dropped.
  bool skipping_ = false;
  qsizetype counted_ = 0;
  // Bytes thrown away by the running feed.
  qsizetype dropped_ = 0;
  // Formats 14 and 23: the last record ended at a CR or LF that was the last byte received. The
  // other byte of the pair, when it comes next, still ends that record, and is counted as
  // dropped when that record was, so the count does not depend on where the line split the pair.
  char endRest_ = 0;
  bool endRestDropped_ = false;
  // Bytes held back while a record is dropped: the longest record end (CR LF CR LF, a key
  // word of format 6) less one byte.
  static constexpr qsizetype kHeld = 3;
  double rawX_ = 0, rawY_ = 0;
};
