/*
 * Turns records into dictionary terms by the indexing table. Parse keeps each table line's id,
 * method and format. Entries runs every format through the formatter and passes each output line
 * to AddTerms, numbering the lines of one format's output as occurrences. With method 4, AddTerms
 * splits a line into words by CharAt, numbers them as positions and repeats a leading "X=" prefix
 * before each word; with any other method the whole line becomes one upper-cased term. Terms go to
 * a TermSink, and EntryList is the sink that fills a vector.
 */
#include "server/index_table.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>

#include "records/code_page.h"
#include "records/line_cursor.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr size_t kMaxTermBytes = 255;

// Takes the first blank-separated word and leaves the rest in text; an all-blank text gives an
// empty word and an empty rest.
std::string_view NextWord(std::string_view& text) {
  text = Trim(text);
  const size_t end = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  return word;
}

// One character of a line: its length in bytes and whether it belongs to a
// word. Letters, digits and accents of any script make words; punctuation
// outside ASCII (quotes « », dashes, "№") separates them as ASCII punctuation
// does. A broken UTF-8 sequence stays inside a word, byte by byte.
struct LineChar {
  size_t length = 1;
  bool word = false;
};

LineChar CharAt(std::string_view line, size_t i) {
  const auto c = static_cast<unsigned char>(line[i]);
  // Digits and letters (compared after folding case with 0x20) make words; all other ASCII
  // separates them.
  if (c < 0x80) return {1, (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')};
  // Lead bytes D0 to D3 followed by a continuation byte form a two-byte character, handled here
  // without ICU.
  if (c >= 0xD0 && c <= 0xD3 && i + 1 < line.size() &&
      (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) {
    // The Cyrillic block U+0400-U+04FF: letters and combining marks, except the
    // thousands sign U+0482.
    return {2, !(c == 0xD2 && static_cast<unsigned char>(line[i + 1]) == 0x82)};
  }
  int32_t next = static_cast<int32_t>(i);
  UChar32 code = 0;
  // U8_NEXT moves next past the sequence and gives a negative code when the sequence is malformed.
  U8_NEXT(line.data(), next, static_cast<int32_t>(line.size()), code);
  if (code < 0) return {1, true};
  // Combining marks (general category M) join words, so an accent after a letter does not split
  // it.
  const bool word = u_isalnum(code) || (U_GET_GC_MASK(code) & U_GC_M_MASK) != 0;
  return {static_cast<size_t>(next) - i, word};
}

void AddTerm(std::string_view term, int tag, int occurrence, int position, TermSink& sink) {
  // A term longer than kMaxTermBytes keeps only its first 255 bytes.
  sink.AddTerm(term.substr(0, kMaxTermBytes), tag, occurrence, position);
}

// Collects the terms of one record in a list.
class EntryList final : public TermSink {
 public:
  explicit EntryList(std::vector<IndexEntry>& entries) : entries_(entries) {}
  void AddTerm(std::string_view term, int32_t tag, int32_t occ, int32_t pos) override {
    entries_.push_back({std::string(term), tag, occ, pos});
  }

 private:
  std::vector<IndexEntry>& entries_;
};

}  // namespace

size_t DictionaryPrefixLength(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && i < 5 && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  return i > 0 && i < text.size() && text[i] == '=' ? i + 1 : 0;
}

void IndexTable::Parse(std::string_view text) {
  lines_.clear();
  for (const TaggedLine& raw : SplitLines(text)) {
    std::string_view line = Trim(raw.text);
    if (line.empty() || line.front() == '*') continue;
    const auto tag = ParseInt(NextWord(line));
    const auto method = ParseInt(NextWord(line));
    // The rest of the line, trimmed, becomes the format.
    if (!tag || !method) continue;
    lines_.push_back({*tag, *method, std::string(Trim(line))});
  }
}

void AddTerms(std::string_view line, int method, int tag, int occurrence,
              std::vector<IndexEntry>& entries) {
  EntryList list(entries);
  AddTerms(line, method, tag, occurrence, list);
}

void AddTerms(std::string_view line, int method, int tag, int occurrence, TermSink& sink) {
  line = Trim(line);
  if (line.empty()) return;
  // The term being made, reused from line to line.
  thread_local std::string term;
  term.clear();
  // The whole trimmed line is one term at position 1.
  if (method != 4) {
    AppendUtf8UpperCase(line, term);
    AddTerm(term, tag, occurrence, 1, sink);
    return;
  }
  const size_t prefix_length = DictionaryPrefixLength(line);
  AppendUtf8UpperCase(line.substr(0, prefix_length), term);
  // term_prefix marks where words begin; the prefix is upper-cased once and kept by the resize
  // below.
  const size_t term_prefix = term.size();
  line.remove_prefix(prefix_length);
  int position = 0;
  size_t i = 0;
  while (i < line.size()) {
    // Separators are skipped, then a run of word characters is taken; "K=war, peace" gives "K=WAR"
    // at position 1 and "K=PEACE" at 2.
    for (LineChar at; i < line.size() && !(at = CharAt(line, i)).word;) i += at.length;
    const size_t start = i;
    for (LineChar at; i < line.size() && (at = CharAt(line, i)).word;) i += at.length;
    // i equals start only when trailing separators ran to the end, and the loop then ends.
    if (i == start) continue;
    term.resize(term_prefix);
    AppendUtf8UpperCase(line.substr(start, i - start), term);
    AddTerm(term, tag, occurrence, ++position, sink);
  }
}

int IndexTable::Entries(std::string_view database, const AnswerList& rec,
                        RecordFormatter& formatter, std::vector<IndexEntry>& entries) const {
  entries.clear();
  EntryList list(entries);
  return Entries(database, rec, formatter, list);
}

int IndexTable::Entries(std::string_view database, const AnswerList& rec,
                        RecordFormatter& formatter, TermSink& sink) const {
  // A deleted record yields no terms and returns 0.
  if (RecIsDeleted(rec)) return 0;
  int first_error = 0;
  std::string out;
  for (const IndexLine& line : lines_) {
    // A failing format is skipped while the other lines still run; only the first failure code is
    // kept.
    const int code = formatter.Format(database, rec, line.format, out);
    if (code != 0) {
      if (first_error == 0) first_error = code;
      continue;
    }
    // Occurrences count the output lines of one index line, from 1.
    int occurrence = 0;
    LineCursor lines(out);
    for (std::string_view text; lines.Next(text);) {
      AddTerms(text, line.method, line.tag, ++occurrence, sink);
    }
  }
  return first_error;
}

}  // namespace talum
