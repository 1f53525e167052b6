// Commands H, P, I and V: dictionary terms, postings and term locations.
#include "net/answer_reshape.h"
#include "net/command_request.h"
#include "net/commands.h"

namespace talum {
namespace {

// Shared by H and P: a null `format` sends no format line, leaving three parameter lines. kFail
// makes any result line without "#" fail the whole reshaping, returning 2 though the exchange
// succeeded.
int ReadTermList(ExchangeEngine& engine, char command, std::string_view database,
                 std::string_view start, int count, const std::string_view* format,
                 AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, command);
    request.Line(database).Line(start).Line(count);
    if (format) request.Line(*format);
    const int result = engine.Exchange(request.Take(), answer);
    return result == kExchangeOk ? SplitTaggedLines(answer, 1, UntaggedLine::kFail) : result;
  });
}

}  // namespace

int ReadTerms(ExchangeEngine& engine, std::string_view database, std::string_view start,
              int count, AnswerList& answer) {
  return ReadTermList(engine, 'H', database, start, count, nullptr, answer);
}

int ReadTermsFormatted(ExchangeEngine& engine, std::string_view database,
                       std::string_view start, int count, std::string_view format,
                       AnswerList& answer) {
  // The pointer to `format` stays valid because ReadTermList finishes before this function
  // returns.
  return ReadTermList(engine, 'H', database, start, count, &format, answer);
}

int ReadTermsBackward(ExchangeEngine& engine, std::string_view database, std::string_view start,
                      int count, AnswerList& answer) {
  return ReadTermList(engine, 'P', database, start, count, nullptr, answer);
}

int ReadTermsBackwardFormatted(ExchangeEngine& engine, std::string_view database,
                               std::string_view start, int count, std::string_view format,
                               AnswerList& answer) {
  return ReadTermList(engine, 'P', database, start, count, &format, answer);
}

// 255 bytes, each 0xFF, used as the start term for reading a dictionary backwards from its end.
std::string LastTermMark() { return std::string(255, '\xFF'); }

int ReadPostings(ExchangeEngine& engine, std::string_view database, std::string_view term,
                 int first, AnswerList& answer, int second) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'I');
    // Parameters: database, first, second, an empty format line, then the term; lines are cut
    // before "#" only when `second` is 0, otherwise they stay as received.
    request.Line(database).Line(first).Line(second).Line("").Line(term);
    const int result = engine.Exchange(request.Take(), answer);
    if (result == kExchangeOk && second == 0) ReshapePostingsCut(answer);
    return result;
  });
}

int ReadPostingsFormatted(ExchangeEngine& engine, std::string_view database,
                          std::string_view term, int first, AnswerList& postings,
                          AnswerList& texts, std::string_view format, int second) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'I');
    // The format takes the fourth line; on success each answer line is split into a posting kept
    // in `postings` and its text moved to `texts`.
    request.Line(database).Line(first).Line(second).Line(format).Line(term);
    const int result = engine.Exchange(request.Take(), postings);
    return result == kExchangeOk ? ReshapePostingsFormatted(postings, texts) : result;
  });
}

int ReadPostingsMulti(ExchangeEngine& engine, std::string_view database, const AnswerList& terms,
                      AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'I');
    // First and second go as "0" and no format is sent; each term follows on its own line.
    request.Line(database).Line("0").Line("0").Line("");
    for (const TaggedLine& term : terms) request.Line(term.text);
    const int result = engine.Exchange(request.Take(), answer);
    // Lines without "#" keep their text and take their number as tag, 0 when the text is not a
    // number.
    return result == kExchangeOk ? SplitTaggedLines(answer, 1, UntaggedLine::kKeepTextNumberTag)
                                 : result;
  });
}

int ReadTermLocations(ExchangeEngine& engine, std::string_view database, int number,
                      const AnswerList& terms, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'V');
    // Database and number, then each term on its own line; the answer is left as received.
    request.Line(database).Line(number);
    for (const TaggedLine& term : terms) request.Line(term.text);
    return engine.Exchange(request.Take(), answer);
  });
}

}  // namespace talum
