/*
 * Writes one BibTeX entry per record from its mapped export values. AppendBibTexRecord takes the
 * entry type from the record's document kind and the key from BibTexKey. It then adds each element
 * with values as a braced field, and every value passes through AppendEscaped so that the
 * characters TeX treats specially appear as commands or escapes.
 */
#include "output/bibtex_writer.h"

#include <string_view>

#include "records/transliteration.h"

namespace talum {
namespace {

// Independent of locale: the bytes of multi-byte UTF-8 characters fail it, so a key keeps only
// ASCII letters and digits.
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string_view EntryType(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kBook: return "book";
    case DocumentKind::kArticle: return "article";
    case DocumentKind::kChapter: return "incollection";
    // Periodicals and other kinds fall through to "misc".
    case DocumentKind::kPeriodical:
    case DocumentKind::kOther: break;
  }
  return "misc";
}

// The first word of a text: up to a blank or a comma.
std::string_view FirstWord(std::string_view text) {
  // Leading blanks and commas are skipped, and a text made only of them gives an empty word: ",
  // Pushkin, A." gives "Pushkin".
  const size_t start = text.find_first_not_of(" ,");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(" ,"));
}

void AppendEscaped(std::string_view text, std::string& out) {
  for (const char c : text) {
    switch (c) {
      // A backslash becomes a command rather than "\\", which TeX reads as a line break.
      case '\\': out += "\\textbackslash{}"; break;
      // BibTeX counts braces even after a backslash: these keep them balanced.
      case '{': out += "\\textbraceleft{}"; break;
      case '}': out += "\\textbraceright{}"; break;
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      case '%':
      case '&':
      case '$':
      case '#':
      case '_':
        out += '\\';
        out += c;
        break;
      case '\r':
      case '\n':
      // Line breaks and tabs become blanks, so each value stays on its field's line.
      case '\t': out += ' '; break;
      default: out += c;
    }
  }
}

void AppendField(std::string_view name, const std::vector<std::string>& values, std::string_view separator,
                 std::string& out) {
  // An element without values writes no field at all.
  if (values.empty()) return;
  // Each field begins with the comma that ends the line before it, so the last field needs none:
  // "@book{Pushkin1837-42,\n  author = {...}\n}".
  out += ",\n  ";
  out += name;
  out += " = {";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += separator;
    AppendEscaped(values[i], out);
  }
  out += '}';
}

}  // namespace

std::string BibTexKey(const MappedRecord& record) {
  std::string_view base = FirstWord(record.First(ExportElement::kAuthor));
  if (base.empty()) base = FirstWord(record.First(ExportElement::kTitle));
  std::string latin;
  // The surname is put into Latin letters first; what is still not an ASCII letter or digit is
  // then dropped.
  AppendLatinSpelling(base, latin);
  std::string key;
  for (const char c : latin) {
    if (IsAsciiAlnum(c)) key += c;
  }
  // Every digit of the first year value is kept: "c1837?" gives "1837".
  for (const char c : record.First(ExportElement::kYear)) {
    if (c >= '0' && c <= '9') key += c;
  }
  // When neither the name nor the year leaves a character, the key becomes "record-42" for MFN 42.
  if (key.empty()) key = "record";
  key += '-';
  key += std::to_string(record.mfn);
  return key;
}

void AppendBibTexRecord(const MappedRecord& record, std::string& out) {
  using E = ExportElement;
  const DocumentKind kind = DocumentKindOf(record);
  out += '@';
  out += EntryType(kind);
  out += '{';
  out += BibTexKey(record);
  AppendField("author", record[E::kAuthor], " and ", out);
  AppendField("editor", record[E::kEditor], " and ", out);
  AppendField("title", record[E::kTitle], "; ", out);
  // The container is the journal of an article and the book title of any other kind.
  AppendField(kind == DocumentKind::kArticle ? "journal" : "booktitle", record[E::kContainer], "; ", out);
  AppendField("series", record[E::kSeries], "; ", out);
  AppendField("volume", record[E::kVolume], "; ", out);
  AppendField("number", record[E::kIssue], "; ", out);
  AppendField("year", record[E::kYear], "; ", out);
  AppendField("publisher", record[E::kPublisher], "; ", out);
  AppendField("address", record[E::kPlace], "; ", out);
  AppendField("isbn", record[E::kIsbn], "; ", out);
  AppendField("issn", record[E::kIssn], "; ", out);
  AppendField("pages", record[E::kPages], "; ", out);
  AppendField("language", record[E::kLanguage], "; ", out);
  AppendField("keywords", record[E::kSubject], ", ", out);
  AppendField("url", record[E::kUrl], "; ", out);
  AppendField("note", record[E::kNotes], ". ", out);
  out += "\n}\n\n";
}

}  // namespace talum
