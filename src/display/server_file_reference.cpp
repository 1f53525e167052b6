/*
 * Reads the comma-separated server file references found in record links, and builds the
 * work-folder names under which such files are copied. ReadServerFileReference takes a path code,
 * a database (an empty one means the current database) and fields that depend on the code.
 * LocalCopyName and the internal-resource functions join cleaned parts under an "@TALUM_" prefix;
 * InternalResourceCaption reverses the hex caption. FileUrl percent-encodes a path into a file
 * URL.
 */
#include "display/server_file_reference.h"

#include "records/escapes.h"
#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {

// Splits at the first comma and moves text past it: "3,IBIS,a.txt" returns "3" and leaves
// "IBIS,a.txt". With no comma, the whole text is returned and text becomes empty.
std::string_view TakeCommaField(std::string_view& text) {
  const size_t comma = text.find(',');
  const std::string_view field = text.substr(0, comma);
  text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  return field;
}

std::optional<ServerFileReference> ReadServerFileReference(std::string_view text,
                                                           std::string_view current_database) {
  // The first field must parse as an integer; otherwise there is no reference at all.
  const std::optional<int32_t> code = ParseInt(TakeCommaField(text));
  if (!code) return std::nullopt;
  ServerFileReference reference;
  reference.path_code = *code;
  // The second field is always consumed as the database, even for codes that do not use it.
  const std::string_view database = TakeCommaField(text);
  switch (*code) {
    case kCommonFiles:
    case kDatabaseList:
      // The rest is taken whole, so a file name may itself contain commas.
      reference.file_name = std::string(text);
      return reference;
    case kDatabaseFolder:
    case kDatabaseDocuments:
    case kDatabaseSettings:
      reference.database = std::string(database.empty() ? current_database : database);
      reference.file_name = std::string(text);
      return reference;
    case kPagePictures:
      reference.database = std::string(database.empty() ? current_database : database);
      reference.file_name = std::string(TakeCommaField(text));
      // The MFN defaults to 0 when it is missing or not a number.
      reference.mfn = StrToIntDef(TakeCommaField(text), 0);
      return reference;
    case kInternalResource:
      reference.database = std::string(database.empty() ? current_database : database);
      reference.mfn = StrToIntDef(TakeCommaField(text), 0);
      // The occurrence defaults to 1 when it is missing or not a number.
      reference.occurrence = StrToIntDef(TakeCommaField(text), 1);
      return reference;
    default:
      return std::nullopt;
  }
}

std::string LocalCopyName(const ServerFileReference& reference) {
  // The database is cleaned too: it comes from the record's text like the file
  // name, and neither may lead out of the work folder.
  return "@TALUM_" + std::to_string(reference.path_code) + "_" + CleanFileName(reference.database) + "_" +
         CleanFileName(reference.file_name);
}

std::string InternalResourcePrefix(std::string_view database, int mfn, int occurrence) {
  return "@TALUM_12_" + CleanFileName(database) + "_" + std::to_string(mfn) + "_" + std::to_string(occurrence) + "_";
}

std::string InternalResourceName(std::string_view database, int mfn, int occurrence, std::string_view caption_ansi,
                                 std::string_view extension) {
  // The caption is hex-encoded, so any bytes fit into a file name; InternalResourceCaption reads
  // them back.
  return InternalResourcePrefix(database, mfn, occurrence) + HexEncode(caption_ansi) + "." + CleanFileName(extension);
}

std::string InternalResourceCaption(std::string_view file_name, size_t prefix_size) {
  // The prefix size is clamped to the name's length; the hex up to the first dot is then decoded.
  const std::string_view rest = file_name.substr(std::min(prefix_size, file_name.size()));
  return HexDecode(rest.substr(0, rest.find('.')));
}

std::string FileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

}  // namespace talum
