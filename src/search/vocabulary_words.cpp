/*
 * Turns a typed fragment into search words and then into a search expression. FragmentWords reads
 * the database's stop-word file, converting and trimming each non-blank line, and splits the
 * upper-cased fragment with those stop words and the letter table. FragmentExpression then joins
 * the words as truncated keyword terms.
 */
#include "search/vocabulary_words.h"

#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/text_functions.h"
#include "station/quoted_term.h"

namespace talum {

std::vector<std::string> FragmentWords(ServerResources& resources, std::string_view database,
                                       std::string_view fragment, const LetterSet* letters) {
  AnswerList lines;
  resources.GetServerText(kDatabaseSettings, database, std::string(database) + ".STW", lines);
  std::vector<std::string> stop_words;
  for (const TaggedLine& line : lines) {
    const std::string word(Trim(AnsiToUtf8(line.text)));
    if (!word.empty()) stop_words.push_back(word);
  }
  std::vector<std::string> words;
  for (TaggedLine& word : SplitWords(Utf8UpperCase(fragment), stop_words, false, letters))
    words.push_back(std::move(word.text));
  return words;
}

std::string FragmentExpression(const std::vector<std::string>& words) {
  std::string expression;
  for (const std::string& word : words) {
    // The '*' goes only between terms, so one word gives a single term and an empty list gives an
    // empty expression.
    if (!expression.empty()) expression += '*';
    expression += QuotedTerm("K=", word, true);
  }
  return expression;
}

}  // namespace talum
