#pragma once
// The text of a stroke's two stroke-file lines (X values, Y values joined by ","), kept beside
// its numbers. One block of the route heap; none while empty.
#include <cstdint>
#include <memory>
#include <string_view>

class StrokeLines {
public:
  StrokeLines() = default;
  // xCount and yCount: the values each line holds (0 for an empty line).
  StrokeLines(std::string_view x, std::int32_t xCount, std::string_view y, std::int32_t yCount);
  StrokeLines(const StrokeLines& o);
  StrokeLines(StrokeLines&&) noexcept = default;
  StrokeLines& operator=(const StrokeLines& o);
  StrokeLines& operator=(StrokeLines&&) noexcept = default;
  ~StrokeLines() = default;

  std::string_view x() const;
  std::string_view y() const;
  std::int32_t xCount() const { return head().xCount; }
  std::int32_t yCount() const { return head().yCount; }
  // The bytes of the block held.
  std::size_t bytes() const;

  // A cache of what the numbers say: any two compare equal.
  bool operator==(const StrokeLines&) const { return true; }

private:
  struct Head {
    std::uint32_t xLen = 0, yLen = 0;
    std::int32_t xCount = 0, yCount = 0;
  };
  Head head() const;
  struct Release {
    void operator()(char* block) const noexcept;
  };
  static std::unique_ptr<char[], Release> block(std::size_t bytes);
  std::unique_ptr<char[], Release> data_; // Head, then the X text, then the Y text
};
