// The files of the full display in the work folder, against a scripted server:
// copies fetched once, empty copies for failed fetches, internal resources, and
// page pictures with the found words asked for.
#include "display/display_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "records/code_page.h"
#include "records/escapes.h"
#include "station/workstation.h"
#include "script_server.h"

namespace talum {
namespace {

// The smallest GIF: one pixel, a palette of white and black.
const std::string kOnePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                               ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                               35);

// Reads the whole file as bytes, so binary copies such as the GIF compare unchanged.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An answer with the result code "0" plus a binary part, which is how file contents come from the
// scripted server.
testing::ScriptServer::Reply Binary(std::string bytes) {
  testing::AnswerSpec spec;
  spec.results = {"0"};
  spec.has_binary = true;
  spec.binary = std::move(bytes);
  return testing::Answer(spec);
}

class DisplayFilesTest : public ::testing::Test {
 protected:
  // The folder name carries the process id. Removing it first means the test starts with an empty
  // folder; AResourceWithoutContentHasNoFile relies on that.
  DisplayFilesTest() {
    workstation_.engine().SetServer("127.0.0.1", server_.Port(), "R");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~DisplayFilesTest() override { std::filesystem::remove_all(folder_); }

  DisplayFileSettings Settings() const {
    DisplayFileSettings settings;
    // Expected paths are built by appending a file name to this value, so it must end with a
    // slash.
    settings.work_folder = folder_.string() + "/";
    return settings;
  }
  std::vector<std::string> Parameters(size_t request) const {
    return testing::RequestParameters(server_.Requests().at(request));
  }

  // Members are initialised in declaration order, so folder_ already holds its value when files_
  // calls Settings(). The constructor body, which sets the server and creates the folder, runs
  // only after files_ is built.
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("talum_display_files_" + std::to_string(::getpid()));
  testing::ScriptServer server_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{StartupFiles(), prompt_, {2000, 5000}};
  DisplayFiles files_{workstation_.engine(), workstation_.resources(), Settings()};
};

TEST_F(DisplayFilesTest, AServerFileIsFetchedOnceAndReusedWhileItsCopyExists) {
  server_.Add(Binary("<svg/>"));
  const std::string copy = files_.ServerFile({10, "CAT", "emblem.svg"});
  EXPECT_EQ(copy, Settings().work_folder + "@TALUM_10_CAT_emblem.svg");
  EXPECT_EQ(ReadAll(copy), "<svg/>");
  EXPECT_EQ(Parameters(0), std::vector<std::string>{"10.CAT.@emblem.svg"});
  // Another run of the program finds the copy too.
  DisplayFiles later(workstation_.engine(), workstation_.resources(), Settings());
  EXPECT_EQ(later.ServerFile({10, "CAT", "emblem.svg"}), copy);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(DisplayFilesTest, AFileThatCannotBeFetchedGivesAnEmptyCopy) {
  server_.Add(testing::AnswerLines({"-140"}));
  const std::string copy = files_.ServerFile({3, "CAT", "missing.htm"});
  // A failed fetch still leaves a zero-length file, so the caller always gets an existing path.
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(std::filesystem::file_size(copy), 0u);
}

TEST_F(DisplayFilesTest, AnInternalResourceIsWrittenOnceUnderItsCaption) {
  // The field carries the extension in ^A, the caption in ^T and the URL-encoded content in ^B.
  server_.Add(testing::AnswerLines({"0", "25#^Ajpg^TОбложка^B" + UrlEncode("\xFF\xD8 picture")}));
  const ResourceFile first = files_.InternalResource("CAT", 25, 2);
  EXPECT_EQ(first.caption, "Обложка");
  // The name holds the MFN, the occurrence and the caption in hex after its conversion with
  // Utf8ToAnsi.
  EXPECT_EQ(first.path, Settings().work_folder + "@TALUM_12_CAT_25_2_" + HexEncode(Utf8ToAnsi("Обложка")) + ".jpg");
  EXPECT_EQ(ReadAll(first.path), "\xFF\xD8 picture");
  EXPECT_EQ(Parameters(0), (std::vector<std::string>{"CAT", "&uf('AV953#2')", "1", "25"}));

  // The second call sends no request, yet it still returns the caption.
  const ResourceFile again = files_.InternalResource("CAT", 25, 2);
  EXPECT_EQ(again.path, first.path);
  EXPECT_EQ(again.caption, "Обложка");
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(DisplayFilesTest, AResourceWithoutContentHasNoFile) {
  // Without ^B there is no content: the path is empty and no file is written.
  server_.Add(testing::AnswerLines({"0", "25#^Ajpg^TПусто"}));
  EXPECT_TRUE(files_.InternalResource("CAT", 25, 1).path.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(DisplayFilesTest, PagePicturesAskWhereTheFoundWordsStand) {
  DisplayFileSettings settings = Settings();
  settings.word_prefix = "KT=";
  files_.SetSettings(settings);
  // Each highlight word is sent as word_prefix plus the word plus "$", after the database and the
  // MFN.
  files_.SetHighlightWords({"ЛЕС", "ПОЛЕ"});
  server_.Add(Binary(kOnePixelGif));
  server_.Add(testing::AnswerLines({"0", "1#0#-1", "2#-65536#-65537"}));
  const std::string shown = files_.ServerFile({11, "CAT", "p1.gif", 25});

  EXPECT_EQ(Parameters(1), (std::vector<std::string>{"CAT", "25", "KT=ЛЕС$", "KT=ПОЛЕ$"}));
  const std::string name = std::filesystem::path(shown).filename().string();
  EXPECT_TRUE(name.starts_with("@TALUM_11_CAT_") && name.ends_with(".gif")) << name;
  // With the word positions answered, a separate picture is written instead of the plain copy.
  EXPECT_NE(name, "@TALUM_11_CAT_p1.gif");
  EXPECT_TRUE(ReadAll(shown).starts_with("GIF8"));

  // An answer without a line per word shows the plain copy.
  server_.Add(testing::AnswerLines({"0"}));
  EXPECT_EQ(files_.ServerFile({11, "CAT", "p1.gif", 25}), Settings().work_folder + "@TALUM_11_CAT_p1.gif");
  // Without an MFN nothing is asked.
  EXPECT_EQ(files_.ServerFile({11, "CAT", "p1.gif", 0}), Settings().work_folder + "@TALUM_11_CAT_p1.gif");
  // Three requests in all: the GIF fetch and the two position queries. The plain copy on disk is
  // reused and not fetched again.
  EXPECT_EQ(server_.Requests().size(), 3u);
}

}  // namespace
}  // namespace talum
