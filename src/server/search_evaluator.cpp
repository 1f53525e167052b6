// Evaluation of a parsed search expression over posting lists. Every intermediate
// result is a sorted list of postings, so that occurrence and adjacency operators
// also apply to the results of other operators.

#include <algorithm>
#include <iterator>

#include "server/search_expression.h"

namespace talum {
namespace {

using Postings = std::vector<Posting>;

// Sorted unique MFNs of a posting list.
std::vector<int32_t> MfnsOf(const Postings& list) {
  // Equal MFNs must lie next to each other, which the sorted lists give; duplicates from several
  // tags or positions collapse to one.
  std::vector<int32_t> mfns;
  for (const Posting& p : list) {
    if (mfns.empty() || mfns.back() != p.mfn) mfns.push_back(p.mfn);
  }
  return mfns;
}

bool Contains(const std::vector<int32_t>& sorted, int32_t mfn) {
  return std::binary_search(sorted.begin(), sorted.end(), mfn);
}

Postings Merge(const Postings& a, const Postings& b) {
  Postings out;
  out.reserve(a.size() + b.size());
  // set_union keeps a posting found in both lists once, so the result stays sorted.
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

Postings KeepIf(const Postings& list, const std::vector<int32_t>& mfns, bool wanted) {
  Postings out;
  for (const Posting& p : list) {
    // Keeps postings whose MFN is in mfns when wanted is true, and those whose MFN is not when it
    // is false.
    if (Contains(mfns, p.mfn) == wanted) out.push_back(p);
  }
  return out;
}

// Postings of both sides that have a partner on the other side with the same key.
template <typename Key>
Postings Paired(const Postings& a, const Postings& b, Key key) {
  // Keys are sorted for the lookups. Example: for same occurrence the key zeroes pos, so
  // {7,200,1,3} in a pairs with {7,200,1,5} in b.
  std::vector<decltype(key(Posting{}))> keys_a, keys_b;
  for (const Posting& p : a) keys_a.push_back(key(p));
  for (const Posting& p : b) keys_b.push_back(key(p));
  std::sort(keys_a.begin(), keys_a.end());
  std::sort(keys_b.begin(), keys_b.end());
  Postings out;
  for (const Posting& p : a) {
    if (std::binary_search(keys_b.begin(), keys_b.end(), key(p))) out.push_back(p);
  }
  for (const Posting& p : b) {
    if (std::binary_search(keys_a.begin(), keys_a.end(), key(p))) out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  // Postings from both sides are joined, sorted and made unique, so the result is again a sorted
  // list.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Postings of b that follow a posting of a directly in the same occurrence.
Postings Adjacent(const Postings& a, const Postings& b) {
  Postings out;
  for (const Posting& q : b) {
    const Posting before{q.mfn, q.tag, q.occ, q.pos - 1};
    // Position 1 has no predecessor. Example: {7,200,1,3} in b is kept when a holds {7,200,1,2};
    // the lookup relies on a being sorted.
    if (q.pos > 1 && std::binary_search(a.begin(), a.end(), before)) out.push_back(q);
  }
  return out;
}

std::vector<int32_t> UnionOf(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::vector<int32_t> out;
  out.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

std::vector<int32_t> IntersectionOf(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::vector<int32_t> out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

std::vector<int32_t> DifferenceOf(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::vector<int32_t> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

class Evaluator {
 public:
  Evaluator(const SearchExpression& expression, PostingSource& source, WorkBudget& budget,
            std::vector<KeptTerm>* kept)
      : expression_(expression), source_(source), budget_(budget), kept_(kept) {}

  // The MFNs a node finds. "+", "*" and "^" work on MFN lists alone; only the
  // occurrence and adjacency operators need whole postings below them.
  int EvaluateMfns(int index, std::vector<int32_t>& out) {
    const SearchNode& node = expression_.nodes[index];
    using Kind = SearchNode::Kind;
    // Terms and occurrence or adjacency nodes are evaluated as postings, then reduced to their
    // MFNs.
    if (node.kind != Kind::kOr && node.kind != Kind::kAnd && node.kind != Kind::kNot) {
      Postings postings;
      const int code = Evaluate(index, postings);
      if (code == 0) out = MfnsOf(postings);
      // Each term records its term text, truncation, tags and the number of MFNs it found.
      if (code == 0 && kept_ && node.kind == Kind::kTerm) {
        kept_->push_back({node.term, node.truncated, node.tags, out.size(), {}});
      }
      return code;
    }
    std::vector<int32_t> left, right;
    int code = EvaluateMfns(node.left, left);
    if (code == 0) code = EvaluateMfns(node.right, right);
    if (code != 0) return code;
    // "+" unites, "*" intersects and "^" takes the left MFNs absent on the right.
    if (node.kind == Kind::kOr) out = UnionOf(left, right);
    else if (node.kind == Kind::kAnd) out = IntersectionOf(left, right);
    else out = DifferenceOf(left, right);
    return 0;
  }

  // The postings a node finds.
  int Evaluate(int index, Postings& out) {
    const SearchNode& node = expression_.nodes[index];
    if (node.kind == SearchNode::Kind::kTerm) {
      // The shared budget is checked before every term, so a spent budget stops the rest of the
      // expression.
      if (budget_.Spent()) return kCodeWorkBudgetSpent;
      const size_t room = budget_.PostingsLeft();
      const int code = node.truncated ? source_.PrefixPostings(node.term, out, room)
                                      : source_.Postings(node.term, out, room);
      // The spend covers every posting read, including those the tag filter below removes.
      if (!budget_.SpendPostings(out.size())) return kCodeWorkBudgetSpent;
      if (!node.tags.empty()) {
        std::erase_if(out, [&node](const Posting& p) {
          return std::find(node.tags.begin(), node.tags.end(), p.tag) == node.tags.end();
        });
      }
      return code;
    }
    Postings left, right;
    int code = Evaluate(node.left, left);
    if (code == 0) code = Evaluate(node.right, right);
    if (code != 0) return code;
    switch (node.kind) {
      case SearchNode::Kind::kOr: out = Merge(left, right); break;
      case SearchNode::Kind::kAnd: {
        const auto left_mfns = MfnsOf(left);
        const auto right_mfns = MfnsOf(right);
        // Each side keeps only the postings whose MFN also occurs on the other side, so positions
        // from both survive for operators above.
        out = Merge(KeepIf(left, right_mfns, true), KeepIf(right, left_mfns, true));
        break;
      }
      case SearchNode::Kind::kNot: out = KeepIf(left, MfnsOf(right), false); break;
      case SearchNode::Kind::kSameOccurrence:
        out = Paired(left, right, [](const Posting& p) { return Posting{p.mfn, p.tag, p.occ, 0}; });
        break;
      case SearchNode::Kind::kSameField:
        out = Paired(left, right, [](const Posting& p) { return Posting{p.mfn, p.tag, 0, 0}; });
        break;
      case SearchNode::Kind::kAdjacent: out = Adjacent(left, right); break;
      case SearchNode::Kind::kTerm: break;
    }
    return 0;
  }

 private:
  const SearchExpression& expression_;
  PostingSource& source_;
  WorkBudget& budget_;  // the request's, shared by every term
  std::vector<KeptTerm>* kept_;
};

}  // namespace

int EvaluateSearch(const SearchExpression& expression, PostingSource& source,
                   std::vector<int32_t>& mfns, WorkBudget& budget, std::vector<KeptTerm>* kept) {
  mfns.clear();
  // A negative root means there is no parsed tree to evaluate.
  if (expression.root < 0) return kCodeBadExpression;
  Evaluator evaluator(expression, source, budget, kept);
  return evaluator.EvaluateMfns(expression.root, mfns);
}

}  // namespace talum
