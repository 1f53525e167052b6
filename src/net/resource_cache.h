#pragma once
// The cache of server files: every file crosses the network at most once per run.
// Keys are "path.database.file" in upper case; text and binary files are held
// apart, so a lookup for one kind never returns the other.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace talum {

class ResourceCache {
 public:
  // The key of a file address ("10.IBIS.x.mnu", or "10.IBIS.@x.gif" for a binary
  // file): without the "@", upper case.
  static std::string Key(std::string_view address);

  // A text block is the file's lines, each ended by CR LF.
  const std::string* FindText(const std::string& key) const;
  void StoreText(const std::string& key, std::string text);
  const std::string* FindBinary(const std::string& key) const;
  const std::string& StoreBinary(const std::string& key, std::string_view bytes);
  // Forgets every file and counts the clearing.
  void Clear();
  // How many times the cache was cleared: a text seen before a change of this
  // number may have changed on the server.
  uint64_t Generation() const { return generation_; }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::string, std::less<>> binaries_;
  uint64_t generation_ = 0;
};

}  // namespace talum
