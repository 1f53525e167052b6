#pragma once
// The profile values the main window applies in its start sequence, read once
// after the log-in. Later parts of the program read their own keys.

#include <string>

#include "station/ini_store.h"

namespace talum {

struct StartSettings {
  bool start_block_socket = true;  // the rest of the start sequence
  bool block_socket = false;       // once start-up is complete
  std::string work_folder;         // normalised, ends with "/"
  std::string help_file;           // working directory + HLPFILE
  int waiting_delay = 3;           // seconds
  int keep_alive_minutes = 15;
  bool status_toy = true;          // PRTOY
  bool minimizeable = true;
  bool closeable = true;
  bool relations_tab = false;      // PRRELATION
  bool universal_reader = false;
  bool auto_simple_search = false;      // AutoDebil: opened at start and at every new visit
  bool floating_simple_search = true;   // FloatDebil
  int dictionary_portion = 3;
  std::string default_database;
};

StartSettings ReadStartSettings(const IniStore& profile, std::string_view working_directory,
                                std::string_view home_directory);

}  // namespace talum
