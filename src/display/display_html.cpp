/*
 * Rewrites a display page as text in a single forward pass. The scanner skips comments, a "<" not
 * followed by a letter, and the bodies of script and style elements, and reads each start tag's
 * attributes together with their positions. Unchanged stretches are copied by the `copied` offset.
 * An image whose source has the TALUM: scheme gets a file URL from the DisplayFileSource. A TALUM
 * element is replaced by an image or a link for an internal resource, or removed when it yields
 * nothing.
 */
#include "display/display_html.h"

#include <cctype>
#include <optional>
#include <vector>

#include "records/code_page.h"
#include "records/escapes.h"
#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr std::string_view kTalumScheme = "TALUM:";
constexpr std::string_view kBarcodeMark = "!!";

// A linear scan; npos when nothing matches or when the needle is longer than the rest of the text.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  for (size_t i = from; i + needle.size() <= text.size(); ++i)
    if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameChar(char c) { return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\''; }

struct Attribute {
  std::string_view name;
  std::string value;          // entities read
  size_t value_begin = 0;     // the raw value in the page, quotes included
  size_t value_end = 0;
};

struct Tag {
  std::string_view name;
  std::vector<Attribute> attributes;
  size_t end = 0;  // one past the ">" (or the end of the page)
};

// Reads the start tag at `at` ("<" then a letter).
Tag ReadTag(std::string_view html, size_t at) {
  Tag tag;
  size_t i = at + 1;
  const size_t name_begin = i;
  while (i < html.size() && IsNameChar(html[i])) ++i;
  tag.name = html.substr(name_begin, i - name_begin);
  for (;;) {
    while (i < html.size() && (IsSpace(html[i]) || html[i] == '/')) ++i;
    if (i >= html.size()) break;
    if (html[i] == '>') {
      ++i;
      break;
    }
    Attribute attribute;
    const size_t attribute_begin = i;
    while (i < html.size() && IsNameChar(html[i])) ++i;
    // A character that cannot start a name would leave i unmoved and loop forever, so it is
    // stepped over.
    if (i == attribute_begin) ++i;  // a stray quote or "=": skipped
    attribute.name = html.substr(attribute_begin, i - attribute_begin);
    while (i < html.size() && IsSpace(html[i])) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && IsSpace(html[i])) ++i;
      attribute.value_begin = i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        // An unclosed quote runs the value to the end of the page.
        const size_t close = html.find(html[i], i + 1);
        const size_t value_end = close == std::string_view::npos ? html.size() : close;
        // value_begin stays on the opening quote and value_end lands after the closing one, so a
        // replacement also covers the quotes and must write its own.
        attribute.value = HtmlUnescape(html.substr(i + 1, value_end - i - 1));
        i = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        const size_t value_begin = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '>') ++i;
        attribute.value = HtmlUnescape(html.substr(value_begin, i - value_begin));
      }
      attribute.value_end = i;
    }
    tag.attributes.push_back(std::move(attribute));
  }
  tag.end = i;
  return tag;
}

const Attribute* FindAttribute(const Tag& tag, std::string_view name) {
  for (const Attribute& attribute : tag.attributes)
    if (EqualsNoCase(attribute.name, name) && attribute.value_end > 0) return &attribute;
  return nullptr;
}

std::string_view Extension(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  // The extension keeps its dot: "a.b.JPG" gives ".JPG", and a name without a dot gives an empty
  // view.
  return dot == std::string_view::npos ? std::string_view() : file_name.substr(dot);
}

// What a TALUM element becomes.
std::string TalumElementHtml(const Tag& tag, std::string_view current_database, DisplayFileSource& files) {
  const Attribute* type = FindAttribute(tag, "Type");
  const Attribute* value = FindAttribute(tag, "Value");
  // Only Type "1" with a Value is handled; the empty result removes the element from the page.
  if (!type || type->value != "1" || !value) return {};
  std::string_view text = value->value;
  // Value is "database,mfn,occurrence": "CAT,15,2" gives CAT, MFN 15, occurrence 2, while ",15"
  // gives the current database, MFN 15 and occurrence 1.
  const size_t first = text.find(',');
  const std::string_view named = text.substr(0, first);
  const std::string_view after = first == std::string_view::npos ? std::string_view() : text.substr(first + 1);
  const size_t second = after.find(',');
  const int mfn = StrToIntDef(after.substr(0, second), 0);
  const int occurrence =
      second == std::string_view::npos ? 1 : StrToIntDef(after.substr(second + 1), 1);
  // A missing or non-numeric MFN reads as 0 and removes the element.
  if (mfn <= 0) return {};
  const ResourceFile file = files.InternalResource(named.empty() ? current_database : named, mfn, occurrence);
  if (file.path.empty()) return {};
  // Pictures are shown inline; any other file becomes a TALUMFILE: link, which ReadBrowserLink
  // turns into a local-file action.
  if (IsDisplayPicture(file.path)) return "<img src=\"" + HtmlEscape(FileUrl(file.path)) + "\">";
  return "<a href=\"TALUMFILE:" + HtmlEscape(file.path) + "\">" +
         HtmlEscape(file.caption.empty() ? "Link..." : file.caption) + "</a>";
}

}  // namespace

bool IsDisplayPicture(std::string_view file_name) {
  const std::string_view extension = Extension(file_name);
  for (std::string_view picture : {".BMP", ".JPG", ".JPEG", ".GIF", ".GIFF"})
    if (EqualsNoCase(extension, picture)) return true;
  return false;
}

std::optional<std::string> ResolveImageSource(std::string_view source, std::string_view current_database,
                                              DisplayFileSource& files) {
  // The whole source is upper-cased, so barcode texts and file references reach the file source in
  // upper case.
  std::string upper = Utf8UpperCase(source);
  if (!upper.starts_with(kTalumScheme)) return std::nullopt;
  for (size_t at = upper.find("%20"); at != std::string::npos; at = upper.find("%20", at + 1))
    upper.replace(at, 3, " ");
  const std::string_view rest = std::string_view(upper).substr(kTalumScheme.size());
  // More than four characters are needed, so "!!!!" is not a barcode; "TALUM:!!12345!!" gives the
  // text "12345".
  if (rest.size() > 4 && rest.starts_with(kBarcodeMark) && rest.ends_with(kBarcodeMark))
    return files.BarcodeFile(rest.substr(2, rest.size() - 4));
  const std::optional<ServerFileReference> reference = ReadServerFileReference(rest, current_database);
  // A source that does not parse returns nullopt, and the image is left as written.
  if (!reference) return std::nullopt;
  if (reference->path_code == kInternalResource)
    return files.InternalResource(reference->database, reference->mfn, reference->occurrence).path;
  return files.ServerFile(*reference);
}

std::string ResolveDisplayHtml(std::string_view html, std::string_view current_database, DisplayFileSource& files) {
  std::string out;
  // An eighth more room is reserved because file URLs can be longer than the sources they replace.
  out.reserve(html.size() + html.size() / 8);
  size_t copied = 0;  // everything before this is in `out`
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    // An unclosed comment runs to the end of the page and ends the scan.
    if (html.substr(i).starts_with("<!--")) {
      const size_t close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    // End tags, "<!DOCTYPE" and a "<" in plain text are stepped over one character at a time.
    if (i + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i + 1]))) {
      ++i;
      continue;
    }
    const Tag tag = ReadTag(html, i);
    if (EqualsNoCase(tag.name, "script") || EqualsNoCase(tag.name, "style")) {
      // Their text is no markup: an "<img" in a script stays as written.
      const size_t close = FindNoCase(html, "</" + std::string(tag.name), tag.end);
      i = close == std::string_view::npos ? html.size() : close + 2;
      continue;
    }
    if (EqualsNoCase(tag.name, "img")) {
      const Attribute* source = FindAttribute(tag, "src");
      std::optional<std::string> file;
      if (source) file = ResolveImageSource(source->value, current_database, files);
      // Even an empty file name replaces the source, giving src=""; nullopt leaves the source
      // untouched.
      if (file) {
        out.append(html.substr(copied, source->value_begin - copied));
        out += '"';
        out += HtmlEscape(file->empty() ? std::string() : FileUrl(*file));
        out += '"';
        // Skips the old value, quotes included, so the next copy starts after it.
        copied = source->value_end;
      }
    } else if (EqualsNoCase(tag.name, "TALUM")) {
      // Copies the page up to the element's "<"; the element itself is never copied.
      out.append(html.substr(copied, i - copied));
      out += TalumElementHtml(tag, current_database, files);
      // The element's content goes with it when it is closed before the next one.
      size_t end = tag.end;
      const size_t close = FindNoCase(html, "</TALUM", tag.end);
      const size_t next = FindNoCase(html, "<TALUM", tag.end);
      if (close != std::string_view::npos && (next == std::string_view::npos || close < next)) {
        const size_t gt = html.find('>', close);
        end = gt == std::string_view::npos ? html.size() : gt + 1;
      }
      copied = end;
      i = end;
      continue;
    }
    // Scanning goes on after the tag, so attribute values are never taken for markup.
    i = tag.end;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace talum
