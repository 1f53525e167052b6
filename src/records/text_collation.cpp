/*
 * Builds sort keys for UTF-8 texts from one shared ICU collator. The collator is made once, on
 * first use, by a function-local static and kept for the life of the program.
 */
#include "records/text_collation.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <memory>

namespace talum {
namespace {

const icu::Collator* Collator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    // A failed creation leaves the pointer null, and CollationKey then returns the bytes
    // themselves.
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    made->setStrength(icu::Collator::SECONDARY);
    return made;
  }();
  return collator.get();
}

}  // namespace

std::string CollationKey(std::string_view utf8) {
  const icu::Collator* collator = Collator();
  if (collator == nullptr) return std::string(utf8);  // no collation data: byte order
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // The first guess is 4 bytes per UTF-16 unit plus 16. When getSortKey reports a longer key, it
  // is called again with exactly that much room.
  std::string key(text.length() * 4 + 16, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(key.data());
  int32_t length = collator->getSortKey(text, bytes, static_cast<int32_t>(key.size()));
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(length);
    bytes = reinterpret_cast<uint8_t*>(key.data());
    length = collator->getSortKey(text, bytes, length);
  }
  key.resize(length > 0 ? length - 1 : 0);  // without the closing zero byte
  return key;
}

}  // namespace talum
