// Keys +2 and +8: off unless the configuration allows programs; +8 loads only
// libraries of the configured folder.

#include <chrono>
#include <thread>

#include "zududa_fixture.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

// Waits for a file that a detached program makes; false when it never comes.
bool AppearsSoon(const fs::path& path) {
  for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

TEST_F(ZududaTest, ProgramsStartOnlyWhenAllowed) {
  const fs::path refused = folder / "refused";
  const fs::path started = folder / "started";
  EXPECT_EQ(Run("&uf('+2touch " + refused.string() + "'),'|'"), "|");
  ExternalSettings settings;
  settings.allow_programs = true;
  Configure(settings);
  EXPECT_EQ(Run("&uf('+2touch " + started.string() + "'),'|'"), "|");
  EXPECT_TRUE(AppearsSoon(started));
  EXPECT_FALSE(fs::exists(refused));
}

class LibraryTest : public ZududaTest {
 protected:
  void Allow(bool programs, fs::path libraries = TALUM_FORMAT_PLUGINS) {
    ExternalSettings settings;
    settings.allow_programs = programs;
    settings.library_folder = std::move(libraries);
    Configure(settings);
  }
};

TEST_F(LibraryTest, CallsEntryPoints) {
  Allow(true);
  Check({
      {"&uf('+8format_test_plugin.so,Echo,a, b')", "echo:a, b"},
      {"&uf('+8*format_test_plugin.so,Echo,x')", "echo:x"},  // "*": another calling convention elsewhere
      {"&uf('+8format_test_plugin.so,Missing,x')", ""},
      {"&uf('+8format_test_plugin.so,Greedy,x'),'|'", "|"},   // never content: given up
      {"&uf('+8nothing.so,Echo,x')", ""},
      {"&uf('+8format_test_plugin.so,Echo')", ""},
  });
  EXPECT_EQ(Run("&uf('+8format_test_plugin.so,Large,')"), std::string(40000, 'L'));
}

TEST_F(LibraryTest, RefusedWithoutPermissionOrOutsideTheFolder) {
  Allow(false);
  EXPECT_EQ(Run("&uf('+8format_test_plugin.so,Echo,x')"), "");
  Allow(true, fs::path());
  EXPECT_EQ(Run("&uf('+8format_test_plugin.so,Echo,x')"), "");
  Allow(true, folder);
  const std::string plugin = std::string(TALUM_FORMAT_PLUGINS) + "/format_test_plugin.so";
  fs::create_symlink(plugin, folder / "link.so");
  Check({
      {("&uf('+8" + plugin + ",Echo,x')").c_str(), ""},           // a path
      {"&uf('+8../format_test_plugin.so,Echo,x')", ""},
      {"&uf('+8link.so,Echo,x')", ""},                             // a link
  });
}

}  // namespace
}  // namespace talum
