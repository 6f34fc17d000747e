#pragma once
// The text of a cell's measured value, kept as it was typed or read. The short figures
// nearly every cell holds sit inside the object, so a route's values cost no allocation each;
// a longer text has a string of its own. The object is 20 bytes aligned to 2, so a cell side
// packs it with a 4-byte count beside an 8-byte pointer.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <utility>

class ValueText {
public:
  ValueText() noexcept {}
  ValueText(QStringView text) { assign(text); }
  ValueText(const QString& text) { assign(text); }
  ValueText(const char* utf8) { assign(QString::fromUtf8(utf8)); }
  ValueText(const ValueText& other) {
    if (other.onHeap()) keep(*other.heap());
    else std::memcpy(static_cast<void*>(this), &other, sizeof *this);
  }
  ValueText(ValueText&& other) noexcept { take(other); }
  ValueText& operator=(const ValueText& other) {
    if (this != &other) *this = ValueText(other);
    return *this;
  }
  ValueText& operator=(ValueText&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  // In place, without a temporary: the reader stores every cell this way.
  ValueText& operator=(QStringView text) {
    if (onHeap() || text.size() > kInline) return *this = ValueText(text);
    assign(text);
    return *this;
  }
  ValueText& operator=(const QString& text) { return *this = ValueText(text); }
  ValueText& operator=(const char* utf8) { return *this = ValueText(utf8); }
  ~ValueText() { release(); }

  QStringView view() const noexcept { return onHeap() ? QStringView(*heap()) : QStringView(text_, size_); }
  QString toString() const { return onHeap() ? *heap() : size_ ? view().toString() : QString(); }
  operator QStringView() const noexcept { return view(); }
  operator QString() const { return toString(); }
  bool isEmpty() const noexcept { return view().isEmpty(); }

  friend bool operator==(const ValueText& a, const ValueText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const ValueText& a, const QString& b) noexcept { return a.view() == QStringView(b); }
  friend bool operator==(const ValueText& a, const char* utf8) { return a.view() == QString::fromUtf8(utf8); }

private:
  static constexpr qsizetype kInline = 9;
  static constexpr std::uint16_t kOnHeap = 0xFFFF;

  bool onHeap() const noexcept { return size_ == kOnHeap; }
  // The string of a longer text; its pointer sits in the characters' place.
  QString* heap() const noexcept {
    QString* p;
    std::memcpy(&p, text_, sizeof p);
    return p;
  }
  // Overwrites the object, which holds no string of its own.
  void assign(QStringView text) {
    if (text.size() > kInline) return keep(text.toString());
    // Forward, one by one: cheaper than a call for a few characters, and right for a view
    // of the object's own text.
    const char16_t* from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) text_[i] = from[i];
    size_ = std::uint16_t(text.size());
  }
  void assign(const QString& text) {
    if (text.size() > kInline) keep(text);
    else assign(QStringView(text));
  }
  void keep(const QString& text) {
    QString* p = new QString(text);
    std::memcpy(text_, &p, sizeof p);
    size_ = kOnHeap;
  }
  void take(ValueText& other) noexcept {
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    other.size_ = 0;
  }
  void release() noexcept {
    if (onHeap()) delete heap();
    size_ = 0;
  }

  static_assert(kInline * sizeof(char16_t) >= sizeof(QString*));
  char16_t text_[kInline];
  std::uint16_t size_ = 0;
};
