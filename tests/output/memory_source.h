#pragma once
// Records for the export tests: a record list made from fields, and a source that
// hands out portions of such records from memory.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "net/protocol.h"
#include "output/export_source.h"
#include "records/record.h"

namespace talum::testing {

inline AnswerList Record(int32_t mfn, std::initializer_list<TaggedLine> fields) {
  AnswerList record;
  RecNew(record);
  record[1].tag = mfn;
  record.insert(record.end(), fields);
  return record;
}

// Portions of records from memory, and the failure that ends them if any.
class MemorySource : public ExportSource {
 public:
  explicit MemorySource(std::vector<std::vector<AnswerList>> portions) : portions_(std::move(portions)) {
    for (const auto& portion : portions_) expected_ += static_cast<int64_t>(portion.size());
  }

  bool NextPortion(AnswerList& portion) override {
    portion.clear();
    if (next_ >= portions_.size()) {
      if (fail_at_end) failure_ = SourceFailure{kExchangeOk, -3, "hits 3 on"};
      return false;
    }
    for (const AnswerList& record : portions_[next_]) portion.push_back({RecToStoredLine(record), RecMfn(record)});
    fetched_ += static_cast<int64_t>(portions_[next_].size());
    ++next_;
    return true;
  }
  int64_t Fetched() const override { return fetched_; }
  int64_t Expected() const override { return expected_; }
  const std::optional<SourceFailure>& Failure() const override { return failure_; }

  bool fail_at_end = false;

 private:
  std::vector<std::vector<AnswerList>> portions_;
  size_t next_ = 0;
  int64_t fetched_ = 0;
  int64_t expected_ = 0;
  std::optional<SourceFailure> failure_;
};

}  // namespace talum::testing
