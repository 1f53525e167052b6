#pragma once
// Resolves an HTML page of the full display before it is shown: every image whose
// source is a "TALUM:" pseudo-link gets a work-folder file as its source (a drawn
// barcode for "TALUM:!!text!!", a copy of a server file otherwise), and every
// TALUM element of Type 1 becomes the picture or a link to the file of an
// internal resource of a record. The page is read as text, so nothing here needs
// a browser; what is not an image or a TALUM element is copied unchanged.

#include <optional>
#include <string>
#include <string_view>

#include "display/server_file_reference.h"

namespace talum {

// A file of an internal resource and its caption (UTF-8); no path when the record
// has no such resource.
struct ResourceFile {
  std::string path;
  std::string caption;
};

// Where the files come from: the workstation fetches and draws them into its work
// folder; tests answer from a table.
class DisplayFileSource {
 public:
  virtual ~DisplayFileSource() = default;
  // The picture of a barcode of `text`; empty when none could be drawn.
  virtual std::string BarcodeFile(std::string_view text) = 0;
  // The local copy of a server file (codes 0 to 11); empty when none.
  virtual std::string ServerFile(const ServerFileReference& reference) = 0;
  // An internal resource of a record (code 12, TALUM elements).
  virtual ResourceFile InternalResource(std::string_view database, int mfn, int occurrence) = 0;
};

// The resolved page. `current_database` stands in for an empty database.
std::string ResolveDisplayHtml(std::string_view html, std::string_view current_database, DisplayFileSource& files);

// The local file a "TALUM:" image source names, or nullopt when the source is no
// such link or names nothing that resolves. The source is read upper-cased as a
// whole, with "%20" as a blank.
std::optional<std::string> ResolveImageSource(std::string_view source, std::string_view current_database,
                                              DisplayFileSource& files);

// True for a file name the browser shows as a picture (.BMP, .JPG, .JPEG, .GIF,
// .GIFF in any letter case).
bool IsDisplayPicture(std::string_view file_name);

}  // namespace talum
