#pragma once
// What the tests of the talum program against a real talumd share: running a
// program to its end, and a suite over the demo library, built and imported once
// per suite and served by talumd on a loopback port.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "talumd_process.h"

namespace talum::testing {

using Lines = std::vector<std::string>;

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::filesystem::path& path);
// Runs a program to its end, its standard output and error kept in files of `folder`.
ProgramResult RunProgram(const std::string& program, const Lines& args, const std::filesystem::path& folder);
bool HaveProgram(const std::string& name);
Lines SplitLines(const std::string& text);

class DemoLibrarySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override { ASSERT_NE(server_, nullptr) << "the demo library could not be set up"; }

  // talum COMMAND ARGS... with the demo reader's connection.
  static ProgramResult Talum(Lines args);
  static std::filesystem::path File(const std::string& name) { return *folder_ / name; }
  // The MFNs a search finds (talum search without a format).
  static std::vector<std::string> Hits(const std::string& query);

  static std::filesystem::path* folder_;
  static TalumdProcess* server_;
};

}  // namespace talum::testing
