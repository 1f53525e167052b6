#pragma once
// Inside the external functions: the call a key serves, the state kept between
// calls, and the keys of each family (one file per family). Each key reads
// `arg`, the argument after its own characters, appends its text to `result` and
// returns 0, kServerOnly or one of the external-function error codes.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "format/external_functions.h"
#include "format/external_settings.h"
#include "format/format_engine.h"
#include "format/format_run.h"
#include "records/answer_list.h"
#include "records/menu.h"

namespace talum {

// A menu file of the database, its codes and texts in UTF-8.
using Menu = std::vector<MenuEntry>;

// Menus of the databases, read once and kept while the host's files stay the same.
class MenuCache {
 public:
  const Menu& Get(FormatHost& host, std::string_view database, std::string_view name);

 private:
  static constexpr size_t kMaxMenus = 64;
  std::map<std::string, Menu> menus_;
  uint64_t generation_ = 0;
};

// Writes to the engine's global variables within kMaxGlobalVariables and
// kMaxGlobalBytes. Formats change the variables only through the external
// functions, so the byte count is kept as they write; it is counted afresh when
// another list turns up, when the list's size changed elsewhere, and before a
// write is refused.
class GlobalStore {
 public:
  void Attach(std::vector<std::string>& list);
  const std::vector<std::string>& list() const { return *list_; }
  // The text of variable n; "" beyond the list.
  std::string_view Get(size_t n) const {
    return n < list_->size() ? std::string_view((*list_)[n]) : std::string_view();
  }
  // Variable n becomes the text, the list first growing up to n; false (and
  // nothing changed) past the bounds.
  bool Set(size_t n, std::string text);
  void Clear();

 private:
  void Count();
  bool Fits(size_t n, size_t size) const;

  std::vector<std::string>* list_ = nullptr;
  size_t size_ = 0;   // of the list when last counted or written
  size_t bytes_ = 0;
};

struct ZududaState {
  explicit ZududaState(ExternalSettings s) : settings(std::move(s)), random(std::random_device{}()) {}
  ExternalSettings settings;
  int64_t counter = 0;  // key S
  std::mt19937_64 random;
  MenuCache menus;
  GlobalStore globals;
};

struct KeyCall {
  const ExternalCall& call;
  std::string_view arg;
  std::string& result;
  ZududaState& state;

  AnswerList& record() const { return *call.run.record; }
  std::string_view database() const { return call.run.database; }
  int iteration() const { return call.iteration; }
  FormatHost& host() const { return call.engine.host(); }
  const FormatTables& tables() const { return call.engine.tables(); }
  GlobalStore& globals() const {
    state.globals.Attach(call.engine.global_variables());
    return state.globals;
  }
};

// Shared helpers (zududa_common.cpp).
// The value of the occurrence-th field with the tag (from 1); "" when there is none.
std::string FieldText(const AnswerList& record, int tag, int occurrence);
// A tag, an occurrence or a variable number: digits only, at least 0.
std::optional<int32_t> ReadIndex(std::string_view text);
// Lines separated by CR LF, CR or LF; a final line end adds no empty line.
std::vector<std::string_view> TextLines(std::string_view text);
// The bytes of the first character from `at`.
size_t CharEnd(std::string_view text, size_t at);
// The local date and time of the settings' clock.
std::tm LocalTime(const ExternalSettings& settings);

// Keys on the run and its output (zududa_run.cpp): ! [ . 6 +D +F +90.
int TidyRequest(KeyCall& k);
int MarkupRemovalRequest(KeyCall& k);
int SinglePoints(KeyCall& k);
int NestedFormat(KeyCall& k);
int DatabaseName(KeyCall& k);
int RtfStripRequest(KeyCall& k);
int IterationNumber(KeyCall& k);

// Dates and times (zududa_dates.cpp): 3.
int DatesAndTimes(KeyCall& k);

// Fragments and selected values (zududa_fragments.cpp): 1 A P.
int Fragment(KeyCall& k);
int SelectedValue(KeyCall& k);
int DistinctValues(KeyCall& k);

// Words and text (zududa_words.cpp): , B E F G H T X 9 Q = W.
int Initials(KeyCall& k);
int WordKey(KeyCall& k);
int FirstWords(KeyCall& k);
int AfterWords(KeyCall& k);
int SplitAtSeparator(KeyCall& k);
int ThinAngles(KeyCall& k);
int Transliterate(KeyCall& k);
int DropAngles(KeyCall& k);
int DropQuotes(KeyCall& k);
int LowerCase(KeyCall& k);
int WildcardTest(KeyCall& k);
int InList(KeyCall& k);

// Numbers (zududa_numbers.cpp): C R S +9R +9X +C +3T +B.
int CheckDigit(KeyCall& k);
int RandomNumber(KeyCall& k);
int Counter(KeyCall& k);
int RomanValue(KeyCall& k);
int RomanNumeral(KeyCall& k);
int NextIdentifier(KeyCall& k);
int IntegerQuotient(KeyCall& k);
int ByteSum(KeyCall& k);

// The record (zududa_record.cpp): 0 M +0 +4 +6 +E +M +N.
int RecordRtf(KeyCall& k);
int SortOccurrences(KeyCall& k);
int RecordText(KeyCall& k);
int FieldPerPass(KeyCall& k);
int DeletedFlag(KeyCall& k);
int FieldPosition(KeyCall& k);
int ReplaceField991(KeyCall& k);
int CountOccurrences(KeyCall& k);

// Copies from field 910 (zududa_copies.cpp): O Y Z.
int CopiesPerLocation(KeyCall& k);
int AvailableCopies(KeyCall& k);
int ExpandCopies(KeyCall& k);

// Menus, server files and configuration (zududa_menus.cpp): I K +K +L +O +5 +9C.
const Menu& DatabaseMenu(KeyCall& k, std::string_view name);
// The texts of the entries whose code equals the value (`mode` '!' compares both
// upper-cased; '|' and '\' as written); all of them, or only the first.
void MenuTexts(const Menu& menu, char mode, std::string_view value, bool all, std::vector<std::string_view>& texts);
int ConfigValue(KeyCall& k);
int MenuText(KeyCall& k);
int RangeTableCode(KeyCall& k);
int CodeChain(KeyCall& k);
int AllMenuTexts(KeyCall& k);
int FilePerPass(KeyCall& k);
int ServerFile(KeyCall& k);

// Numbering statements (zududa_numbering.cpp): U V.
int Numbering(KeyCall& k, bool compress);

// Global variables (zududa_globals.cpp): +1 +7 +99.
int GlobalsByRange(KeyCall& k);
int GlobalsByNumber(KeyCall& k);
int AppendToGlobals(KeyCall& k);

// Next free number of a series (zududa_next_number.cpp): +X.
int NextNumber(KeyCall& k);

// Files of the work folder (zududa_files.cpp): +9D +9J +9K.
int WriteResourceFile(KeyCall& k);
int ReadResourceFile(KeyCall& k);
int DeleteWorkFiles(KeyCall& k);

// Programs and libraries (zududa_programs.cpp): +2 +8.
int StartProgram(KeyCall& k);
int CallLibrary(KeyCall& k);

// Text utilities of the "+" family (zududa_plus_text.cpp).
int TitleStart(KeyCall& k);
int EscapePlus(KeyCall& k);
int UrlDecodeKey(KeyCall& k);
int UrlEncodeKey(KeyCall& k);
int HtmlEscapeKey(KeyCall& k);
int FilePathPart(KeyCall& k, char which);
int CharacterCount(KeyCall& k);
int Substring(KeyCall& k);
int UpperCase(KeyCall& k);
int ReplaceCharacter(KeyCall& k);
int CharacterOfCode(KeyCall& k);
int WordLines(KeyCall& k);
int DropFirst(KeyCall& k);
int ReplaceText(KeyCall& k);
int ThinOut(KeyCall& k);
int RtfLink(KeyCall& k);
int BeforeLastPoint(KeyCall& k);
int AngleParts(KeyCall& k);
int OemConversion(KeyCall& k, bool to_oem);
int Backslashes(KeyCall& k);

// DEVUDA (devuda.cpp).
int Devuda(KeyCall& k);

}  // namespace talum
