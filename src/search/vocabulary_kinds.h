#pragma once
// What the kind column of the multi-source search's grids shows for a row: a
// picture (none for a plain heading or descriptor) and the words a screen
// reader says for it, as message numbers to be joined with ", ".

#include <string_view>
#include <vector>

namespace talum {

enum class KindPicture {
  kNone,
  kHeadingWithReferences,  // an authority heading whose record has see, see-also or linked headings
  kSeeReference,           // an authority see-reference
  kBroader,                // a descriptor with a broader term
  kNarrower,               // ... with narrower terms
  kBroaderAndNarrower,     // ... with both
  kUse,                    // a non-descriptor: use the descriptors of field 6
  kUseTogether,            // ... of field 7
  kUseRelated,             // ... of field 8
  kBareNonDescriptor,      // a non-descriptor naming no descriptor
};

struct RowKindLook {
  KindPicture picture = KindPicture::kNone;
  std::vector<int> messages;  // empty for a row of no kind
};

// The words of a heading with see, see-also or linked headings.
inline constexpr int kHeadingWithReferencesMessage = 1513;

// An authority row's kind ("3", "0", "1" or empty, see HeadingKind).
RowKindLook AuthorityKindLook(std::string_view kind);
// A thesaurus row's kind (0 to 7, see TezTerm::kind); other values have none.
RowKindLook ThesaurusKindLook(int kind);

}  // namespace talum
