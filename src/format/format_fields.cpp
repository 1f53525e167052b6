// Field items: prefixes, selector, modifiers and suffixes, the occurrences they
// print and the rules of the modes P, H and D.

#include <algorithm>
#include <string>

#include "format/format_engine.h"
#include "format/format_errors.h"
#include "format/format_reader.h"
#include "format/format_text.h"
#include "records/record.h"

namespace talum {
namespace {

bool IsSelector(TokenKind kind) {
  return kind == TokenKind::kFieldSelector || kind == TokenKind::kDummySelector ||
         kind == TokenKind::kGlobalSelector;
}

bool IsPrefixEntry(TokenKind kind) {
  return kind == TokenKind::kConditionalLiteral || kind == TokenKind::kSpacing || kind == TokenKind::kEscape ||
         kind == TokenKind::kMode;
}

// What a subfield delimiter (or "><") prints in modes H and D.
std::string_view DelimiterPunctuation(char code) {
  switch (code) {
    case 'A':
    case '<':
      return "; ";
    case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': case 'H': case 'I':
      return ", ";
    default:
      return ". ";
  }
}

// The text cut at kMaxFieldBytes, on a character boundary.
std::string_view CutField(std::string_view text) {
  if (text.size() <= kMaxFieldBytes) return text;
  size_t end = kMaxFieldBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

// field item = [ "prefix" { "prefix" | spacing | escape | mode } ] [ |prefix| ['+'] ]
//              selector modifiers
void FormatReader::FieldItemStatement() {
  prefixes_.clear();
  if (token().kind == TokenKind::kConditionalLiteral) {
    prefixes_.push_back(token());
    Next();
    for (;;) {
      const Token& t = token();
      if (t.Is(',')) {
        Next();
      } else if (IsPrefixEntry(t.kind)) {
        if (prefixes_.size() >= static_cast<size_t>(kMaxPrefixEntries)) return Fail(kErrorTooManyPrefixes);
        prefixes_.push_back(t);
        Next();
      } else {
        break;
      }
    }
  }
  FieldItem item;
  if (token().kind == TokenKind::kRepeatableLiteral) {
    item.repeatable_prefix = token().text;
    Next();
    if (token().Is('+')) {
      item.prefix_plus = true;
      Next();
    }
  }
  if (!IsSelector(token().kind)) return;
  ReadSelector(item);
  if (!finished()) ExecuteField(item, true);
}

// selector = V|G tag [^code] ['*' n] ['.' n] [indentation] ['+'] [|suffix|] ["suffix"]
//          | D|N tag [^code]
void FormatReader::ReadSelector(FieldItem& item) {
  const Token& t = token();
  item.kind = t.kind == TokenKind::kFieldSelector ? 'V' : t.kind == TokenKind::kGlobalSelector ? 'G' : t.symbol;
  item.tag = t.number;
  Next();
  if (token().kind == TokenKind::kSubfieldCode) {
    item.code = token().symbol;
    Next();
  }
  if (item.kind == 'D' || item.kind == 'N') return;
  if (token().Is('*')) {
    item.offset = scanner_.ReadNumber();
    Next();
  }
  if (token().Is('.')) {
    item.length = scanner_.ReadNumber();
    Next();
  }
  if (token().Is('(')) {
    item.indent = ReadIndentation();
    if (finished()) return;
  }
  if (token().Is('+')) {
    Next();
    if (token().kind != TokenKind::kRepeatableLiteral) return Fail(kErrorPlusWithoutSuffix);
    item.suffix_plus = true;
  }
  if (token().kind == TokenKind::kRepeatableLiteral) {
    item.repeatable_suffix = token().text;
    Next();
  }
  if (token().kind == TokenKind::kConditionalLiteral) {
    item.conditional_suffix = token().text;
    item.has_conditional_suffix = true;
    Next();
  }
}

// Collects the occurrences (fields with the tag in record order, or the
// non-empty lines of a global variable): all of them, or with `only` > 0 just the
// only-th. Returns how many there are.
size_t FormatReader::CollectOccurrences(char kind, int32_t tag, int only) {
  occurrences_.clear();
  size_t count = 0;
  auto take = [&](std::string_view text) {
    ++count;
    if (only == 0 || count == static_cast<size_t>(only)) occurrences_.push_back(CutField(text));
  };
  if (kind == 'G') {
    const std::vector<std::string>& globals = engine_.global_variables();
    if (tag < 0 || static_cast<size_t>(tag) >= globals.size()) return 0;
    std::string_view text = globals[tag];
    while (!text.empty()) {
      const size_t end = text.find_first_of("\r\n");
      const std::string_view line = text.substr(0, end);
      if (!line.empty()) take(line);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    return count;
  }
  const AnswerList& rec = *run_->record;
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag == tag) take(rec[i].text);
  }
  return count;
}

// The subfield (or the text before the first subfield for '*'), then the offset
// and length in characters.
std::string_view FormatReader::Extract(std::string_view text, const FieldItem& item) const {
  if (item.code == '*') {
    if (!text.empty() && text.front() == '^') text.remove_prefix(std::min<size_t>(2, text.size()));
    text = text.substr(0, text.find('^'));
  } else if (item.code != 0) {
    const FormatTables& tables = engine_.tables();
    size_t at = text.find('^');
    while (at != std::string_view::npos &&
           (at + 1 >= text.size() || tables.Upper(text[at + 1]) != item.code)) {
      at = text.find('^', at + 1);
    }
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 2);
    text = text.substr(0, text.find('^'));
  }
  if (item.offset > 0) text.remove_prefix(Utf8Advance(text, static_cast<size_t>(item.offset)));
  if (item.length > 0) text = text.substr(0, Utf8Advance(text, static_cast<size_t>(item.length)));
  return text;
}

void FormatReader::RunPrefixes() {
  for (const Token& t : prefixes_) {
    if (t.kind == TokenKind::kConditionalLiteral) {
      out_->Text(t.text);
    } else if (t.kind == TokenKind::kMode) {
      ChangeMode(t.symbol, t.upper);
    } else {
      Command(t);
    }
  }
}

// Prints the occurrences of a field item: all of them outside a group, the one of
// the current pass inside. D and N print only their literals.
void FormatReader::ExecuteField(const FieldItem& item, bool with_prefixes) {
  const size_t count = CollectOccurrences(item.kind, item.tag, iteration_);
  // occurrences_ holds all of them outside a group, the pass's one inside.
  const size_t base = iteration_ > 0 ? static_cast<size_t>(iteration_ - 1) : 0;
  if (item.kind == 'D' || item.kind == 'N') {
    const bool exists = !occurrences_.empty();
    const bool present = exists && !Extract(occurrences_.front(), item).empty();
    const bool acts = item.kind == 'D' ? present : !present && (exists || count == 0);
    if (acts && base == 0 && with_prefixes) RunPrefixes();
    if (out_->column() == 1 && item.indent > 0 && present) out_->Blanks(item.indent);
    if (acts && (!item.prefix_plus || base > 0)) out_->Text(item.repeatable_prefix);
    return;
  }
  for (size_t k = 0; k < occurrences_.size(); ++k) {
    const size_t i = base + k;
    const std::string_view text = Extract(occurrences_[k], item);
    if (iteration_ > 0) repeat_again_ = true;
    if (text.empty()) continue;
    if (i == 0 && with_prefixes) RunPrefixes();
    if (out_->column() == 1 && item.indent > 0) out_->Blanks(item.indent);
    if (!item.prefix_plus || i > 0) out_->Text(item.repeatable_prefix);
    PrintFieldText(text);
    bool suffix_printed = false;
    if (!item.repeatable_suffix.empty() && (!item.suffix_plus || i + 1 < count)) {
      out_->Text(item.repeatable_suffix);
      suffix_printed = true;
    }
    if (item.has_conditional_suffix && i + 1 == count) {
      out_->Text(item.conditional_suffix);
      suffix_printed = true;
    }
    if (!suffix_printed && mode_ == 'D') DataModeEnding();
  }
}

// In modes H and D: <...> loses its brackets, "=..." inside them is dropped, "><"
// becomes "; ", and a subfield delimiter becomes the punctuation of its code (or
// nothing before the first printed character).
void FormatReader::PrintFieldText(std::string_view text) {
  if (text.empty()) return;
  out_->BeginText();
  const size_t start_position = out_->position();
  if (mode_ == 'P') {
    out_->Raw(text);
  } else {
    const FormatTables& tables = engine_.tables();
    bool inside = false;
    bool printed = false;
    size_t chunk = 0;
    size_t i = 0;
    auto flush = [&](size_t end) {
      if (end > chunk) {
        out_->Raw(text.substr(chunk, end - chunk));
        printed = true;
      }
    };
    while (i < text.size()) {
      const char c = text[i];
      if (c == '<') {
        flush(i);
        inside = true;
        ++i;
      } else if (c == '>') {
        flush(i);
        inside = false;
        if (i + 1 < text.size() && text[i + 1] == '<') {
          out_->Raw(DelimiterPunctuation('<'));
          i += 2;
        } else {
          ++i;
        }
      } else if (c == '=' && inside) {
        flush(i);
        const size_t close = text.find('>', i + 1);
        i = close == std::string_view::npos ? text.size() : close + 1;
        inside = false;
      } else if (c == '^' && !(i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 128)) {
        flush(i);
        if (i + 1 < text.size() && printed) out_->Raw(DelimiterPunctuation(tables.Upper(text[i + 1])));
        i = std::min(i + 2, text.size());
      } else {
        ++i;
        continue;
      }
      chunk = i;
    }
    flush(text.size());
  }
  out_->AdvanceColumn(out_->position() - start_position);
}

// After a field printed in mode D without a suffix: '.' unless the text already
// ends in punctuation or a blank, then two blanks.
void FormatReader::DataModeEnding() {
  const char last = out_->LastByte();
  if (std::string_view(" !,.:;?").find(last) == std::string_view::npos) out_->Text(".");
  if (out_->column() != 1) out_->Blanks(2);
}

}  // namespace talum
