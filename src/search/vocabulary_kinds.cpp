/*
 * Maps a row's kind to the picture and screen-reader message numbers shown in the kind column.
 * Authority rows use text kinds, and thesaurus rows use the numeric kinds that ReadTezTerm
 * computes.
 */
#include "search/vocabulary_kinds.h"

#include "search/thesaurus.h"

namespace talum {
namespace {

constexpr int kHeading = 801;
constexpr int kHeadingVariants = 802;
constexpr int kDescriptor = 835;
constexpr int kNonDescriptor = 836;
constexpr int kBroaderTerm = 837;
constexpr int kNarrowerTerms = 838;
constexpr int kUse = 839;
constexpr int kUseTogether = 840;
constexpr int kRelatedTerms = 841;

}  // namespace

RowKindLook AuthorityKindLook(std::string_view kind) {
  if (kind == "3") return {KindPicture::kHeadingWithReferences, {kHeadingWithReferencesMessage}};
  if (kind == "0") return {KindPicture::kNone, {kHeading}};
  if (kind == "1") return {KindPicture::kSeeReference, {kHeadingVariants}};
  // Any other authority kind, including an empty one, gives no picture and no messages.
  return {};
}

RowKindLook ThesaurusKindLook(int kind) {
  // The descriptor cases 0 to 3 follow ReadTezTerm's sum: 1 for a broader term plus 2 for narrower
  // terms. Cases 4 to 6 stand for fields 6 to 8.
  switch (kind) {
    case 0:
      return {KindPicture::kNone, {kDescriptor}};
    case 1:
      return {KindPicture::kBroader, {kDescriptor, kBroaderTerm}};
    case 2:
      return {KindPicture::kNarrower, {kDescriptor, kNarrowerTerms}};
    case kLastDescriptorKind:
      return {KindPicture::kBroaderAndNarrower, {kDescriptor, kBroaderTerm, kNarrowerTerms}};
    case 4:
      return {KindPicture::kUse, {kNonDescriptor, kUse}};
    case 5:
      return {KindPicture::kUseTogether, {kNonDescriptor, kUseTogether}};
    case 6:
      return {KindPicture::kUseRelated, {kNonDescriptor, kRelatedTerms}};
    case kBareNonDescriptor:
      return {KindPicture::kBareNonDescriptor, {kNonDescriptor}};
    // A kind outside 0 to 7 gets no picture and no words.
    default:
      return {};
  }
}

}  // namespace talum
