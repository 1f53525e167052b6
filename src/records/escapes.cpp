#include "records/escapes.h"

#include <algorithm>

namespace talum {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// Value of an upper-case hexadecimal digit, or -1.
int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Value of a hexadecimal digit of either case, or -1.
int HexValue(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return UpperHexValue(c);
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Replaces every occurrence of `from` (which must not be able to re-form around its
// replacement) by `to`, in one pass.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  text.swap(out);
}

// Runs of backslashes: true when every run has an even length (all stand in pairs).
bool BackslashesPaired(std::string_view text) {
  size_t run = 0;
  for (char c : text) {
    if (c == '\\') {
      ++run;
    } else {
      if (run % 2 != 0) return false;
      run = 0;
    }
  }
  return run % 2 == 0;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (IsAsciiAlnum(c)) {
      out += c;
    } else {
      out += '%';
      AppendHex(out, static_cast<unsigned char>(c));
    }
  }
  return out;
}

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = UpperHexValue(text[i + 1]), low = UpperHexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
      } else {
        out.append(text.substr(i, 3));
      }
      i += 2;
    } else if (c == '%') {
      out.append(text.substr(i));  // "%" at the end, or "%" and one last character
      break;
    } else if (c == '&') {
      out += "\r\n";
    } else if (c == '+') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlUnescape(std::string_view text) {
  // "&amp;" -> "&" repeated until none is left: the "&" it leaves may open a new
  // "&amp;" with the text after it, so it is kept as unread output and the check is
  // made at the end of the output after every byte. One pass, whatever the nesting.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == ';' && out.size() >= 5 && out.compare(out.size() - 5, 5, "&amp;") == 0) {
      out.resize(out.size() - 4);
    }
  }
  // None of these replacements can form its own sequence again, nor "&amp;".
  ReplaceAll(out, "&quot;", "\"");
  ReplaceAll(out, "&lt;", "<");
  ReplaceAll(out, "&gt;", ">");
  return out;
}

std::string HexEncode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendHex(out, static_cast<unsigned char>(c));
  return out;
}

std::string HexDecode(std::string_view hex) {
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    out += (high >= 0 && low >= 0) ? static_cast<char>(high * 16 + low) : '?';
  }
  return out;
}

std::string EscapeBackslashes(std::string_view text, int mode) {
  const bool has_backslash = text.find('\\') != std::string_view::npos;
  if (!has_backslash || (mode != 0 && mode != 1)) return std::string(text);
  const bool paired = BackslashesPaired(text);
  std::string out;
  if (mode == 0 && !paired) {
    out.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\\')));
    for (char c : text) {
      out += c;
      if (c == '\\') out += '\\';
    }
  } else if (mode == 1 && paired) {
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      out += text[i];
      if (text[i] == '\\') ++i;  // the second of the pair
    }
  } else {
    out.assign(text);
  }
  return out;
}

}  // namespace talum
