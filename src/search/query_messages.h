#pragma once
// The catalogue messages of the query area: captions of its controls, the
// words of descriptions and hints, and its message boxes.

namespace talum::msg {

inline constexpr int kSelectTerm = 18;
inline constexpr int kDeleteTerm = 33;
inline constexpr int kClearTerms = 35;
inline constexpr int kOperatorGroup = 36;
inline constexpr int kOperatorOr = 37;         // the first of the five operator words, see kOperatorWords
inline constexpr int kTruncate = 42;
inline constexpr int kExact = 43;              // also "no narrowing"
inline constexpr int kSearch = 47;
inline constexpr int kClearHistory = 55;
inline constexpr int kSimilarDocuments = 82;
inline constexpr int kQueryHistory = 50;
inline constexpr int kInResultOf = 107;
inline constexpr int kHistoryFull = 144;
inline constexpr int kSearchFailed = 146;
inline constexpr int kNoFreeTermRow = 147;
inline constexpr int kNoTerms = 148;
inline constexpr int kNotReferable = 149;       // a sequential or full-text query as "#N"
inline constexpr int kLinkSearchFailed = 153;
inline constexpr int kTruncationGroup = 209;
inline constexpr int kNarrowing = 210;
inline constexpr int kQualifiedBy = 637;
inline constexpr int kTypingHint = 870;
inline constexpr int kHintHeading = 871;
inline constexpr int kHintNarrowed = 872;
inline constexpr int kHintOperator = 873;
inline constexpr int kHintExact = 874;
inline constexpr int kRestrictions = 932;
inline constexpr int kHintRestricted = 933;
// The operator words in the order of the operator group.
inline constexpr int kOperatorWords[] = {37, 38, 39, 1019, 1020};

inline constexpr int kReferenceExists = 1296;
inline constexpr int kReferenceTaken = 1297;

}  // namespace talum::msg
