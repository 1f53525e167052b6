#pragma once
// The navigator's "TALUM:" commands with the server: record display (1),
// search (2), server files (3), term lists (4), lists (5), record entry (6),
// export (7), moves (9) and the external function (11). Each gives the page
// body, which the page's top and bottom formats frame (run locally on the
// parameter record). Plain: the window only shows what comes back.

#include <functional>
#include <string>
#include <vector>

#include "web/navigator_names.h"
#include "web/navigator_request.h"
#include "web/navigator_selection.h"

namespace talum {

class ParameterRecord;
class Workstation;

// What the navigator carries from one request to the next.
struct NavigatorState {
  std::string database;  // the current database
  std::string default_format;
  std::string check_format;
  std::string check_name;
  SelectedResults selected;
  int min_highlight_length = 4;  // MinLKWLight of the database
};

// The database used when neither the request nor the navigator names one.
inline constexpr std::string_view kFallbackDatabase = "CAT";

struct NavigatorPage {
  enum class Kind {
    kPage,       // `html` is the page
    kNavigate,   // command 0: the browser goes to `target`
    kOpenFile,   // command 3 with a file that is not a page: `target` is the local file
    kMove,       // command 9: `move` is 0 home, 1 forward, 2 back
    kUnchanged,  // the page shown stays (an external function without output)
  };
  Kind kind = Kind::kPage;
  std::string html;
  std::string target;
  int move = 0;
  std::string database;                      // the command's database
  std::vector<std::string> highlight_words;  // a search page's words, upper case
};

// What the window answers for the commands: where an export goes, and the
// work folder file of an internal resource.
struct NavigatorHooks {
  // The export file chosen (title message 378, the work folder first); empty
  // when the reader cancels. `text_kind` is true for "*.TXT", false for "*.ISO".
  std::function<std::string(bool text_kind)> export_file;
  // The work folder file of internal resource `occurrence` of record `mfn`, or
  // empty.
  std::function<std::string(const std::string& database, int mfn, int occurrence)> internal_resource;
};

class NavigatorCommands {
 public:
  NavigatorCommands(Workstation& workstation, const NavigatorNames& names, std::string work_folder,
                    NavigatorHooks hooks);

  // Applies the request's default database, default format and check format
  // to `state`, then runs its command. A failing server command gives an
  // empty body; entry and export report to the reader through the prompt.
  NavigatorPage Serve(const NavigatorRequest& request, NavigatorState& state);

  // The texts search mode's OK takes: with a check format, each output line
  // of a record whose list field holds the selected results; otherwise the
  // selected results.
  std::vector<std::string> ResultTexts(const NavigatorState& state);

 private:
  std::string Database(const NavigatorRequest& request, const NavigatorState& state) const;
  std::string FormatName(const NavigatorRequest& request, const NavigatorState& state) const;
  std::string RecordDisplay(const NavigatorRequest& request, const NavigatorState& state, const std::string& database,
                            ParameterRecord& parameters);
  std::string SearchPage(const NavigatorRequest& request, NavigatorState& state, const std::string& database,
                         ParameterRecord& parameters, NavigatorPage& page);
  std::string TermList(const NavigatorRequest& request, const std::string& database, ParameterRecord& parameters);
  void FillList(const NavigatorRequest& request, const NavigatorState& state, const std::string& database,
                ParameterRecord& parameters);
  std::string ServerFilePage(const NavigatorRequest& request, const std::string& database, NavigatorPage& page);
  NavigatorPage EnterRecord(const NavigatorRequest& request, const NavigatorState& state, const std::string& database);
  void Export(const NavigatorRequest& request, const NavigatorState& state, const std::string& database);
  std::string ExternalFunction(const NavigatorRequest& request, bool& has_output);
  // Runs a named format locally on the parameter record; empty on a failure.
  std::string FormatLocally(ParameterRecord& parameters, const std::string& database, const std::string& name);
  std::string FramePage(const NavigatorRequest& request, const std::string& database, ParameterRecord& parameters,
                        const std::string& body);

  Workstation& workstation_;
  const NavigatorNames& names_;
  std::string work_folder_;
  NavigatorHooks hooks_;
};

}  // namespace talum
