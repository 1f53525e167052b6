/*
 * Checks ReadStartSettings, which turns a profile, the program folder and the home folder into
 * start settings: the defaults of an empty profile, then profile values read from both [MAIN] and
 * [Main] sections.
 */
#include "app/start_settings.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(StartSettingsTest, DefaultsOfAnEmptyProfile) {
  // An empty store, a program folder of "/w/" and a home folder of "/home/u".
  const StartSettings settings = ReadStartSettings(IniStore(), "/w/", "/home/u");
  EXPECT_TRUE(settings.start_block_socket);
  EXPECT_FALSE(settings.block_socket);
  EXPECT_EQ(settings.work_folder, "/home/u/talumwrk/") << "c:\\talumwrk\\ on Linux";
  EXPECT_EQ(settings.help_file, "/w/talumr.hlp");
  EXPECT_EQ(settings.waiting_delay, 3);
  EXPECT_EQ(settings.keep_alive_minutes, 15);
  EXPECT_TRUE(settings.closeable);
  EXPECT_FALSE(settings.relations_tab);
  EXPECT_FALSE(settings.universal_reader);
}

TEST(StartSettingsTest, ValuesOfTheProfile) {
  const IniStore profile = IniStore::Parse(
      "[MAIN]\nStartBlockSocket=0\nBlockSocket=1\nSHOW_WAITING_IN_SECOND=1\nCLIENT_TIME_LIVE=2\n"
      "UniversalReader=1\nPRTOY=0\n[Main]\nWorkdir=.\\tmp\\\nCloseable=0\nPRRELATION=1\nDefaultDB=ATHR\n");
  const StartSettings settings = ReadStartSettings(profile, "/w/", "/home/u");
  EXPECT_FALSE(settings.start_block_socket);
  EXPECT_TRUE(settings.block_socket);
  // The relative ".\tmp\" is resolved against the program folder with backslashes turned into
  // slashes, giving "/w/tmp/".
  EXPECT_EQ(settings.work_folder, "/w/tmp/");
  // SHOW_WAITING_IN_SECOND sets the waiting delay and CLIENT_TIME_LIVE the keep-alive minutes.
  EXPECT_EQ(settings.waiting_delay, 1);
  EXPECT_EQ(settings.keep_alive_minutes, 2);
  EXPECT_TRUE(settings.universal_reader);
  EXPECT_FALSE(settings.status_toy);
  EXPECT_FALSE(settings.closeable);
  EXPECT_TRUE(settings.relations_tab);
  EXPECT_EQ(settings.default_database, "ATHR");
}

}  // namespace
}  // namespace talum
