/*
 * Holds fetched server files in two maps keyed by normalized address, one for texts and one for
 * binaries. Clear empties both and bumps a generation counter that holders of cached text compare
 * against.
 */
#include "net/resource_cache.h"

#include "records/code_page.h"

namespace talum {

std::string ResourceCache::Key(std::string_view address) {
  std::string key = Utf8UpperCase(address);
  const size_t at = key.find(".@");
  if (at != std::string::npos) key.erase(at + 1, 1);
  return key;
}

const std::string* ResourceCache::FindText(const std::string& key) const {
  const auto it = texts_.find(key);
  // std::map does not move its nodes, so the pointer survives later insertions until Clear.
  return it == texts_.end() ? nullptr : &it->second;
}

void ResourceCache::StoreText(const std::string& key, std::string text) {
  texts_[key] = std::move(text);
}

const std::string* ResourceCache::FindBinary(const std::string& key) const {
  const auto it = binaries_.find(key);
  return it == binaries_.end() ? nullptr : &it->second;
}

const std::string& ResourceCache::StoreBinary(const std::string& key, std::string_view bytes) {
  // Replaces any earlier bytes under the key and returns the map's own copy.
  return binaries_[key] = std::string(bytes);
}

void ResourceCache::Clear() {
  texts_.clear();
  binaries_.clear();
  ++generation_;
}

}  // namespace talum
