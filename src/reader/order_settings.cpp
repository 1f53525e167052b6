/*
 * Reads the order-related keys of the workstation profile into one OrderSettings value. Each field
 * is read through its own profile key. Subfield codes are cut to a single character, and the kind
 * values are stored upper case to match the upper-case kind of a record. Each call builds a fresh
 * value, so settings held elsewhere change only when they are read again.
 */
#include "reader/order_settings.h"

#include "records/code_page.h"
#include "station/profile_keys.h"
#include "station/workstation_profile.h"

namespace talum {
namespace {

char SubfieldCode(const IniStore& profile, const TextKey& key) {
  const std::string code = Read(profile, key);
  // Only the first character of the value counts, so "Bx" gives 'B'; an empty value falls back to
  // the first character of the key's fallback.
  return code.empty() ? key.fallback.front() : code.front();
}

}  // namespace

OrderSettings ReadOrderSettings(const IniStore& profile) {
  OrderSettings s;
  s.database = Read(profile, profile::kRqstDbn);
  s.reader_tag = Read(profile, profile::kRqstTagReader);
  s.reader_brief_tag = Read(profile, profile::kRqstTagRdrBrief);
  s.time_tag = Read(profile, profile::kRqstTagTime0);
  s.brief_tag = Read(profile, profile::kRqstTagBrief);
  s.code_tag = Read(profile, profile::kRqstTagShifr);
  s.additional_tag = Read(profile, profile::kRqstTagDop);
  s.note_tag = Read(profile, profile::kRqstTagNote);
  s.place_tag = Read(profile, profile::kRqstTagMrg);
  s.database_tag = Read(profile, profile::kRqstTagDbn);
  s.image_tag = Read(profile, profile::kRqstTagImage);
  s.image_code = SubfieldCode(profile, profile::kRqstDelimImage);
  s.retro_tag = Read(profile, profile::kRqstTagRetroLand);
  s.unserved_prefix = Read(profile, profile::kRqstPrefReaderUnserved);
  s.identity_prefix = Read(profile, profile::kRqstPrefIdent);
  s.max_requests = Read(profile, profile::kMaxRequests);
  s.information_format = Read(profile, profile::kInfoForReaderPft);
  s.strong_request = Read(profile, profile::kStrongRequest);
  s.catalogue_code_tag = Read(profile, profile::kDbnTagShifr);
  s.catalogue_image_tag = Read(profile, profile::kDbnTagImage);
  s.catalogue_image_code = SubfieldCode(profile, profile::kDbnDelimImage);
  s.source_tag = Read(profile, profile::kDbnTagSource);
  s.source_code = SubfieldCode(profile, profile::kDbnDelimSource);
  s.code_prefix = Read(profile, profile::kDbnPrefShifr);
  s.kind_tag = Read(profile, profile::kTagVid);
  // SerVid and the three AnalVid values are upper-cased here, because the kind taken from a record
  // is compared in upper case.
  s.periodical_kind = Utf8UpperCase(Read(profile, profile::kSerVid));
  s.analytic_kinds[0] = Utf8UpperCase(Read(profile, profile::kAnalVid1));
  s.analytic_kinds[1] = Utf8UpperCase(Read(profile, profile::kAnalVid2));
  s.analytic_kinds[2] = Utf8UpperCase(Read(profile, profile::kAnalVid3));
  s.retro_worksheet = Read(profile, profile::kRetroLandWss);
  s.retro_check_format = Read(profile, profile::kRetroLandFlc);
  s.retro_brief_format = Read(profile, profile::kRetroLandPft);
  s.brief_format = Read(profile, profile::kBriefPft);
  s.reader_database = Read(profile, profile::kRdrDbn);
  // This is the character that RecSanitize in BuildOrderRecord puts in place of the bytes it
  // replaces.
  s.replacement = ReplacementChar(profile);
  return s;
}

}  // namespace talum
