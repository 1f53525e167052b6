#pragma once
// The files the full display shows, kept in the work folder under names that
// begin with "@TALUM_": copies of server files (each fetched once, then reused
// while it exists), barcode pictures (drawn once), the files of internal
// resources of records, and page pictures with the found words underlined.

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/display_html.h"

namespace talum {

class ExchangeEngine;
class ServerResources;

struct DisplayFileSettings {
  std::string work_folder;        // ends with "/"
  int barcode_height = 40;        // BARCODEHEIGHT
  int barcode_type = 3;           // BARCODETYPE
  int internal_resource_tag = 953;  // TagInternalResource
  std::string word_prefix = "DS=";  // DebilPrefix: how found words are asked for on pages
};

class DisplayFiles : public DisplayFileSource {
 public:
  DisplayFiles(ExchangeEngine& engine, ServerResources& resources, DisplayFileSettings settings)
      : engine_(engine), resources_(resources), settings_(std::move(settings)) {}

  const DisplayFileSettings& settings() const { return settings_; }
  void SetSettings(DisplayFileSettings settings) { settings_ = std::move(settings); }
  // The words underlined on page pictures (upper case, UTF-8); empty: none.
  void SetHighlightWords(std::vector<std::string> words) { words_ = std::move(words); }

  // "@TALUM_barcode_<text>.bmp", drawn when it does not exist yet; empty when the
  // text cannot be drawn in the configured type.
  std::string BarcodeFile(std::string_view text) override;
  // The work-folder copy, fetched when it does not exist yet; a file that cannot be
  // fetched gives an empty copy. Code 12 gives the internal resource's file. A page
  // picture (code 11 with an MFN) of a record with highlight words gives a new copy
  // with the words underlined when the server says where they stand.
  std::string ServerFile(const ServerFileReference& reference) override;
  // A file of the work folder made for it earlier, or the field fetched from the
  // server (command G) and written there: subfield A the extension ("BMP" when
  // empty), T the caption, B the URL-encoded content.
  ResourceFile InternalResource(std::string_view database, int mfn, int occurrence) override;

 private:
  std::string UnderlinedPage(const ServerFileReference& reference, const std::string& plain_copy);

  ExchangeEngine& engine_;
  ServerResources& resources_;
  DisplayFileSettings settings_;
  std::vector<std::string> words_;
  std::minstd_rand random_{std::random_device{}()};
};

}  // namespace talum
