#pragma once
// What the format engine needs from outside: server text files and running a
// format on the server. The workstation answers with its command catalogue and
// resource cache, talumd with its own storage, `talum format` with a folder.

#include <cstdint>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

class FormatHost {
 public:
  virtual ~FormatHost() = default;

  // The text of a server file (path code, database, file name), lines ended by CR
  // LF or LF; empty when the file is missing or cannot be fetched. Hosts keep every
  // file for the run, so asking twice costs one fetch. The view stays valid until
  // the next call on the host.
  virtual std::string_view GetServerText(int path_code, std::string_view database,
                                         std::string_view file_name) = 0;

  // Runs a format on the server (FormatVirtualRecord): `format` is "@" and a format
  // name, or "!" and a format text. Fills `answer` with the answer's lines and
  // returns the result of the exchange, which is the format's result when the
  // answer has no line.
  virtual int FormatVirtualRecord(std::string_view database, std::string_view format,
                                  const AnswerList& record, AnswerList& answer) = 0;

  // Only a host that holds the records itself (the server) answers these two; the
  // others leave them to the server, and the run then goes there.
  // Reads record `mfn` of the database: true and the record, false when the host
  // holds no records.
  virtual bool ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) {
    return false;
  }
  // The MFN of the first record holding `term` in the database's dictionary (0 when
  // none): true and mfn, false when the host holds no dictionary.
  virtual bool FirstPosting(std::string_view database, std::string_view term, int32_t& mfn) {
    return false;
  }

  // The dictionary of a database from the term `start` on (ReadTerms): `answer`
  // gets line 0, the return code, then one line per term, its text the term and
  // its tag the number of postings; `count` 0 leaves the number of terms to the
  // server. Returns the result of the exchange. Without a server: no line, 2.
  virtual int ReadTerms(std::string_view database, std::string_view start, int count, AnswerList& answer) {
    answer.clear();
    return 2;
  }

  // The postings of a term (ReadPostings with the two numbers given): `answer`
  // gets line 0, the return code, then one line per posting, which with `second`
  // 0 holds only its MFN. Returns the result of the exchange. Without a server: no
  // line, 2.
  virtual int ReadPostings(std::string_view database, std::string_view term, int first, int second,
                           AnswerList& answer) {
    answer.clear();
    return 2;
  }

  // Changes whenever a file seen earlier may have changed (the host's cache was
  // cleared), so that prepared format texts can be kept until then.
  virtual uint64_t TextGeneration() const { return 0; }
};

}  // namespace talum
