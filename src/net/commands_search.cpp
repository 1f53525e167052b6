// Commands K and R: searching by expression, sequentially and in full texts.
#include "net/answer_reshape.h"
#include "net/command_request.h"
#include "net/commands.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {

int Search(ExchangeEngine& engine, std::string_view database, std::string_view expression,
           int count, AnswerList& answer, std::string_view format, int first) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'K');
    // Parameter order is database, expression, count, first, format: the count comes before the
    // first hit number.
    request.Line(database).Line(expression).Line(count).Line(first).Line(format);
    const int result = engine.Exchange(request.Take(), answer);
    return result == kExchangeOk ? ReshapeSearch(answer) : result;
  });
}

int SearchSequential(ExchangeEngine& engine, std::string_view database,
                     std::string_view expression, int count, AnswerList& answer,
                     std::string_view sequential_expression, int last_mfn, int first_mfn,
                     std::string_view format, int first) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'K');
    request.Line(database).Line(expression).Line(count).Line(first).Line(format);
    // The MFN range goes first MFN then last MFN, the reverse of the order in the function's own
    // signature.
    request.Line(first_mfn).Line(last_mfn).Line(sequential_expression);
    const int result = engine.Exchange(request.Take(), answer);
    return result == kExchangeOk ? ReshapeSearch(answer) : result;
  });
}

int SearchFullText(ExchangeEngine& engine, std::string_view database, std::string_view query,
                   int count, int first, std::string_view format, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'R');
    // R sends an empty expression line, count, first and format, then "0", "0" and an empty line,
    // and last the line built from the query and the engine's full-text settings.
    request.Line(database).Line("").Line(count).Line(first).Line(format);
    request.Line("0").Line("0").Line("").Line(FullTextLine(query, engine.FullText()));
    const int result = engine.Exchange(request.Take(), answer);
    return result == kExchangeOk ? ReshapeSearch(answer) : result;
  });
}

// Stores settings in the engine only: nothing is sent and the busy state is not checked; the next
// SearchFullText reads them through FullTextLine.
void SetFullTextSettings(ExchangeEngine& engine, bool morphology, std::string_view prefix,
                         std::string_view number, int maximum, std::string_view extra) {
  FullTextSettings& settings = engine.FullText();
  settings.morphology = morphology;
  settings.prefix = prefix;
  settings.number = number;
  settings.maximum = maximum;
  settings.extra = extra;
}

int RunSearchQuery(ExchangeEngine& engine, std::string_view database, std::string_view query,
                   int count, int first, std::string_view format, AnswerList& answer) {
  if (query.starts_with('?')) {
    // Lines after the "?"; padding to four lines makes indexes 0 to 3 valid, with missing lines
    // empty.
    AnswerList lines = SplitLines(query.substr(1));
    lines.resize(std::max<size_t>(lines.size(), 4));
    // Empty or non-number MFN lines become 1, e.g. "?S\n\n100\nE" searches E sequentially with S
    // over MFNs 1 to 100.
    return SearchSequential(engine, database, lines[3].text, count, answer, lines[0].text,
                            StrToIntDef(lines[2].text, 1), StrToIntDef(lines[1].text, 1), format,
                            first);
  }
  if (query.starts_with('!')) {
    // The "!" is dropped before the query reaches SearchFullText.
    return SearchFullText(engine, database, query.substr(1), count, first, format, answer);
  }
  return Search(engine, database, query, count, answer, format, first);
}

}  // namespace talum
