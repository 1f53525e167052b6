#pragma once
// The output of a format run: a byte buffer written at a position that
// expressions may move back (their strings lie past it until used), with the
// column of the current line. Line ends are single CR bytes. Output past
// kMaxOutputBytes is dropped and remembered, and the reader then stops the run.

#include <cstdint>
#include <string>
#include <string_view>

#include "format/format_errors.h"

namespace talum {

class FormatOutput {
 public:
  // Line width: fixed and so large that lines never wrap.
  static constexpr int64_t kLineWidth = 100000000;
  static constexpr char kLineEnd = '\r';

  void Clear();
  size_t position() const { return position_; }
  int64_t column() const { return column_; }
  bool overflowed() const { return overflowed_; }
  // Moves the position (and column) back or forth over bytes already written.
  void Restore(size_t position, int64_t column) {
    position_ = position;
    column_ = column;
  }
  // Bytes written from `start` on, possibly past the position (strings of expressions).
  std::string_view View(size_t start, size_t length) const {
    return std::string_view(data_).substr(start, length);
  }
  char* MutableData() { return data_.data(); }
  // The byte before the position, or 0 at the start.
  char LastByte() const { return position_ > 0 ? data_[position_ - 1] : '\0'; }

  // Bytes as they are; the column does not change.
  void Raw(std::string_view bytes);
  void RawByte(char c);
  // Text on the current line: a new line first when the column is already past the
  // line width (after '%'); the column advances by its length.
  void Text(std::string_view bytes);
  void BeginText() {
    if (column_ > kLineWidth) NewLine();
  }
  void AdvanceColumn(size_t bytes) { column_ += static_cast<int64_t>(bytes); }
  void NewLine();
  void Blanks(int64_t count);
  void ToColumn(int64_t column);
  // '%': drops the line ends at the end and makes the next output start a new line.
  void DropTrailingLineEnds();
  // Cuts the output back to `position` bytes.
  void Truncate(size_t position) { position_ = position; }

  // The result: the bytes up to the position, or up to the first zero byte.
  std::string_view Result() const;

 private:
  bool Reserve(size_t bytes);

  std::string data_;
  size_t position_ = 0;
  int64_t column_ = 1;
  bool overflowed_ = false;
};

}  // namespace talum
