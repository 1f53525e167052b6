/*
 * Serves the numbered commands of a navigator page. Serve updates the session state that requests
 * share: the database, the default and check formats, and the selected results. It then builds a
 * parameter record of modifiers for formats and hands off to one handler per command. Most
 * handlers either fill that record for a locally run format or return a body from the server, and
 * Serve wraps the body in the optional top and bottom formats. Other commands return a page that
 * tells the caller to navigate, open a file, move, or leave the view unchanged.
 */
#include "web/navigator_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "format/library_call.h"
#include "format/path_codes.h"
#include "net/commands.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "station/local_config.h"
#include "station/message_numbers.h"
#include "station/message_catalogue.h"
#include "station/retro_check.h"
#include "station/workstation.h"
#include "web/navigator_guard.h"
#include "web/navigator_messages.h"
#include "web/navigator_parameter_record.h"
#include "web/navigator_search.h"

namespace talum {
namespace {

// The output buffer of the external function, as its callers expect it.
constexpr int kExternalBuffer = 32000;

std::string Upper(std::string_view text) { return Utf8UpperCase(text); }

// The text of a G or I answer line: "MFN#text" in the one-line form.
std::string AnswerText(const TaggedLine& line) { return DecodeLineBreaks(line.text); }

// Strips a leading "MFN#" only when at least one character comes before the first '#' and all of
// them are digits. "12#text" gives "text", while "#text" and "a1#text" are kept whole.
std::string WithoutMfn(std::string_view text) {
  const size_t hash = text.find('#');
  if (hash != std::string_view::npos && hash > 0 &&
      std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(hash), [](char c) { return c >= '0' && c <= '9'; }))
    text.remove_prefix(hash + 1);
  return std::string(text);
}

// Failure shows only in the stream state, which covers both a failed open and a failed write.
bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

NavigatorCommands::NavigatorCommands(Workstation& workstation, const NavigatorNames& names, std::string work_folder,
                                     NavigatorHooks hooks)
    : workstation_(workstation), names_(names), work_folder_(std::move(work_folder)), hooks_(std::move(hooks)) {}

// The request's database parameter comes first, then the session's database, then
// kFallbackDatabase.
std::string NavigatorCommands::Database(const NavigatorRequest& request, const NavigatorState& state) const {
  std::string database = request.Value(names_.Name(NavParam::kDbName));
  if (database.empty()) database = state.database;
  return database.empty() ? std::string(kFallbackDatabase) : database;
}

// An empty format parameter counts as absent and falls back to the session default.
std::string NavigatorCommands::FormatName(const NavigatorRequest& request, const NavigatorState& state) const {
  const std::string name = request.Value(names_.Name(NavParam::kPftName));
  return name.empty() ? state.default_format : name;
}

NavigatorPage NavigatorCommands::Serve(const NavigatorRequest& request, NavigatorState& state) {
  // A new, non-empty default database that differs from the current one replaces it and clears the
  // selected results, so selections from the old database are dropped.
  if (const std::string* db = request.Find(names_.Name(NavParam::kDbNameDefault));
      db && !db->empty() && *db != state.database) {
    state.database = *db;
    state.selected.Clear();
  }
  // Unlike the database, these are taken even when empty, and an empty value clears the session
  // setting.
  if (const std::string* format = request.Find(names_.Name(NavParam::kPftNameDefault))) state.default_format = *format;
  if (const std::string* check = request.Find(names_.Name(NavParam::kCheckPft))) state.check_format = *check;

  NavigatorPage page;
  page.database = Database(request, state);
  const std::string& database = page.database;
  // Every format run on this page sees these modifiers: the database, the format name, the count
  // of selected results and the request's free parameters. Handlers add their own modifiers on
  // top.
  ParameterRecord parameters(request, names_);
  parameters.Add(ModTag::kDbName, database);
  parameters.Add(ModTag::kPftName, FormatName(request, state));
  parameters.Add(ModTag::kSelectedResult, std::to_string(state.selected.texts().size()));
  parameters.AddFreeParameters();
  // The selection becomes the list only when no list modifier exists yet, so terms from command 4
  // or elements from command 5 are not mixed with it.
  const auto add_selected = [&] {
    if (!parameters.Has(ModTag::kList))
      for (const std::string& text : state.selected.texts()) parameters.AddListElement(text);
  };

  std::string body;
  // A missing command reads as -1. Like any unlisted number, it reaches default, which frames an
  // empty body.
  switch (request.Integer(names_.Name(NavParam::kCommand), -1)) {
    // Command 0 returns before framing and before the check-name update at the end.
    case 0:
      page.kind = NavigatorPage::Kind::kNavigate;
      page.target = request.Value(names_.Name(NavParam::kUrl));
      return page;
    case 1:
      add_selected();
      body = RecordDisplay(request, state, database, parameters);
      break;
    case 2:
      body = SearchPage(request, state, database, parameters, page);
      break;
    case 3:
      body = ServerFilePage(request, database, page);
      // When the handler changed the page kind (a file to open), that page is returned; only a
      // page body goes on to framing.
      if (page.kind != NavigatorPage::Kind::kPage) return page;
      break;
    case 4:
      // TermList only fills modifiers and returns empty; the body comes from the format run
      // afterwards, once the selection has been offered as the list.
      body = TermList(request, database, parameters);
      add_selected();
      body = FormatLocally(parameters, database, FormatName(request, state));
      break;
    case 5:
      FillList(request, state, database, parameters);
      body = FormatLocally(parameters, database, FormatName(request, state));
      break;
    case 6:
      // Entering a record builds and returns its own page, which is never framed here.
      return EnterRecord(request, state, database);
    case 7:
      // body stays empty, so the page holds only the top and bottom formats.
      Export(request, state, database);
      break;
    case 9:
      page.kind = NavigatorPage::Kind::kMove;
      page.move = request.Integer(names_.Name(NavParam::kAction), 0);
      return page;
    case 11: {
      bool has_output = false;
      // Without output the current view is kept rather than replaced by an empty frame.
      body = ExternalFunction(request, has_output);
      if (!has_output) {
        page.kind = NavigatorPage::Kind::kUnchanged;
        return page;
      }
      break;
    }
    default:
      break;
  }
  // For commands that built no list, the selection becomes the list here, before the top and
  // bottom formats run.
  add_selected();
  page.html = FramePage(request, database, parameters, body);
  // A changed check name clears the selection only after this page is built, so this page still
  // reflects the old selection and the next request starts empty.
  if (const std::string* check = request.Find(names_.Name(NavParam::kCheckName));
      check && !check->empty() && *check != state.check_name) {
    state.check_name = *check;
    state.selected.Clear();
  }
  return page;
}

// Without a check format the selection is returned as it stands. Otherwise the selected texts are
// passed as a list through that format, and each non-blank output line becomes one result. An
// empty session database falls back to kFallbackDatabase, as in Database.
std::vector<std::string> NavigatorCommands::ResultTexts(const NavigatorState& state) {
  if (state.check_format.empty()) return state.selected.texts();
  // An empty request gives a parameter record with no request modifiers.
  NavigatorRequest none;
  ParameterRecord parameters(none, names_);
  for (const std::string& text : state.selected.texts()) parameters.AddListElement(text);
  AnswerList output;
  workstation_.formats().FormatRecordByName(parameters.record(), state.database.empty() ? std::string(kFallbackDatabase) : state.database,
                                            state.check_format, output);
  std::vector<std::string> texts;
  for (const TaggedLine& line : output)
    if (!Trim(line.text).empty()) texts.push_back(line.text);
  return texts;
}

// The top and bottom formats run on the same parameter record as the body, so they see every
// modifier the command added; an empty name adds nothing.
std::string NavigatorCommands::FramePage(const NavigatorRequest& request, const std::string& database,
                                         ParameterRecord& parameters, const std::string& body) {
  const std::string top = request.Value(names_.Name(NavParam::kTopPftName));
  const std::string bottom = request.Value(names_.Name(NavParam::kBottomPftName));
  std::string page;
  if (!top.empty()) page += FormatLocally(parameters, database, top);
  page += body;
  if (!bottom.empty()) page += FormatLocally(parameters, database, bottom);
  return page;
}

// The format runs on a copy of the record, and a nonzero result from FormatNamed gives an empty
// string rather than partial output.
std::string NavigatorCommands::FormatLocally(ParameterRecord& parameters, const std::string& database,
                                             const std::string& name) {
  if (name.empty()) return {};
  AnswerList record = parameters.record();
  std::string output;
  if (workstation_.formats().FormatNamed(record, database, name, output) != 0) return {};
  return output;
}

// Command 1: a dictionary term (its first record, formatted by the server),
// "@0" (a new record, formatted here) or "@" and an MFN (formatted by the server).
std::string NavigatorCommands::RecordDisplay(const NavigatorRequest& request, const NavigatorState& state,
                                             const std::string& database, ParameterRecord& parameters) {
  std::string key = request.Value(names_.Name(NavParam::kKey));
  const std::string* entry_mfn = request.Find(names_.Name(NavParam::kEntryMfn));
  // Without a key the entry MFN parameter is used as '@' plus the number; for example, 25 gives
  // the key "@25".
  if (key.empty() && entry_mfn) key = "@" + *entry_mfn;
  if (key.empty()) return {};
  const std::string format_name = FormatName(request, state);
  ExchangeEngine& engine = workstation_.engine();
  // A key that does not start with '@' is a dictionary term; only the first formatted answer line
  // is returned.
  if (key.front() != '@') {
    AnswerList postings, texts;
    if (ReadPostingsFormatted(engine, database, key, 1, postings, texts, ResultFormat(request, names_, format_name), 1) !=
            1 ||
        texts.empty())
      return {};
    return AnswerText(texts.front());
  }
  // atoi reads the text after '@', so "@0", a bare "@" and a non-number all give 0 and thus a new
  // record.
  const int mfn = std::atoi(key.c_str() + 1);
  if (mfn == 0) {
    AnswerList record;
    RecNew(record);
    // Without an entry MFN parameter, the parameter record replaces the new empty record, so the
    // format sees the modifiers.
    if (!entry_mfn) record = parameters.record();
    std::string output;
    if (workstation_.formats().FormatNamed(record, database, format_name, output) != 0) return {};
    return output;
  }
  if (mfn < 0) return {};
  AnswerList answer;
  // answer[0] is a status where a negative value means failure. The text is built from the
  // remaining lines, each stripped of its "MFN#" prefix and joined with CRLF.
  if (FormatRecord(engine, database, ResultFormat(request, names_, format_name), mfn, answer) != 1 ||
      answer.size() < 2 || std::atoi(answer[0].text.c_str()) < 0)
    return {};
  std::string text;
  for (size_t i = 1; i < answer.size(); ++i) text += WithoutMfn(AnswerText(answer[i])) + (i + 1 < answer.size() ? "\r\n" : "");
  return text;
}

// Command 2.
std::string NavigatorCommands::SearchPage(const NavigatorRequest& request, NavigatorState& state,
                                          const std::string& database, ParameterRecord& parameters,
                                          NavigatorPage& page) {
  AnswerList stop_lines;
  // Stop words come from the database's ".STW" settings file; each line is converted from ANSI to
  // UTF-8 and upper-cased, and blank lines are dropped.
  workstation_.resources().GetServerText(kDatabaseSettings, database, database + ".STW", stop_lines);
  std::vector<std::string> stop_words;
  for (const TaggedLine& line : stop_lines) {
    const std::string word(Trim(AnsiToUtf8(line.text)));
    if (!word.empty()) stop_words.push_back(Upper(word));
  }
  const NavigatorSearch search = BuildNavigatorSearch(request, names_, state.selected.texts(),
                                                      {stop_words, state.min_highlight_length});
  page.highlight_words = search.highlight_words;
  // Only the first request parameter whose name contains the search name becomes the search
  // modifier.
  for (const auto& [name, value] : request.parameters) {
    if (name.find(names_.Name(NavParam::kSearch)) != std::string::npos) {
      parameters.Add(ModTag::kSearch, value);
      break;
    }
  }
  // Paging starts at 1 at the earliest, even for a zero or negative request value.
  const int first = std::max(1, request.Integer(names_.Name(NavParam::kSearchFrom), 1));
  const int portion = BoundedPortion(request.Integer(names_.Name(NavParam::kSearchPortion), 0), names_.search_portion);
  const std::string format = ResultFormat(request, names_, FormatName(request, state));
  parameters.Add(ModTag::kPortion, std::to_string(portion));
  parameters.Add(ModTag::kSexp, search.expression);
  parameters.Add(ModTag::kQuery, search.description);
  std::string words;
  // Highlight words are joined with '|', giving for example "CAT|DOG".
  for (const std::string& word : search.highlight_words) words += (words.empty() ? "" : "|") + word;
  parameters.Add(ModTag::kMarkWords, words);

  ExchangeEngine& engine = workstation_.engine();
  AnswerList answer;
  int hits = 0;
  // With an expression the server searches. answer[1] holds the hit count, and the first two lines
  // are then removed, leaving only formatted hits.
  if (!search.expression.empty()) {
    if (RunSearchQuery(engine, database, search.expression, portion, first, format, answer) != 1 || answer.size() < 2)
      return {};
    hits = std::atoi(answer[1].text.c_str());
    answer.erase(answer.begin(), answer.begin() + 2);
  } else if (!search.selected_rule) {
    // Without an expression and without a selected-results rule, the database is browsed by MFN. A
    // selected rule without an expression gives no body.
    AnswerList max;
    if (GetMaxMfn(engine, database, max) != 1 || max.empty()) return {};
    // The record count is the maximum MFN minus 1. Example: a maximum MFN of 101 gives 100
    // records, so a first of 91 with a portion of 20 formats records 91 to 100.
    hits = std::atoi(max[0].text.c_str()) - 1;
    if (first > hits) return {};
    const int last = static_cast<int>(std::min<long long>(hits, static_cast<long long>(first) + portion - 1));
    AnswerList range{{"0", 0}, {std::to_string(first), 0}, {std::to_string(last), 0}};
    if (FormatRecords(engine, database, range, format, answer) != 1 || answer.empty()) return {};
    // The first answer line is removed, so only formatted records remain.
    answer.erase(answer.begin());
  } else {
    return {};
  }
  parameters.Add(ModTag::kSearchResult, std::to_string(hits));
  std::string body;
  for (const TaggedLine& hit : answer) body += AnswerText(hit);
  if (!answer.empty()) {
    // Each count modifier pairs a position with that line's tag. Example: 10 lines from position
    // 21 whose tags are 57 and 90 give "^A21^B57" and "^A30^B90".
    parameters.Add(ModTag::kCountBegin, "^A" + std::to_string(first) + "^B" + std::to_string(answer.front().tag));
    parameters.Add(ModTag::kCountEnd, "^A" + std::to_string(first + static_cast<int>(answer.size()) - 1) + "^B" +
                                          std::to_string(answer.back().tag));
  }
  return body;
}

// Command 4.
std::string NavigatorCommands::TermList(const NavigatorRequest& request, const std::string& database,
                                        ParameterRecord& parameters) {
  // The upper-cased prefix is put before the start term, so the server's term list begins inside
  // the prefix.
  const std::string prefix = Upper(request.Value(names_.Name(NavParam::kTrmPrefix)));
  const int count = BoundedPortion(request.Integer(names_.Name(NavParam::kTrmPortion), 0), names_.term_portion);
  parameters.Add(ModTag::kTrmPrefix, prefix);
  parameters.Add(ModTag::kPortion, std::to_string(count));
  AnswerList answer;
  if (ReadTerms(workstation_.engine(), database, prefix + request.Value(names_.Name(NavParam::kTermin)), count, answer) !=
      1)
    return {};
  std::string first, last;
  // Starting at 1 skips the first answer line. Reading stops at the first term without the prefix,
  // so the list holds only prefixed terms, each as term, "^B" and its tag.
  for (size_t i = 1; i < answer.size(); ++i) {
    if (!answer[i].text.starts_with(prefix)) break;
    const std::string element = answer[i].text + "^B" + std::to_string(answer[i].tag);
    parameters.AddListElement(element);
    // The count modifiers carry the first and last listed elements; when no term is listed, both
    // stay empty.
    if (first.empty()) first = "^A" + element;
    last = "^A" + element;
  }
  parameters.Add(ModTag::kCountBegin, first);
  parameters.Add(ModTag::kCountEnd, last);
  return {};
}

// Command 5: a server file's lines (a menu's pairs) or the selected results.
void NavigatorCommands::FillList(const NavigatorRequest& request, const NavigatorState& state,
                                 const std::string& database, ParameterRecord& parameters) {
  std::vector<std::string> elements;
  const std::string list = request.Value(names_.Name(NavParam::kListName));
  // Without a list name the selected results fill the list.
  if (list.empty()) {
    for (const std::string& text : state.selected.texts()) elements.push_back(text);
  } else {
    AnswerList lines;
    workstation_.resources().GetServerText(request.Integer(names_.Name(NavParam::kPath), kDatabaseSettings), database,
                                           list, lines);
    // A ".MNU" file is read as pairs of lines, each joined as "first^Bsecond". A first line
    // starting with "*****" ends the menu, and an unpaired last line is dropped.
    if (Upper(list).find(".MNU") != std::string::npos) {
      for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].text.starts_with("*****")) break;
        elements.push_back(AnsiToUtf8(lines[i].text) + "^B" + AnsiToUtf8(lines[i + 1].text));
      }
    } else {
      for (const TaggedLine& line : lines) elements.push_back(AnsiToUtf8(line.text));
    }
  }
  for (const std::string& element : elements) parameters.AddListElement(element);
  if (!elements.empty()) {
    parameters.Add(ModTag::kCountBegin, "^A" + elements.front());
    parameters.Add(ModTag::kCountEnd, "^A" + elements.back());
  }
}

// Command 3: a page file is the body as it stands; any other file is copied
// into the work folder once and shown from there.
std::string NavigatorCommands::ServerFilePage(const NavigatorRequest& request, const std::string& database,
                                              NavigatorPage& page) {
  const int path = request.Integer(names_.Name(NavParam::kPath), 0);
  const std::string file = request.Value(names_.Name(NavParam::kFileName));
  // Common files and the database list are not tied to a database, so an empty database name is
  // used for those paths.
  const std::string file_database = path == kCommonFiles || path == kDatabaseList ? std::string() : database;
  if (file.empty()) return {};
  // An internal resource name is "mfn" or "mfn,occurrence", for example "12,3"; the occurrence
  // defaults to 1. The hook, when it is set, supplies the local file to open.
  if (path == kInternalResource) {
    const size_t comma = file.find(',');
    const int mfn = std::atoi(file.c_str());
    const int occurrence = comma == std::string::npos ? 1 : std::atoi(file.c_str() + comma + 1);
    const std::string local = hooks_.internal_resource ? hooks_.internal_resource(database, mfn, occurrence) : "";
    if (local.empty()) return {};
    page.kind = NavigatorPage::Kind::kOpenFile;
    page.target = local;
    return {};
  }
  // Any name containing ".HTM", ".HTML" included, is returned as page text without a local copy.
  if (Upper(file).find(".HTM") != std::string::npos) {
    const std::string* text = nullptr;
    if (workstation_.resources().GetServerTextBlock(path, file_database, file, text) != 1 || !text) return {};
    return *text;
  }
  // Other files are fetched only once: an existing copy in the work folder is opened without
  // asking the server again.
  const std::string local = work_folder_ + ServerFileCopyName(path, file_database, file);
  std::error_code error;
  if (!std::filesystem::exists(local, error)) {
    AnswerList answer;
    const std::string* bytes = nullptr;
    if (workstation_.resources().GetServerBinary(path, file_database, file, answer, bytes) != 1 || !bytes ||
        !WriteFile(local, *bytes))
      return {};
  }
  page.kind = NavigatorPage::Kind::kOpenFile;
  page.target = local;
  return {};
}

// Command 6: the record ENTRY_MFN (0 a new one, below 0 deleted) gets the
// field parameters ("tag_number" + R21STR), passes the check format and is
// written; the page then shows it.
NavigatorPage NavigatorCommands::EnterRecord(const NavigatorRequest& request, const NavigatorState& state,
                                             const std::string& database) {
  NavigatorPage page;
  page.database = database;
  page.kind = NavigatorPage::Kind::kUnchanged;
  ExchangeEngine& engine = workstation_.engine();
  // An entry of 0 makes a new record. A negative entry reads record -entry so it can be marked
  // deleted, and a positive entry reads the record for changes.
  const int entry = request.Integer(names_.Name(NavParam::kEntryMfn), 0);
  const auto fail = [&](int code) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::kErrorCaption) + ": " + std::to_string(code),
                               PromptIcon::kExclamation);
  };
  AnswerList record;
  if (entry == 0) {
    RecNew(record);
  } else if (ReadRecord(engine, database, std::abs(entry), false, record) != 1 || record.empty() ||
             std::atoi(record[0].text.c_str()) < 0) {
    // -1 is shown for a failed call or an empty answer; otherwise the record's negative status is
    // shown.
    fail(record.empty() ? -1 : std::atoi(record[0].text.c_str()));
    return page;
  }
  const bool existing = entry != 0;
  if (entry < 0) {
    RecMarkDeleted(record);
  } else {
    // Update mode applies only to an existing record and changes fields by occurrence number.
    // Otherwise each posted tag is emptied once before its new values are inserted.
    const bool update = request.Integer(names_.Name(NavParam::kEntryMode), 0) != 0 && existing;
    std::vector<int> cleared;
    const std::string& field_name = names_.Name(NavParam::kEntryField);
    // A parameter name is "tag_number" followed by the entry field name. For example, "200_2"
    // gives tag 200 and number 2, and a head without '_' gives number 0.
    for (const auto& [name, value] : request.parameters) {
      const size_t at = name.find(field_name);
      if (field_name.empty() || at == std::string::npos) continue;
      const std::string head = name.substr(0, at);
      const int tag = std::atoi(head.c_str());
      const size_t underscore = head.find('_');
      const int number = underscore == std::string::npos ? 0 : std::atoi(head.c_str() + underscore + 1);
      if (tag <= 0) continue;
      // A record's field holds one line: the lines of a text area are joined by blanks.
      std::string one_line;
      for (size_t i = 0; i < value.size(); ++i) {
        // The CR of a CRLF pair is skipped, so the pair becomes one blank rather than two.
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        one_line += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
      }
      std::vector<std::string> values;
      // '%' separates repeated values: "a%b%" gives "a", "b" and an empty value, which the blank
      // check below skips.
      for (std::string_view rest = one_line;;) {
        const size_t percent = rest.find('%');
        values.emplace_back(rest.substr(0, percent));
        if (percent == std::string_view::npos) break;
        rest.remove_prefix(percent + 1);
      }
      size_t from = 0;
      if (update) {
        // The first value replaces the numbered field only when that field still has this tag; the
        // remaining values are inserted as new fields.
        if (number > 0 && RecFieldTag(record, number) == tag) {
          RecSetField(record, number, values.front());
          from = 1;
        }
      } else if (std::find(cleared.begin(), cleared.end(), tag) == cleared.end()) {
        cleared.push_back(tag);
        // Each tag is cleared only at its first parameter, so several parameters of one tag all
        // add their values instead of undoing each other.
        for (int field = RecFindField(record, tag, 1); field > 0; field = RecFindField(record, tag, 1))
          RecSetField(record, field, "");
      }
      // Blank values are never inserted.
      for (size_t i = from; i < values.size(); ++i)
        if (!Trim(values[i]).empty()) RecInsertField(record, tag, 0, values[i]);
    }
    const std::string check = request.Value(names_.Name(NavParam::kEntryCheck));
    // The check format runs on a copy, and an error it reports stops the write and is shown
    // instead.
    if (!check.empty()) {
      AnswerList check_record = record, output;
      workstation_.formats().FormatRecordByName(check_record, database, check, output);
      const CheckFindings findings = ReadCheckFindings(output);
      if (findings.error) {
        workstation_.prompt().Tell(workstation_.Message(msg::kAttention), findings.Joined(), PromptIcon::kExclamation);
        return page;
      }
    }
  }
  AnswerList answer;
  // Deleted, new and changed records all go through this one write; the entry-actual parameter is
  // passed as 1 when absent.
  const int written = WriteRecord(engine, database, 0, request.Integer(names_.Name(NavParam::kEntryActual), 1), answer,
                                  record);
  const int code = answer.empty() ? -1 : std::atoi(answer[0].text.c_str());
  // The MFN is read from the record after the write, and an MFN below 1 counts as a failure.
  const int mfn = RecMfn(record);
  if (written != 1 || code < 0 || mfn < 1) {
    fail(written != 1 ? -1 : code);
    return page;
  }
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                             workstation_.Message(msg::kRecordSaved) + " - MFN=" + std::to_string(mfn),
                             PromptIcon::kInformation);
  // After saving, the page navigates to a command 1 request for the saved MFN with the same format
  // and frame formats, so the record is shown as stored.
  NavigatorRequest show;
  show.Add(names_.Name(NavParam::kReload), "1");
  show.Add(names_.Name(NavParam::kCommand), "1");
  show.Add(names_.Name(NavParam::kDbName), database);
  show.Add(names_.Name(NavParam::kPftName), FormatName(request, state));
  show.Add(names_.Name(NavParam::kEntryMfn), std::to_string(mfn));
  show.Add(names_.Name(NavParam::kTopPftName), request.Value(names_.Name(NavParam::kTopPftName)));
  show.Add(names_.Name(NavParam::kBottomPftName), request.Value(names_.Name(NavParam::kBottomPftName)));
  page.kind = NavigatorPage::Kind::kNavigate;
  page.target = "TALUM:?" + QueryStringOf(show);
  return page;
}

// Command 11: only when the local configuration lets formats call libraries,
// and only a library in the folder it names.
std::string NavigatorCommands::ExternalFunction(const NavigatorRequest& request, bool& has_output) {
  has_output = false;
  const LocalConfig& config = workstation_.config();
  const std::string library = request.Value(names_.Name(NavParam::kUserLibrary));
  const std::string function = request.Value(names_.Name(NavParam::kUserFunction));
  // Both the permission and a library folder are required; without them the user is told and
  // nothing is called.
  if (!config.allow_format_programs || config.format_libraries.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::kExternalFunctionsOff), PromptIcon::kError);
    return {};
  }
  std::string output;
  int returned = 0;
  // The library folder is resolved by LocalPath against the working directory, and kExternalBuffer
  // is passed for both buffer sizes.
  switch (CallLibraryEntry(LocalPath(workstation_.files().working_directory, config.format_libraries), library,
                           function, request.Value(names_.Name(NavParam::kUserData)), kExternalBuffer,
                           kExternalBuffer, output, returned)) {
    case LibraryCallResult::kNoLibrary:
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), library + " - DLL not found",
                                 PromptIcon::kError);
      return {};
    case LibraryCallResult::kNoFunction:
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), function + " - Function not found",
                                 PromptIcon::kError);
      return {};
    // Output too large for the buffer is dropped without a message; has_output stays false, so the
    // view is left unchanged.
    case LibraryCallResult::kTooLarge:
      return {};
    case LibraryCallResult::kCalled:
      break;
  }
  // Output counts only when the function returned nonzero and also wrote something.
  has_output = returned != 0 && !output.empty();
  return output;
}

}  // namespace talum
