#pragma once
// Conversions between the three encodings the workstation meets: UTF-8 (terms,
// records, everything on the wire), UTF-16 (window controls) and the single-byte
// code page (Windows-1251 unless the local configuration names another) used by
// the message file, INI files, format files, deflexion and keyboard conversion.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talum {

// Chooses the single-byte code page by its iconv name ("CP1251", "CP1252", "CP866",
// ...). Call at start-up, before any conversion runs on another thread. Returns
// false (and keeps the current one) when iconv does not know the name.
bool SetAnsiCodePage(std::string_view iconv_name);
std::string AnsiCodePageName();

// The Unicode character of every byte of a single-byte code page named as for
// SetAnsiCodePage, 0 for the bytes the page leaves undefined (and for byte 0).
// Empty when iconv does not know the name. Does not change the current page.
std::optional<std::array<char32_t, 256>> CodePageCharacters(std::string_view iconv_name);

struct CodePageTable;

// A single-byte code page of its own, beside the process-wide one: for texts that
// must be written in another page than the configured one (export files in the DOS
// page) without switching the page under everything else.
class SingleByteCodePage {
 public:
  // Empty when iconv does not know the name.
  static std::optional<SingleByteCodePage> Open(std::string_view iconv_name);
  std::string_view Name() const;
  // Characters the page lacks become '?'.
  std::string FromUtf8(std::string_view utf8) const;

 private:
  explicit SingleByteCodePage(std::shared_ptr<const CodePageTable> table) : table_(std::move(table)) {}
  std::shared_ptr<const CodePageTable> table_;
};

std::u16string AnsiToWide(std::string_view ansi);
// Characters the code page lacks become '?'.
std::string WideToAnsi(std::u16string_view wide);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// Malformed UTF-8 becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

// Unicode upper-casing (ICU, root locale).
std::string Utf8UpperCase(std::string_view utf8);
// Appends the upper-cased text to out (one string for a prefix and a word).
void AppendUtf8UpperCase(std::string_view utf8, std::string& out);
std::string Utf8LowerCase(std::string_view utf8);
// Sort order of term lists: both texts in the single-byte code page, compared as
// unsigned bytes with Latin letters folded to upper case. Returns -1, 0 or 1.
int Utf8CompareText(std::string_view a, std::string_view b);

}  // namespace talum
