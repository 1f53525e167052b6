// Search expressions: parsing must give a tree or -4, never crash, and a parsed
// tree must evaluate over a small in-memory dictionary.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "server/search_expression.h"

namespace {

class MemorySource : public talum::PostingSource {
 public:
  MemorySource() {
    terms_["K=WAR"] = {{1, 200, 1, 1}, {3, 200, 1, 2}};
    terms_["K=AND"] = {{1, 200, 1, 2}};
    terms_["K=PEACE"] = {{1, 200, 1, 3}, {2, 200, 1, 1}};
    terms_["T=WAR AND PEACE"] = {{1, 200, 1, 1}};
  }
  // An unknown term adds nothing and succeeds; a list that would pass the limit returns the budget
  // code before anything is appended.
  int Postings(std::string_view term, std::vector<talum::Posting>& out, size_t limit) override {
    const auto it = terms_.find(std::string(term));
    if (it == terms_.end()) return 0;
    if (out.size() + it->second.size() > limit) return talum::kCodeWorkBudgetSpent;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return 0;
  }
  // Map order walks every key with the prefix; "K=" gathers K=AND, K=PEACE and K=WAR, five
  // postings, then sorts them because lists from several terms interleave.
  int PrefixPostings(std::string_view prefix, std::vector<talum::Posting>& out,
                     size_t limit) override {
    for (auto it = terms_.lower_bound(std::string(prefix));
         it != terms_.end() && it->first.starts_with(prefix); ++it) {
      if (out.size() + it->second.size() > limit) return talum::kCodeWorkBudgetSpent;
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
    std::sort(out.begin(), out.end());
    return 0;
  }

 private:
  std::map<std::string, std::vector<talum::Posting>> terms_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static so the dictionary is built once; its methods only read terms_.
  static MemorySource source;
  std::vector<int32_t> mfns;
  talum::WorkBudget budget;
  const int code = talum::RunSearch(std::string_view(reinterpret_cast<const char*>(data), size),
                                    source, mfns, budget);
  // Success, a bad expression or a spent budget are the only codes accepted.
  if (code != 0 && code != talum::kCodeBadExpression && code != talum::kCodeWorkBudgetSpent) {
    __builtin_trap();
  }
  return 0;
}
