// Commands C, D and G: reading, writing and formatting records.
#include "net/answer_reshape.h"
#include "net/command_request.h"
#include "net/commands.h"
#include "records/record.h"

namespace talum {

int ReadRecord(ExchangeEngine& engine, std::string_view database, int mfn, bool lock,
               AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'C');
    // Parameters: database, MFN, lock flag 1 or 0, an empty line, then a final line feed;
    // ReshapeReadRecord gets the requested MFN to tag the "-605" line of a locked record.
    request.Line(database).Line(mfn).Line(lock ? 1 : 0).Line("").EndLine();
    const int result = engine.Exchange(request.Take(), answer);
    if (result == kExchangeOk) ReshapeReadRecord(answer, mfn, lock);
    return result;
  });
}

int WriteRecord(ExchangeEngine& engine, std::string_view database, int lock, int actualize,
                AnswerList& answer, AnswerList& record) {
  if (record.size() > 1 && record[1].text == std::to_string(kCodeRecordUnavailable)) {
    return kExchangeFailed;
  }
  std::string wire = RecToWireLine(record);
  // An empty wire line means the record is too short to send.
  if (wire.empty()) return kExchangeFailed;
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'D');
    request.Line(database).Line(lock).Line(actualize).Line(wire);
    const int result = engine.Exchange(request.Take(), answer);
    // On success ReshapeWriteRecord rewrites `record` from the answer as well, and its result
    // replaces the exchange result.
    return result == kExchangeOk ? ReshapeWriteRecord(answer, record) : result;
  });
}

int WriteRecords(ExchangeEngine& engine, std::string_view database, int lock, int actualize,
                 AnswerList& answer, AnswerList& records) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'D');
    request.Line(database).Line(lock).Line(actualize);
    for (const TaggedLine& entry : records) {
      // Entries with no wire line are skipped; ReshapeWriteRecords pairs answer line k+1 with the
      // k-th entry that was sent, so it must see the same skips.
      const std::string wire = WireLineOfStoredRecord(entry.text);
      if (!wire.empty()) request.Line(wire);
    }
    const int result = engine.Exchange(request.Take(), answer);
    return result == kExchangeOk ? ReshapeWriteRecords(answer, records) : result;
  });
}

int FormatRecords(ExchangeEngine& engine, std::string_view database, const AnswerList& mfns,
                  std::string_view format, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'G');
    request.Line(database).Line(format);
    if (!mfns.empty() && mfns[0].text == "0") {
      request.Line("0");
      request.Line(mfns.size() > 1 ? mfns[1].text : "0");
      request.Line(mfns.size() > 2 ? mfns[2].text : "0");
    } else {
      request.Line("2");
      for (size_t i = 1; i < mfns.size(); ++i) request.Line(mfns[i].text);
    }
    const int result = engine.Exchange(request.Take(), answer);
    // Lines from 1 on become tagged; a line without "#" gets empty text and its number (or 0) as
    // tag.
    return result == kExchangeOk ? SplitTaggedLines(answer, 1, UntaggedLine::kNumberTag) : result;
  });
}

int FormatRecord(ExchangeEngine& engine, std::string_view database, std::string_view format,
                 int mfn, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'G');
    // "1" and a single MFN; the answer is left as received.
    request.Line(database).Line(format).Line("1").Line(mfn);
    return engine.Exchange(request.Take(), answer);
  });
}

int FormatVirtualRecord(ExchangeEngine& engine, std::string_view database,
                        std::string_view format, const AnswerList& record, AnswerList& answer) {
  std::string wire = RecToWireLine(record);
  if (wire.empty()) return kExchangeFailed;
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'G');
    // "-2" tells the server the record follows whole, as its one-line form.
    request.Line(database).Line(format).Line("-2").Line(wire);
    return engine.Exchange(request.Take(), answer);
  });
}

}  // namespace talum
