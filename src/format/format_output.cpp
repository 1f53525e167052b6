/*
 * FormatOutput keeps a byte buffer that only grows, an end position that callers may move, and the
 * column of the current line. Every write goes through Reserve, which refuses it and sets
 * overflowed_ when the limit would be passed. Raw and RawByte leave the column alone. Text,
 * Blanks, NewLine and ToColumn keep the column up to date.
 */
#include "format/format_output.h"

#include <algorithm>
#include <cstring>

namespace talum {

// The buffer keeps its size; old bytes simply lie past the position.
void FormatOutput::Clear() {
  position_ = 0;
  column_ = 1;
  overflowed_ = false;
}

bool FormatOutput::Reserve(size_t bytes) {
  // Compared as remaining room rather than as position_ + bytes, so neither a position moved by
  // Restore nor a huge request can wrap around.
  if (bytes > kMaxOutputBytes - std::min(position_, kMaxOutputBytes)) {
    overflowed_ = true;
    return false;
  }
  const size_t needed = position_ + bytes;
  // Growth is at least double the current size or 1024 bytes. For example, with 1024 bytes and
  // 1100 needed, the buffer grows to 2048.
  if (needed > data_.size()) data_.resize(std::max(needed, std::max<size_t>(data_.size() * 2, 1024)));
  return true;
}

void FormatOutput::Raw(std::string_view bytes) {
  if (bytes.empty() || !Reserve(bytes.size())) return;
  std::memcpy(data_.data() + position_, bytes.data(), bytes.size());
  position_ += bytes.size();
}

void FormatOutput::RawByte(char c) {
  if (!Reserve(1)) return;
  data_[position_++] = c;
}

void FormatOutput::Text(std::string_view bytes) {
  BeginText();
  Raw(bytes);
  column_ += static_cast<int64_t>(bytes.size());
}

void FormatOutput::NewLine() {
  RawByte(kLineEnd);
  column_ = 1;
}

void FormatOutput::Blanks(int64_t count) {
  if (count <= 0) return;
  // Blanks that would run past the line width become a line end instead.
  if (kLineWidth < count + column_) {
    NewLine();
    return;
  }
  if (!Reserve(static_cast<size_t>(count))) return;
  std::memset(data_.data() + position_, ' ', static_cast<size_t>(count));
  position_ += static_cast<size_t>(count);
  column_ += count;
}

void FormatOutput::ToColumn(int64_t column) {
  // A column past the line width is treated as 1, which starts a new line unless the current line
  // is still at column 1.
  if (column > kLineWidth) column = 1;
  if (column < column_) NewLine();
  Blanks(column - column_);
}

void FormatOutput::DropTrailingLineEnds() {
  while (position_ > 0 && data_[position_ - 1] == kLineEnd) --position_;
  // The column is put past the width so that the next BeginText or Blanks starts a new line.
  column_ = kLineWidth + 1;
}

std::string_view FormatOutput::Result() const {
  const std::string_view written(data_.data(), position_);
  // With no zero byte, find gives npos and the whole written part is returned.
  return written.substr(0, written.find('\0'));
}

}  // namespace talum
