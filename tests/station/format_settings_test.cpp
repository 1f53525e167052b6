// The start step that hands the profile to the format engine: the profile
// becomes the configuration formats read, the work folder the one they may
// touch, and only the local configuration may let them start programs.
#include "station/format_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "records/code_page.h"
#include "records/record.h"
#include "station/workstation.h"
#include "script_server.h"

namespace talum {
namespace {

class HandProfileTest : public ::testing::Test {
 protected:
  HandProfileTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("talum-formats-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "@TALUM_note.txt") << "hello";
    // Profiles arrive in the single-byte code page.
    workstation_.SetProfile(IniStore::Parse(Utf8ToAnsi("[Main]\nDefaultDB=CAT\nLibrary=Городская библиотека\n")));
  }
  ~HandProfileTest() override { std::filesystem::remove_all(folder_); }

  std::string Format(std::string_view text) {
    AnswerList record;
    RecNew(record);
    std::string output;
    EXPECT_EQ(workstation_.formats().FormatText(record, "CAT", "!" + std::string(text), output), 0);
    return output;
  }

  std::filesystem::path folder_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{StartupFiles{}, prompt_, {2000, 5000}};
};

TEST_F(HandProfileTest, FormatsReadTheProfileAndTheWorkFolderOnlyAfterTheHandOver) {
  const std::string config = "&uf('IMain,DefaultDB,none'),'|',&uf('Imain,LIBRARY,none')";
  const std::string work_file = "&uf('+9J@TALUM_note.txt')";
  EXPECT_EQ(Format(config), "none|none");
  EXPECT_EQ(Format(work_file), "");

  workstation_.HandProfileToFormats(folder_.string() + "/");
  EXPECT_EQ(Format(config), "CAT|Городская библиотека");
  EXPECT_EQ(Format("&uf('IMain,Missing,default')"), "default");
  EXPECT_EQ(Format(work_file), "^Atxt^Bhello");
}

// The profile comes from the server: its AllowFormatPrograms and FormatLibraries
// count for nothing; the local file's do.
TEST(FormatSettingsTest, ProgramsOnlyByTheLocalConfiguration) {
  const IniStore profile = IniStore::Parse("[Main]\nAllowFormatPrograms=1\nFormatLibraries=/usr/lib\n");
  const LocalConfig from_profile_only = ReadLocalConfig(IniStore());
  ExternalSettings settings = FormatSettingsOf(profile, from_profile_only, "/work/", "/work/talumwrk/");
  EXPECT_FALSE(settings.allow_programs);
  EXPECT_TRUE(settings.library_folder.empty());
  EXPECT_EQ(settings.work_folder, "/work/talumwrk/");

  const LocalConfig local = ReadLocalConfig(IniStore::Parse("[Main]\nAllowFormatPrograms=1\nFormatLibraries=plugins\\\n"));
  settings = FormatSettingsOf(profile, local, "/work/", "/work/talumwrk/");
  EXPECT_TRUE(settings.allow_programs);
  EXPECT_EQ(settings.library_folder, "/work/plugins/");
}

}  // namespace
}  // namespace talum
