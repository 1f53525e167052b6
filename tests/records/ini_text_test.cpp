// The INI reader shared by the workstation and the server: what is a value,
// what is passed over, and that every value comes in text order (a store
// keeps the first of a repeated key).
#include "records/ini_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

std::vector<std::string> Entries(std::string_view text) {
  std::vector<std::string> entries;
  ReadIniText(text, [&](std::string_view section, std::string_view key, std::string_view value) {
    entries.push_back(std::string(section) + "|" + std::string(key) + "|" + std::string(value));
  });
  return entries;
}

TEST(IniTextTest, SectionsKeysAndValuesTrimmedInTextOrder) {
  EXPECT_EQ(Entries("before=1\r\n[ Main ]\r\n Key = a b \r\n;x=1\r\n#y=2\r\nno equals\r\n=empty key\r\n"
                    "Key=second\r\nEmpty=\r\n[Other]\nA=1=2\n[]\nB=3"),
            (std::vector<std::string>{"Main|Key|a b", "Main|Key|second", "Main|Empty|", "Other|A|1=2", "|B|3"}));
  EXPECT_TRUE(Entries("").empty());
  EXPECT_TRUE(Entries("[unclosed\nA=1").empty()) << "no section is open";
}

}  // namespace
}  // namespace talum
