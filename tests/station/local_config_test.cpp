/*
 * Tests the station's local settings. ReadLocalConfig turns an IniStore, either empty or parsed
 * from INI text, into a LocalConfig and fills any absent key with a default. LocalConfigPath picks
 * the INI path from a working directory and the program arguments. ReadFontSettings derives the
 * face, base size and grid sizes from a config. The font test starts from the defaults of an empty
 * store and overrides one field, so it also depends on those defaults.
 */
#include "station/local_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "station/font_settings.h"

namespace talum {
namespace {

TEST(LocalConfigTest, MissingFileGivesEveryDefault) {
  // A default-constructed IniStore stands for a missing file, so every field here must come from
  // the reader's defaults.
  const LocalConfig config = ReadLocalConfig(IniStore());
  EXPECT_EQ(config.message_file, "TALUMMSG.TXT");
  EXPECT_EQ(config.font_name, "Arial");
  EXPECT_EQ(config.font_char_set, 204);
  EXPECT_EQ(config.font_size_code, 0);
  EXPECT_FALSE(config.scalable);
  EXPECT_EQ(config.server_ip, "");
  // The port is kept as text, so even its default is compared as a string.
  EXPECT_EQ(config.server_port, "6666");
  EXPECT_EQ(config.user_name, "");
  EXPECT_EQ(config.user_password, "");
  EXPECT_FALSE(config.web_server);
  EXPECT_EQ(config.web_cgi, "/cgi-bin/wwwtalum.exe");
  EXPECT_FALSE(config.desktop_history);
}

TEST(LocalConfigTest, ReadsTheFileWhateverTheCaseOfItsSections) {
  // The same section is written "Main" and "MAIN"; the user name is Cyrillic.
  const LocalConfig config = ReadLocalConfig(IniStore::Parse(
      "[MAIN]\r\nTalumMsg=MSG.TXT\r\nFontName=DejaVu Sans\r\nFONTSIZE=3\r\nScalable=1\r\n"
      "ServerIP=127.0.0.1\r\nServerPort=7777\r\nUserName=\xD7\xE8\xF2\r\nUserPassword=p\r\n"
      "[main]\r\nWebServer=1\r\nWebCgi=/cgi-bin/x\r\n[Desktop]\r\nHistory=1\r\n"));
  // Every key is read from the upper-case "[MAIN]" section, and the lines end in CR LF.
  EXPECT_EQ(config.message_file, "MSG.TXT");
  EXPECT_EQ(config.font_name, "DejaVu Sans");
  // The key is spelled "FONTSIZE", so key lookup ignores case as well as section lookup.
  EXPECT_EQ(config.font_size_code, 3);
  EXPECT_TRUE(config.scalable);
  EXPECT_EQ(config.server_ip, "127.0.0.1");
  EXPECT_EQ(config.server_port, "7777");
  // The INI text holds the name as single-byte code-page bytes, while the expectation is UTF-8, so
  // reading converts it.
  EXPECT_EQ(config.user_name, "Чит");
  EXPECT_EQ(config.user_password, "p");
  // WebServer and WebCgi sit under "[main]" and still land in the same config as the "[MAIN]"
  // keys.
  EXPECT_TRUE(config.web_server);
  EXPECT_EQ(config.web_cgi, "/cgi-bin/x");
  EXPECT_TRUE(config.desktop_history);
}

TEST(LocalConfigTest, ConfigPathIsTheFirstArgumentUnderTheWorkingDirectory) {
  const std::string wd = "/home/reader/talum/";
  // With no arguments, the default file name is joined to the working directory.
  EXPECT_EQ(LocalConfigPath(wd, {}), "/home/reader/talum/ctalumr.ini");
  // Only the first argument counts; any later ones are ignored.
  EXPECT_EQ(LocalConfigPath(wd, {"hall2.ini", "ignored.ini"}), "/home/reader/talum/hall2.ini");
  // Backslashes in a relative argument become slashes.
  EXPECT_EQ(LocalConfigPath(wd, {"conf\\hall2.ini"}), "/home/reader/talum/conf/hall2.ini");
  // An absolute argument is returned as it stands, without the working directory.
  EXPECT_EQ(LocalConfigPath(wd, {"/etc/talum/hall2.ini"}), "/etc/talum/hall2.ini");
}

TEST(LocalConfigTest, WorkingDirectoryEndsWithASlash) {
  // Runs against the real process and checks only that the path ends in the slash the path tests
  // above pass in.
  const std::string wd = WorkingDirectory();
  ASSERT_FALSE(wd.empty());
  EXPECT_EQ(wd.back(), '/');
}

TEST(FontSettingsTest, SizeCodeGivesTheBaseSizeAndItsGridUnits) {
  const struct {
    int code;
    int points;
  } sizes[] = {{0, 8}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 8}, {7, 8}, {-1, 8}};
  for (const auto& s : sizes) EXPECT_EQ(BaseFontSize(s.code), s.points) << s.code;

  LocalConfig config = ReadLocalConfig(IniStore());
  // Code 3 gives a base size of 11, and here Columns(5) gives 55, which is 5 × 11.
  config.font_size_code = 3;
  const FontSettings fonts = ReadFontSettings(config);
  EXPECT_EQ(fonts.face, "Arial");
  EXPECT_EQ(fonts.char_set, 204);
  EXPECT_EQ(fonts.base_size, 11);
  // With a base size of 11, the grid row is 22, twice the base, and the terminal grid row is 24.
  EXPECT_EQ(fonts.GridRowHeight(), 22);
  EXPECT_EQ(fonts.TermGridRowHeight(), 24);
  EXPECT_EQ(fonts.Columns(5), 55);  // the hit-count column
}

}  // namespace
}  // namespace talum
