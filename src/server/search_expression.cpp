/*
 * Turns the text of a search into a flat tree of SearchNode entries and passes it to the
 * evaluator. A Scanner hands out one token at a time, and a recursive-descent Parser reads them
 * through its token_ field, with one function per precedence level calling the next tighter one.
 * Each term or operator is appended to the caller's SearchExpression and referred to by its index.
 * Any failure returns -1 up the calls, and only the first reason is kept.
 */
#include "server/search_expression.h"

#include <cctype>

#include "records/code_page.h"

namespace talum {
namespace {

enum class Token { kTerm, kOr, kAnd, kNot, kSameOccurrence, kSameField, kAdjacent, kOpen,
                   kClose, kEnd, kError };

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Reads the next token; a term's text goes to term().
  Token Next() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return Token::kEnd;
    const char c = text_[pos_];
    switch (c) {
      case '+': ++pos_; return Token::kOr;
      case '*': ++pos_; return Token::kAnd;
      case '^': ++pos_; return Token::kNot;
      case '.': ++pos_; return Token::kAdjacent;
      case ')': ++pos_; return Token::kClose;
      case '(': {
        // "(F)" and "(G)" are operators in either case only when exactly one letter sits between
        // the brackets, so "(F)" is always the operator and never a group holding the term F;
        // "(X)" or "(FA)" open a group.
        if (pos_ + 2 < text_.size() && text_[pos_ + 2] == ')') {
          const char op = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_ + 1])));
          if (op == 'F' || op == 'G') {
            pos_ += 3;
            return op == 'F' ? Token::kSameOccurrence : Token::kSameField;
          }
        }
        ++pos_;
        return Token::kOpen;
      }
      case '"': {
        // A quoted term ends at the next quote, with no escape, so it may hold spaces and operator
        // signs.
        const size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) {
          error_ = "a quoted term is not closed";
          return Token::kError;
        }
        term_ = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return ReadTags() ? Token::kTerm : Token::kError;
      }
      // An unquoted term runs up to white space, a sign from the set below, a quote or a "/("
      // qualifier. '.' is not in that set, so "A.B" is one term while "A . B" is adjacency.
      default: {
        const size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               std::string_view("+*^()\"").find(text_[pos_]) == std::string_view::npos &&
               text_.substr(pos_, 2) != "/(") {
          ++pos_;
        }
        term_ = text_.substr(start, pos_ - start);
        return ReadTags() ? Token::kTerm : Token::kError;
      }
    }
  }
  std::string_view term() const { return term_; }
  const std::vector<int32_t>& tags() const { return tags_; }
  const std::string& error() const { return error_; }

 private:
  // The field qualifier right after a term: "/(" tag { "," tag } ")".
  bool ReadTags() {
    tags_.clear();
    // Without a qualifier, tags stays empty, which means every field.
    if (text_.substr(pos_, 2) != "/(") return true;
    const size_t close = text_.find(')', pos_ + 2);
    if (close == std::string_view::npos) {
      error_ = "a field qualifier is not closed";
      return false;
    }
    std::string_view list = text_.substr(pos_ + 2, close - pos_ - 2);
    pos_ = close + 1;
    while (true) {
      const size_t comma = list.find(',');
      const std::string_view item = list.substr(0, comma);
      int32_t tag = 0;
      // Each item must be 1 to 9 digits, which keeps it below the int32_t limit; "/(200,300)"
      // gives {200, 300}. An empty item ("/()", "1,,2"), a sign, a space or a 33rd tag rejects the
      // term.
      bool digits = !item.empty() && item.size() <= 9;
      for (const char c : item) {
        digits = digits && c >= '0' && c <= '9';
        tag = tag * 10 + (c - '0');
      }
      if (!digits || tags_.size() >= kMaxTermTags) {
        error_ = "a field qualifier holds something other than field tags";
        return false;
      }
      tags_.push_back(tag);
      if (comma == std::string_view::npos) return true;
      list.remove_prefix(comma + 1);
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string_view term_;
  std::vector<int32_t> tags_;
  std::string error_;
};

class Parser {
 public:
  Parser(std::string_view text, SearchExpression& out) : scanner_(text), out_(out) {}

  // expression := and-level { "+" and-level }
  int Expression(int depth) {
    // depth counts the open parentheses around this call, which bounds the recursion: 64 nested
    // groups parse, and a 65th fails.
    if (depth > kMaxExpressionDepth) return Fail("parentheses nested too deep");
    int left = AndLevel(depth);
    while (left >= 0 && token_ == Token::kOr) {
      Advance();
      const int right = AndLevel(depth);
      if (right < 0) return -1;
      left = Add(SearchNode::Kind::kOr, left, right);
    }
    return left;
  }

  int Run() {
    // Loads the first token, since every level reads token_ before consuming it.
    Advance();
    const int root = Expression(0);
    if (root < 0) return -1;
    // Anything left after a whole expression fails: a stray ')', or a second operand with no
    // operator, as in "A B".
    if (token_ != Token::kEnd) return Fail(token_ == Token::kClose ? "unbalanced ')'"
                                                                    : "an operator is missing");
    return root;
  }

  const std::string& error() const { return error_; }

 private:
  // and-level := near-level { ("*" | "^") near-level }
  int AndLevel(int depth) {
    int left = NearLevel(depth);
    while (left >= 0 && (token_ == Token::kAnd || token_ == Token::kNot)) {
      const auto kind = token_ == Token::kAnd ? SearchNode::Kind::kAnd : SearchNode::Kind::kNot;
      Advance();
      const int right = NearLevel(depth);
      if (right < 0) return -1;
      left = Add(kind, left, right);
    }
    return left;
  }

  // near-level := primary { ("(F)" | "(G)" | ".") primary }
  int NearLevel(int depth) {
    int left = Primary(depth);
    while (left >= 0 && (token_ == Token::kSameOccurrence || token_ == Token::kSameField ||
                         token_ == Token::kAdjacent)) {
      const auto kind = token_ == Token::kSameOccurrence ? SearchNode::Kind::kSameOccurrence
                        : token_ == Token::kSameField    ? SearchNode::Kind::kSameField
                                                         : SearchNode::Kind::kAdjacent;
      Advance();
      const int right = Primary(depth);
      if (right < 0) return -1;
      left = Add(kind, left, right);
    }
    return left;
  }

  // primary := term | "(" expression ")"
  int Primary(int depth) {
    if (token_ == Token::kTerm) {
      if (++terms_ > kMaxExpressionTerms) return Fail("too many terms");
      SearchNode node;
      // term() and tags() are replaced by the next Advance, so both are copied into the node
      // before it.
      std::string_view text = scanner_.term();
      // Only one trailing '$' is stripped and recorded as truncated, and the rest is upper-cased
      // for comparison.
      if (text.ends_with('$')) {
        node.truncated = true;
        text.remove_suffix(1);
      }
      node.term = Utf8UpperCase(text);
      node.tags = scanner_.tags();
      out_.nodes.push_back(std::move(node));
      Advance();
      return static_cast<int>(out_.nodes.size()) - 1;
    }
    if (token_ == Token::kOpen) {
      Advance();
      const int inner = Expression(depth + 1);
      if (inner < 0) return -1;
      if (token_ != Token::kClose) return Fail("')' is missing");
      Advance();
      return inner;
    }
    if (token_ == Token::kError) return Fail(scanner_.error());
    return Fail(token_ == Token::kEnd ? "the expression ends too early" : "a term is missing");
  }

  // Operands are always pushed before their operator, so the index returned is above both, and the
  // last node is the root.
  int Add(SearchNode::Kind kind, int left, int right) {
    SearchNode node;
    node.kind = kind;
    node.left = left;
    node.right = right;
    out_.nodes.push_back(std::move(node));
    return static_cast<int>(out_.nodes.size()) - 1;
  }

  void Advance() { token_ = scanner_.Next(); }

  int Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return -1;
  }

  Scanner scanner_;
  SearchExpression& out_;
  Token token_ = Token::kEnd;
  size_t terms_ = 0;
  std::string error_;
};

}  // namespace

int ParseSearchExpression(std::string_view text, SearchExpression& expression,
                          std::string* error) {
  // The tree is cleared before parsing and again on failure, so a caller never sees nodes from an
  // earlier or partial parse.
  expression = {};
  if (text.size() > kMaxExpressionBytes) {
    if (error) *error = "expression too long";
    return kCodeBadExpression;
  }
  Parser parser(text, expression);
  expression.root = parser.Run();
  if (expression.root < 0) {
    if (error) *error = parser.error();
    expression = {};
    return kCodeBadExpression;
  }
  return 0;
}

// A malformed text returns the parse code without reading source or spending budget.
int RunSearch(std::string_view text, PostingSource& source, std::vector<int32_t>& mfns,
              WorkBudget& budget, std::vector<KeptTerm>* kept) {
  SearchExpression expression;
  const int code = ParseSearchExpression(text, expression);
  if (code != 0) return code;
  return EvaluateSearch(expression, source, mfns, budget, kept);
}

}  // namespace talum
