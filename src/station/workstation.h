#pragma once
// Everything the workstation's windows share for the whole run: what start-up
// reads before any window exists (working directory, local configuration,
// message catalogue, fonts), the workstation profile the log-in fills, the
// server link (exchange engine, server files) and the record format engine.
// Windows hold a reference to it; it knows no window.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_engine.h"
#include "format/zududa.h"
#include "net/blocking_transport.h"
#include "net/exchange_engine.h"
#include "net/prompt.h"
#include "net/server_format_host.h"
#include "net/server_resources.h"
#include "station/font_settings.h"
#include "station/ini_store.h"
#include "station/local_config.h"
#include "station/message_catalogue.h"
#include "station/reader_state.h"

namespace talum {

struct StartupFiles {
  std::string working_directory;  // ends with "/"
  std::string config_path;
  std::string message_path;
  bool config_found = false;
  bool catalogue_found = false;
  IniStore local;
  LocalConfig config;
  MessageCatalogue catalogue;
  FontSettings fonts;
};

// The working directory's local configuration (`ctalumr.ini`, or the first
// argument), the message file it names and the fonts. A missing file leaves its
// part empty: every local key takes its default, every "@N" stays as it is.
StartupFiles ReadStartupFiles(std::string working_directory, const std::vector<std::string>& arguments);

class Workstation {
 public:
  Workstation(StartupFiles files, Prompt& prompt, TransportTimeouts timeouts = {});

  const StartupFiles& files() const { return files_; }
  const LocalConfig& config() const { return files_.config; }
  const MessageCatalogue& catalogue() const { return files_.catalogue; }
  const std::string& Message(int n) const { return files_.catalogue.Message(n); }

  Prompt& prompt() { return prompt_; }
  ExchangeEngine& engine() { return engine_; }
  ServerResources& resources() { return resources_; }

  // Empty until the log-in fills it.
  const IniStore& profile() const { return profile_; }
  void SetProfile(IniStore profile) { profile_ = std::move(profile); }

  // The reader of the visit (set by the reader registration).
  ReaderState& reader() { return reader_; }
  const ReaderState& reader() const { return reader_; }

  // The record format engine: format files come from the server (cached for
  // the run), and a format the client cannot run goes there. Until the profile
  // is handed to it, its external functions read no configuration, have no work
  // folder and start no programs.
  FormatEngine& formats() { return formats_; }
  // The start sequence hands it the profile (key I of the external functions
  // reads it), the work folder (normalised Workdir) and what the local
  // configuration allows formats to run; the character tables are the defaults.
  void HandProfileToFormats(std::string_view work_folder);

  // True while a command is in progress: window handlers that would start an
  // exchange return at once.
  bool Busy() const;

 private:
  StartupFiles files_;
  Prompt& prompt_;
  BlockingTransport blocking_;
  ExchangeEngine engine_;
  ServerResources resources_;
  IniStore profile_;
  ReaderState reader_;
  ServerFormatHost format_host_;
  FormatEngine formats_;
  std::unique_ptr<Zududa> external_;
};

}  // namespace talum
