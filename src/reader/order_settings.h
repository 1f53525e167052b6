#pragma once
// The profile keys of orders: the order database and the tags its records are
// made of, the dictionary prefixes of a reader's orders, the catalogue fields an
// order is taken from and the formats it uses.

#include <string>

#include "station/ini_store.h"

namespace talum {

struct OrderSettings {
  std::string database;             // RqstDBN
  int reader_tag = 30;              // RQSTTAGREADER
  int reader_brief_tag = 31;        // RQSTTAGRDRBRIEF
  int time_tag = 40;                // RQSTTAGTIME0
  int brief_tag = 201;              // RQSTTAGBRIEF
  int code_tag = 903;               // RQSTTAGSHIFR
  int additional_tag = 100;         // RQSTTAGDOP
  int note_tag = 101;               // RQSTTAGNOTE
  int place_tag = 102;              // RQSTTAGMRG
  int database_tag = 1;             // RQSTTAGDBN
  int image_tag = 952;              // RQSTTAGIMAGE
  char image_code = 'B';            // RQSTDELIMIMAGE
  int retro_tag = 200;              // RQSTTAGRETROLAND
  std::string unserved_prefix;      // RQSTPREFREADERUNSERVED
  std::string identity_prefix;      // RQSTPREFIDENT
  int max_requests = 0;             // MaxRequests; 0: no limit
  std::string information_format;   // InfoForReaderPft
  bool strong_request = false;      // STRONGREQUEST
  int catalogue_code_tag = 903;     // DBNTAGSHIFR
  int catalogue_image_tag = 952;    // DBNTAGIMAGE
  char catalogue_image_code = 'B';  // DBNDELIMIMAGE
  int source_tag = 463;             // DBNTAGSOURCE
  char source_code = 'W';           // DBNDELIMSOURCE
  std::string code_prefix;          // DBNPREFSHIFR
  int kind_tag = 920;               // TagVid
  std::string periodical_kind;      // SerVid, upper case
  std::string analytic_kinds[3];    // AnalVid1, AnalVid2, AnalVid2 with its second default
  std::string retro_worksheet;      // RETROLANDWSS
  std::string retro_check_format;   // RETROLANDFLC
  std::string retro_brief_format;   // RETROLANDPFT; empty: the description field itself
  std::string brief_format;         // BriefPft
  std::string reader_database;      // RdrDBN
  char replacement = '?';           // ZABOYCHAR
};
OrderSettings ReadOrderSettings(const IniStore& profile);

}  // namespace talum
