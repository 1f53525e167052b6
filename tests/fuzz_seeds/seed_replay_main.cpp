// fuzz_seed_replay NAME PATH...: feeds every file named, and every file in every
// folder named (in name order), to the entry point of the fuzz target NAME, as
// libFuzzer would replay them. A target reports a broken promise by aborting and
// the sanitizers report a memory fault, so getting through all inputs is the
// pass; the input's path is printed before it runs so that a failure names its
// reproducer. No input at all is a failure too: an empty seed folder tests nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz_entry_points.h"

namespace {

namespace fs = std::filesystem;

const FuzzEntryPoint* FindEntryPoint(std::string_view name) {
  for (const FuzzEntryPoint& entry : FuzzEntryPoints())
    if (entry.name == name) return &entry;
  return nullptr;
}

// The files a path names: itself, or the regular files in it in name order.
// Returns false when the path does not exist.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    inputs.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, error)) return false;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  inputs.insert(inputs.end(), files.begin(), files.end());
  return !error;
}

// Runs one input from a heap buffer of exactly its size, so that a read past the
// end is a sanitizer report as under libFuzzer.
bool Replay(const FuzzEntryPoint& entry, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto data = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.get());
  std::fprintf(stderr, "Running: %s (%zu bytes)\n", path.c_str(), bytes.size());
  entry.run(data.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::printf("usage: fuzz_seed_replay NAME FILE-OR-FOLDER...\n"
                "Feeds the files, and the files in the folders, to the fuzz target NAME:\n");
    for (const FuzzEntryPoint& target : FuzzEntryPoints())
      std::printf("  %.*s\n", static_cast<int>(target.name.size()), target.name.data());
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_seed_replay NAME FILE-OR-FOLDER... (--help lists the targets)\n");
    return 2;
  }
  const FuzzEntryPoint* entry = FindEntryPoint(argv[1]);
  if (!entry) {
    std::fprintf(stderr, "fuzz_seed_replay: no fuzz target named %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "fuzz_seed_replay: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "fuzz_seed_replay: no inputs for %s\n", argv[1]);
    return 2;
  }
  for (const fs::path& path : inputs) {
    if (!Replay(*entry, path)) {
      std::fprintf(stderr, "fuzz_seed_replay: cannot read %s\n", path.c_str());
      return 2;
    }
  }
  std::fprintf(stderr, "fuzz_seed_replay: %zu inputs through %s\n", inputs.size(), argv[1]);
  return 0;
}
