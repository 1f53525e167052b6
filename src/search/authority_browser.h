#pragma once
// An authority source of the multi-source search: its formats, the pages of
// its dictionary (a portion of terms with the first posting of each and the
// records of those postings held in a cache), the fragment search over its
// headings and see-references, and the look-up of a related heading.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "search/authority_formats.h"
#include "search/search_source.h"
#include "search/vocabulary_requests.h"

namespace talum {

class ExchangeEngine;
class FormatEngine;
class ServerResources;

struct HeadingRow {
  std::string kind;  // "3", "0", "1" or empty (see HeadingKind)
  int tag = 0;
  int occurrence = 0;
  std::string text;  // the display text
  std::string key;   // the key text (upper-cased in fragment rows, where it sorts them)
  int mfn = 0;
};

class AuthorityBrowser {
 public:
  AuthorityBrowser(ExchangeEngine& engine, FormatEngine& formats, ServerResources& resources)
      : engine_(engine), formats_(formats), resources_(resources) {}

  // Takes a source's parameters and loads its formats (a format file from the
  // authority database's folder); the held portion and cache are dropped.
  void SetSource(const AuthorityParams& params);
  const AuthorityParams& params() const { return params_; }
  const AuthorityFormats& formats() const { return formats_text_; }

  // Up to `rows` rows of the dictionary from `start` (prefix and typed key):
  // the terms that begin with the prefix, each shown through its first posting.
  // The held portion serves while `start` lies inside it with `rows` terms after
  // it; otherwise `rows` x `portion_factor` terms are read anew. A failed
  // request leaves the rows that could be filled.
  std::vector<HeadingRow> Page(std::string_view start, int rows, int portion_factor);

  // The rows of the records whose headings hold every word (upper case) of
  // `words`: one per heading and one per see-reference, sorted by key; nullopt
  // when the search failed.
  std::optional<std::vector<HeadingRow>> Fragment(const std::vector<std::string>& words);

  // The three texts of a field occurrence of the record `mfn`.
  std::string DisplayText(int mfn, int tag, int occurrence);
  std::string TermText(int mfn, int tag, int occurrence);
  std::string KeyText(int mfn, int tag, int occurrence);

  // The record: from the cache, otherwise read from the server; nullptr when it
  // cannot be read.
  AnswerList* Record(int mfn);

  // The heading a related line names: the first posting of the prefix and the
  // key text, with the display text of that posting's field; nullopt when the
  // dictionary has no such term.
  std::optional<HeadingRow> Related(std::string_view key_text);

 private:
  struct PortionTerm {
    std::string term;
    Posting posting;
  };
  bool ReadPortion(const std::string& start, int count);
  std::string Text(const std::string& format, int mfn, int tag, int occurrence);
  HeadingRow Row(int mfn, int tag, int occurrence);

  ExchangeEngine& engine_;
  FormatEngine& formats_;
  ServerResources& resources_;
  AuthorityParams params_;
  AuthorityFormats formats_text_;
  std::vector<PortionTerm> portion_;
  bool portion_is_last_ = false;  // the dictionary ends inside the portion
  std::map<int, AnswerList> cache_;
};

}  // namespace talum
