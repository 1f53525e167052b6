#include "output/export_sources.h"

#include <algorithm>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {

ServerExportSource::ServerExportSource(ExchangeEngine& engine, std::string database, int portion_size)
    : engine_(engine), database_(std::move(database)), portion_size_(std::max(portion_size, 1)) {}

void ServerExportSource::AskWith(std::string format, bool keep_empty_texts) {
  format_ = std::move(format);
  keep_empty_ = keep_empty_texts;
}

bool ServerExportSource::Succeeded(int result, std::string request) {
  if (result == kExchangeOk && !answer_.empty()) {
    const auto code = ParseInt(answer_[0].text);
    if (code && *code >= 0) return true;
  }
  SourceFailure failure;
  failure.exchange = result;
  failure.return_code = answer_.empty() ? 0 : StrToIntDef(answer_[0].text, kCodeAnswerNotOurs);
  failure.request = std::move(request);
  failure_ = std::move(failure);
  return false;
}

void ServerExportSource::TakeRecords(size_t first, AnswerList& portion) {
  for (size_t i = first; i < answer_.size(); ++i) {
    TaggedLine& line = answer_[i];
    if (line.tag < 0 || (line.text.empty() && !keep_empty_)) continue;
    // The lines are moved out of answer_, and the next request refills it.
    portion.push_back(std::move(line));
  }
}

SearchExportSource::SearchExportSource(ExchangeEngine& engine, std::string database, std::string query,
                                       int portion_size, std::vector<int32_t> skip,
                                       std::optional<MfnRange> range)
    : ServerExportSource(engine, std::move(database), portion_size),
      query_(std::move(query)),
      skip_(std::move(skip)),
      range_(range) {
  // The list is sorted so that NextPortion can test each hit with binary_search.
  std::sort(skip_.begin(), skip_.end());
}

bool SearchExportSource::NextPortion(AnswerList& portion) {
  portion.clear();
  if (done_) return false;
  // Hits are numbered from 1: with 1000 already fetched, the next request starts at hit 1001.
  const int first = static_cast<int>(fetched_ + 1);
  const int result =
      RunSearchQuery(engine_, database_, query_, portion_size_, first, format_, answer_);
  if (!Succeeded(result, "hits " + std::to_string(first) + " on")) return false;
  expected_ = answer_.size() > 1 ? StrToIntDef(answer_[1].text, 0) : 0;
  const size_t received = answer_.size() > 2 ? answer_.size() - 2 : 0;
  if (received == 0) return false;
  fetched_ += static_cast<int64_t>(received);
  // With 2500 hits and portions of 1000, this becomes true after the third request (1000, 2000,
  // 2500). Skipped and out-of-range hits still count as fetched.
  done_ = fetched_ >= expected_;
  for (size_t i = 2; i < answer_.size(); ++i) {
    TaggedLine& line = answer_[i];
    if (line.tag < 0 || (line.text.empty() && !keep_empty_)) continue;
    if (std::binary_search(skip_.begin(), skip_.end(), line.tag)) continue;
    if (range_ && line.tag < range_->from) continue;
    if (range_ && line.tag > range_->to) {
      // Hits come in MFN order: nothing after this one lies in the range.
      done_ = true;
      break;
    }
    portion.push_back(std::move(line));
  }
  // Returns true even when every hit was filtered out: the portion is then empty, but more
  // portions may follow.
  return true;
}

MfnListExportSource::MfnListExportSource(ExchangeEngine& engine, std::string database,
                                         std::vector<int32_t> mfns, int portion_size)
    : ServerExportSource(engine, std::move(database), portion_size), mfns_(std::move(mfns)) {
  expected_ = static_cast<int64_t>(mfns_.size());
}

bool MfnListExportSource::NextPortion(AnswerList& portion) {
  portion.clear();
  // fetched_ is also the index of the next MFN in the list.
  const size_t first = static_cast<size_t>(fetched_);
  if (first >= mfns_.size()) return false;
  const size_t end = std::min(mfns_.size(), first + static_cast<size_t>(portion_size_));
  // The request is the line "2" followed by the MFNs of this portion.
  request_.assign(1, TaggedLine{"2", 0});
  for (size_t i = first; i < end; ++i) request_.push_back({std::to_string(mfns_[i]), 0});
  const int result = FormatRecords(engine_, database_, request_, format_, answer_);
  if (!Succeeded(result, "records " + request_[1].text + " on of the list")) return false;
  // The counter advances only after success, so a failed portion is never counted as fetched.
  fetched_ = static_cast<int64_t>(end);
  TakeRecords(1, portion);
  return true;
}

MfnRangeExportSource::MfnRangeExportSource(ExchangeEngine& engine, std::string database, MfnRange range,
                                           int portion_size)
    : ServerExportSource(engine, std::move(database), portion_size), range_(range) {
  // The count is taken in 64 bits. A range whose `to` lies below `from` expects nothing, so
  // NextPortion returns false at once; from 1 to 10 gives 10.
  expected_ = range_.to >= range_.from ? int64_t{range_.to} - range_.from + 1 : 0;
}

bool MfnRangeExportSource::NextPortion(AnswerList& portion) {
  portion.clear();
  if (fetched_ >= expected_) return false;
  const int64_t first = range_.from + fetched_;
  // Starting from 101 with portions of 50, first is 101 and last is 150; fetched_ then becomes 50,
  // so the next request starts at 151.
  const int64_t last = std::min<int64_t>(range_.to, first + portion_size_ - 1);
  // The request is "0" followed by the first and last MFN.
  request_ = {{"0", 0}, {std::to_string(first), 0}, {std::to_string(last), 0}};
  const int result = FormatRecords(engine_, database_, request_, format_, answer_);
  if (!Succeeded(result, "records " + request_[1].text + " to " + request_[2].text)) return false;
  fetched_ = last - range_.from + 1;
  TakeRecords(1, portion);
  return true;
}

int32_t HighestMfn(const AnswerList& max_mfn_answer) {
  if (max_mfn_answer.empty()) return 0;
  // An answer of "501" gives 500, and a missing, non-numeric or below-1 line gives 0.
  return std::max(StrToIntDef(max_mfn_answer[0].text, 0) - 1, 0);
}

}  // namespace talum
