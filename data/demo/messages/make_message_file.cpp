// Builds the message file TALUMMSG.TXT (Windows-1251, CR LF, message N on line
// N+1) from its UTF-8 source of numbered lines "N<TAB>text". Refuses a source
// whose numbers do not rise, a line without its TAB, and a text the code page
// cannot hold, so a broken catalogue stops the build instead of reaching readers.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "station/read_file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_message_file: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace talum;
  if (argc != 3) return Fail("usage: make_message_file SOURCE.utf8.txt TALUMMSG.TXT");
  const auto source = ReadFileBytes(argv[1]);
  if (!source) return Fail(std::string("cannot read ") + argv[1]);
  if (!SetAnsiCodePage("CP1251")) return Fail("iconv lacks CP1251");

  std::vector<std::string> messages;  // Windows-1251
  int line_number = 0;
  for (const TaggedLine& line : SplitLines(*source)) {
    ++line_number;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(line_number) + ": ";
    if (line.text.empty() || line.text.front() == '#') continue;
    const size_t tab = line.text.find('\t');
    if (tab == std::string::npos) return Fail(where + "no TAB after the message number");
    const auto number = ParseInt(std::string_view(line.text).substr(0, tab));
    if (!number || *number < 0) return Fail(where + "not a message number");
    if (static_cast<size_t>(*number) < messages.size()) return Fail(where + "numbers must rise");
    const std::string text = line.text.substr(tab + 1);
    const std::string ansi = Utf8ToAnsi(text);
    if (AnsiToUtf8(ansi) != text) return Fail(where + "text not representable in Windows-1251");
    messages.resize(*number);
    messages.push_back(ansi);
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const std::string& message : messages) out << message << "\r\n";
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
