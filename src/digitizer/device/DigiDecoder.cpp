/*
 * Cuts the received bytes into records and passes each to the sink as a command word with the
 * current coordinates. feed appends to buf_ and loops over next, where step picks the format's
 * rule; that rule consumes its record through take and returns what to hand over. Consumed bytes
 * stay in buf_ until the loop ends, and helper positions count from 1 at pos_. Once a full window
 * holds no record end, next turns to skip, which drops bytes until the end is found.
 */
#include "digitizer/device/DigiDecoder.h"

#include "digitizer/device/DigiWords.h"
#include "route/common/Format.h"

#include <cmath>
#include <utility>

void DigiDecoder::setDevice(const DigiDevice* device) {
  // Buffered bytes stay for the new device, but the search position and skip state came from the
  // old format's record ends.
  if (device != device_) {
    searched_ = 1;
    skipping_ = false;
    counted_ = 0;
    endRest_ = 0;
  }
  device_ = device;
}

qsizetype DigiDecoder::feed(QByteArrayView bytes) {
  if (device_ && device_->Format == 15) {
    // This device's line feeds carry nothing: they are dropped as they arrive.
    for (char c : bytes)
      if (c != '\n') buf_.append(c);
  } else {
    buf_.append(bytes);
  }
  if (running_) return 0;
  running_ = true;
  dropped_ = 0;
  while (device_ && next()) {
  }
  buf_.remove(0, pos_);
  pos_ = 0;
  if (!device_) {
    // Nothing is cut: only the newest bytes are kept.
    const qsizetype oldest = std::max<qsizetype>(0, buf_.size() - kMaxPending);
    buf_.remove(0, oldest);
    searched_ = std::max<qsizetype>(1, searched_ - oldest);
    dropped_ += oldest;
  }
  running_ = false;
  return dropped_;
}

bool DigiDecoder::next() {
  if (skipping_) {
    if (skip()) return true;
    if (rearmsWhenIdle()) sink_.Rearm();
    return false;
  }
  const Step s = step();
  if (!s.more && unseen() >= kMaxPending) {
    // No record ends within the longest a record can be: the one begun is noise, and so is
    // any half-received point.
    skipping_ = true;
    axisY_ = false;
    dropAllButHeld();
    return true;
  }
  // The record is already taken here, so a nested feed from the sink only appends. Format 12 sets
  // both word and rearm: the point goes out before the prompt.
  if (s.word) sink_.DataIn(*s.word, rawX_, rawY_);
  if (s.rearm) sink_.Rearm();
  if (s.more) return true;
  // A longer terminator (at most four bytes) may still end in the bytes to come.
  searched_ = std::max<qsizetype>(1, size() - 2);
  return false;
}

bool DigiDecoder::skip() {
  if (const qsizetype end = skipEnd(); end >= 0) {
    dropped_ += end - counted_;
    take(end);
    skipping_ = false;
    counted_ = 0;
    return true;
  }
  // Must be read before the drop moves pos_. With 300 bytes held, 256 are seen and 253 dropped, so
  // another look at the remaining 47 is due.
  const bool more = unseen() > size();
  dropAllButHeld();
  return more;
}

void DigiDecoder::dropAllButHeld() {
  const qsizetype held = std::min(size(), kHeld);
  // Held bytes that may begin the next record are counted only once they are dropped.
  const qsizetype counted = held - nextRecordBegun(held);
  // Example for format 6: 100 bytes ending in "xAK", one already counted, add 100 - 3 + 1 - 1 =
  // 97; "AK" stays uncounted as it may begin a key word.
  dropped_ += size() - held + counted - counted_;
  take(size() - held);
  counted_ = counted;
}

void DigiDecoder::clear() {
  buf_.clear();
  pos_ = 0;
  searched_ = 1;
  skipping_ = false;
  counted_ = 0;
  endRest_ = 0;
}

void DigiDecoder::take(qsizetype n) {
  if (n <= 0) return;
  pos_ += std::min(n, size());
  searched_ = 1;
}

DigiDecoder::Step DigiDecoder::step() {
  // The format rules may read at(1) at once, so an empty window must stop here.
  if (size() == 0) return rearmsWhenIdle() ? Step{false, nullptr, true} : Step{};
  switch (device_->Format) {
  case 1: return format1();
  case 2: return format2();
  case 3: return format3();
  case 4: return format4();
  case 5: return format5();
  case 6: return format6();
  case 7: return format7();
  case 8: return format8to10('1', '2', '3', '4');
  case 9: return format8to10('2', '3', '4', '5');
  case 10: return format8to10('1', '2', '3', '4');
  case 11: return format11();
  case 12: return format12();
  case 13: return format13();
  case 14: return crOrLfRecord();
  case 15: return format15();
  case 16: return format16();
  case 17: return format17();
  case 18: return format18();
  case 19: return format19();
  case 20: return format20to21(true);
  case 21: return format20to21(false);
  case 22: return format22();
  case 23: return crOrLfRecord();
  case 24: return format24();
  default: return {};
  }
}

qsizetype DigiDecoder::find(char c, qsizetype from, qsizetype to) const {
  if (from == 0) from = searched_;
  // `to` is inclusive, so 0 gives an empty range, while a negative value means all bytes seen.
  const qsizetype end = to < 0 ? size() : std::min(to, size());
  if (from > end) return 0;
  const char* base = buf_.constData() + pos_;
  const void* hit = std::memchr(base + from - 1, c, std::size_t(end - from + 1));
  return hit ? static_cast<const char*>(hit) - base + 1 : 0;
}

qsizetype DigiDecoder::find(QByteArrayView s, qsizetype from, qsizetype to) const {
  if (from == 0) from = searched_;
  const qsizetype end = to < 0 ? size() : std::min(to, size());
  if (from > end) return 0;
  const qsizetype i = bytes(from, end).indexOf(s);
  return i < 0 ? 0 : from + i;
}

QByteArrayView DigiDecoder::bytes(qsizetype from, qsizetype to) const {
  if (to < from) return {};
  return QByteArrayView(buf_.constData() + pos_ + from - 1, to - from + 1);
}

bool DigiDecoder::startsWith(QByteArrayView s, qsizetype recordLen) const {
  return recordLen >= s.size() && bytes(1, s.size()) == s;
}

bool DigiDecoder::numberField(QByteArrayView field) {
  for (char c : field)
    if (!(c >= '0' && c <= '9') && !QByteArrayView("+-.EeDd \t\n").contains(c)) return false;
  return true;
}

bool DigiDecoder::number(QByteArrayView field, double scale, double& v) {
  if (!numberField(field)) return false;
  bool outOfRange = false;
  // v is overwritten even on failure, so the formats read into locals and set rawX_ and rawY_ only
  // after both fields pass.
  v = Val(QString::fromLatin1(field), &outOfRange) * scale;
  return !outOfRange && std::isfinite(v);
}

qsizetype DigiDecoder::crOrLf(qsizetype& takeLen) const {
  const qsizetype cr = find('\r'), lf = find('\n');
  // CR at 9 and LF at 10 give p = 9 and takeLen = 10; with LF at 12, takeLen stays 9.
  const qsizetype p = cr && lf ? std::min(cr, lf) : std::max(cr, lf);
  // A CR LF or LF CR pair ends one record; a terminator further on belongs to a later one.
  takeLen = p && std::max(cr, lf) == p + 1 ? p + 1 : p;
  return p;
}

DigiDecoder::Step DigiDecoder::crOrLfRecord() {
  // The other byte of a pair whose first byte, then the last received, ended the record before.
  if (const char rest = std::exchange(endRest_, 0); rest && at(1) == rest) {
    if (endRestDropped_) return drop(1);
    take(1);
    return {true};
  }
  const qsizetype from = pos_, dropped = dropped_;
  const Step s = device_->Format == 14 ? format14() : format23();
  const qsizetype taken = pos_ - from;
  if (taken > 0 && unseen() == 0) {
    const char other = buf_.at(pos_ - 1) == '\r' ? '\n' : '\r';
    // A record that already ended in both bytes waits for nothing. When one byte was taken, the
    // byte before it is not part of this record.
    if (taken == 1 || buf_.at(pos_ - 2) != other) {
      endRest_ = other;
      endRestDropped_ = dropped_ > dropped;
    }
  }
  return s;
}

DigiDecoder::Step DigiDecoder::axisValue(double v, qsizetype takeLen, bool firstIsX) {
  take(takeLen);
  double& first = firstIsX ? rawX_ : rawY_;
  double& second = firstIsX ? rawY_ : rawX_;
  if (axisY_) {
    second = v;
    axisY_ = false;
    return {true, &DigiWordDatain()};
  }
  first = v;
  axisY_ = true;
  return {true, &DigiWordNone()};
}

DigiDecoder::Step DigiDecoder::word(const QString& w, qsizetype takeLen, bool resetAxis) {
  take(takeLen);
  if (resetAxis) axisY_ = false;
  return {true, &w};
}

DigiDecoder::Step DigiDecoder::drop(qsizetype takeLen, bool resetAxis) {
  // Counted before take, which shrinks size().
  dropped_ += std::min(takeLen, size());
  take(takeLen);
  if (resetAxis) axisY_ = false;
  return {true};
}

void DigiDecoder::seikoBinDecode() {
  const auto b = [&](int i) { return int(static_cast<unsigned char>(at(i))); };
  if (device_->Format == 13) {
    const auto coord = [&](int i) {
      // Little-endian groups of 5, 5, 5 and 4 bits, with bit 16 of the fourth byte as sign: four
      // bytes of 31 give 524287 * 0.0125 - 6553.6 = -0.0125.
      const double v = ((b(i) % 32) + (b(i + 1) % 32) * 32 + (b(i + 2) % 32) * 1024 + (b(i + 3) % 16) * 32768) * 0.0125;
      return b(i + 3) % 32 >= 16 ? v - 6553.6 : v;
    };
    rawX_ = coord(3);
    rawY_ = coord(7);
  } else if (device_->Format == 14) {
    const auto coord = [&](int i) {
      // Here the groups are 6, 6 and 5 bits with the sign at 32: three bytes of 63 give 131071 *
      // 0.025 - 3276.8 = -0.025.
      const double v = ((b(i) % 64) + (b(i + 1) % 64) * 64 + (b(i + 2) % 32) * 4096) * 0.025;
      return b(i + 2) % 64 >= 32 ? v - 3276.8 : v;
    };
    rawX_ = coord(3);
    rawY_ = coord(6);
  }
}
