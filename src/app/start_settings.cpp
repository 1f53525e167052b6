/*
 * Copies each start value from the profile by its key, one field per key. Only two values are
 * changed on the way: the work folder is normalised against the working and home directories, and
 * the help file becomes a path under the working directory. The other fields hold the values as
 * read.
 */
#include "app/start_settings.h"

#include "station/local_config.h"
#include "station/profile_keys.h"
#include "station/work_folder.h"

namespace talum {

StartSettings ReadStartSettings(const IniStore& profile, std::string_view working_directory,
                                std::string_view home_directory) {
  StartSettings settings;
  settings.start_block_socket = Read(profile, profile::kStartBlockSocket);
  // The work folder is the only value resolved against the home directory.
  settings.work_folder = NormaliseWorkFolder(Read(profile, profile::kWorkdir), working_directory, home_directory);
  settings.help_file = LocalPath(working_directory, Read(profile, profile::kHlpFile));
  settings.status_toy = Read(profile, profile::kPrToy);
  settings.waiting_delay = Read(profile, profile::kShowWaitingInSecond);
  settings.default_database = Read(profile, profile::kDefaultDb);
  settings.minimizeable = Read(profile, profile::kMinimizeable);
  settings.closeable = Read(profile, profile::kCloseable);
  settings.keep_alive_minutes = Read(profile, profile::kClientTimeLive);
  settings.relations_tab = Read(profile, profile::kPrRelation);
  settings.dictionary_portion = Read(profile, profile::kDictionPortion);
  settings.universal_reader = Read(profile, profile::kUniversalReader);
  settings.auto_simple_search = Read(profile, profile::kAutoDebil);
  settings.floating_simple_search = Read(profile, profile::kFloatDebil);
  settings.block_socket = Read(profile, profile::kBlockSocket);
  return settings;
}

}  // namespace talum
