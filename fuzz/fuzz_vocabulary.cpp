// The vocabularies of the multi-source search on hostile input: tree files,
// source settings, authority format files, thesaurus records and posting lines
// as a server might send them. The first byte picks the reader; the rest is the
// input.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/code_page.h"
#include "records/record.h"
#include "search/authority_formats.h"
#include "search/class_tree.h"
#include "search/search_source.h"
#include "search/thesaurus.h"
#include "search/thesaurus_view.h"
#include "search/ticked_terms.h"
#include "search/vocabulary_requests.h"
#include "station/ini_store.h"
#include "station/quoted_term.h"

namespace {

// Counts the bytes of `text` equal to `c`; `Sources` uses it to count the quote marks in a
// composed expression.
size_t Count(std::string_view text, char c) {
  size_t count = 0;
  for (const char byte : text) count += byte == c;
  return count;
}

// Reads the input as a class tree. Because `previous` starts at -1, the first entry must have
// depth 0, and each later entry may go at most one level deeper than the one before it. For
// example, depths 0, 1, 2, 1 pass, but 0, 2 traps. No entry may be empty, and its search term,
// built with a space separator, may not be longer than its text.
void TreeFile(std::string_view input) {
  const std::vector<talum::TreeEntry> tree = talum::ReadClassTree(input);
  int previous = -1;
  for (const talum::TreeEntry& entry : tree) {
    // Every entry has its parent in the list.
    if (entry.depth < 0 || entry.depth > previous + 1 || entry.text.empty()) __builtin_trap();
    previous = entry.depth;
    if (talum::TreeSearchTerm(entry.text, " ").size() > entry.text.size()) __builtin_trap();
  }
}

// Parses the input as an ini store and reads its search sources; more than 100 sources traps. The
// authority and tree parameter readers run on each source's data only to exercise them, and the
// data strings become the term list for the composed searches.
void Sources(std::string_view input) {
  const std::vector<talum::SearchSource> sources = talum::ReadSearchSources(talum::IniStore::Parse(input));
  if (sources.size() > 100) __builtin_trap();
  std::vector<std::string> terms;
  for (const talum::SearchSource& source : sources) {
    talum::ParseAuthorityParams(source.data);
    talum::ParseTreeParams(source.data);
    terms.push_back(source.data);
  }
  // For each source, every term is composed into one expression, using that source's tree
  // separator, the three operators and 4. For example, three sources give three terms, so exactly
  // six quote marks are expected. A term whose text holds a quote mark must therefore not add any.
  for (const talum::SearchSource& source : sources) {
    const talum::SourceSearch search = talum::ComposeSourceSearch(terms, static_cast<int>(input.size()), source,
                                                                  talum::ParseTreeParams(source.data).separator,
                                                                  {"OR", "AND", "NOT"}, 4);
    // Each term is one quoted term, whatever its text.
    if (Count(search.expression, '"') != 2 * terms.size()) __builtin_trap();
  }
}

// Reads the input lines as authority format files; none of the display formats for the four tags
// may contain "***".
void FormatFile(std::string_view input) {
  const talum::AnswerList lines = talum::SplitLines(input);
  const talum::AuthorityFormats formats = talum::AuthorityFormatsOfLines(lines);
  for (int tag : {210, 410, 510, 710}) {
    const std::string format = talum::FormatForTag(formats.display, tag);
    if (format.find("***") != std::string::npos) __builtin_trap();
  }
  // Occurrences run from -1 to 3, so negative and zero values are tried as well.
  for (int occurrence = -1; occurrence < 4; ++occurrence) talum::LineOfOccurrence(input, occurrence);
}

// Builds a thesaurus in memory from the input lines and walks it with a search callback that needs
// no server.
void Thesaurus(std::string_view input) {
  // Each line a record in the stored one-line form.
  std::vector<talum::AnswerList> records;
  for (const talum::TaggedLine& line : talum::SplitLines(input)) {
    talum::AnswerList record;
    talum::StoredLineToRec(line.text, record);
    records.push_back(std::move(record));
  }
  // Each record is indexed twice: under the quoted "T=" term of its uppercased term, and under the
  // quoted "U=" term of its uppercased broader term.
  std::map<std::string, std::vector<talum::AnswerList>> by_term;
  for (const talum::AnswerList& record : records) {
    const talum::TezTerm term = talum::ReadTezTerm(record);
    by_term[talum::QuotedTerm("T=", talum::Utf8UpperCase(term.term), false)].push_back(record);
    by_term[talum::QuotedTerm("U=", talum::Utf8UpperCase(term.broader), false)].push_back(record);
  }
  size_t searches = 0;
  // Counts every call so the loop below can bound how many searches one chain makes. An unknown
  // expression yields an empty result.
  const talum::TezSearch search = [&](const std::string& expression) {
    ++searches;
    const auto found = by_term.find(expression);
    return found == by_term.end() ? std::vector<talum::AnswerList>{} : found->second;
  };
  // Records that name each other as broader terms form a cycle. The chain walk must still stop
  // within one more term and one more search than the thesaurus holds records.
  for (const talum::AnswerList& record : records) {
    const size_t before = searches;
    const std::vector<std::string> chain = talum::BroaderChain(search, talum::ReadTezTerm(record));
    // A chain never walks more terms than the thesaurus holds.
    if (chain.size() > records.size() + 1 || searches - before > records.size() + 1) __builtin_trap();
    talum::TezViewLines(record, 2, [](int n) { return std::to_string(n); }, [](const std::string&) { return 1; });
  }
  // These calls only exercise the row builder and the children lookup, the latter with an empty
  // expression.
  talum::TezRows(records);
  talum::TezChildren(search, "");
}

// Each input line is read as a posting, with its own length as the count. A posting with a
// non-zero MFN must have a positive tag and a positive occurrence.
void Postings(std::string_view input) {
  for (const talum::TaggedLine& line : talum::SplitLines(input)) {
    const talum::Posting posting = talum::ReadPosting(static_cast<int>(line.text.size()), line.text);
    if (posting.mfn != 0 && (posting.tag <= 0 || posting.occurrence <= 0)) __builtin_trap();
  }
}

}  // namespace

// The first byte picks one of five readers, and the rest is that reader's input. Empty data
// returns at once, and a single byte gives an empty input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: TreeFile(input); break;
    case 1: Sources(input); break;
    case 2: FormatFile(input); break;
    case 3: Thesaurus(input); break;
    default: Postings(input); break;
  }
  return 0;
}
