/*
 * Decides how to open a record's full text. With fewer than two occurrences of the field the link
 * opens directly. Otherwise the page from make_page is written to the work folder and opened in
 * the navigator or on the desktop, depending on whether it holds TALUM links.
 */
#include "display/full_text_command.h"

#include <fstream>

#include "display/display_links.h"
#include "records/record.h"

namespace talum {

FullTextStep PlanFullText(const AnswerList& record, int tag, const std::string& link,
                          const std::string& work_folder, const std::function<std::string()>& make_page) {
  using Open = FullTextStep::Open;
  if (record.empty() || link.empty()) return {};
  if (RecTagCount(record, tag) < 2) return {IsTalumLink(link) ? Open::kTalumLink : Open::kLink, link};

  const std::string page = make_page();
  const std::string path = work_folder + std::string(kFullTextPageName);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << page;
  file.close();
  // After close, the stream state reports a failed open or write; the path is still returned with
  // kPageNotWritten.
  if (!file) return {Open::kPageNotWritten, path};
  // The search is case-sensitive and matches only this exact markup, so make_page must write links
  // in this form to be sent to the navigator.
  const bool has_talum_links = page.find("<A HREF=\"TALUM:") != std::string::npos;
  return {has_talum_links ? Open::kPageInNavigator : Open::kPageOnDesktop, path};
}

}  // namespace talum
