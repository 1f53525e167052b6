#pragma once
// The parameter record of a navigator page: the request's values in fields the
// page's formats read (database, search, hit count, list elements ...). The
// tags are the profile's, and a request may name others for itself.

#include <string>
#include <string_view>

#include "records/answer_list.h"
#include "web/navigator_names.h"
#include "web/navigator_request.h"

namespace talum {

class ParameterRecord {
 public:
  ParameterRecord(const NavigatorRequest& request, const NavigatorNames& names);

  // The tag of the field, the request's own when it names one.
  int Tag(ModTag t) const;
  void Add(ModTag t, std::string_view value);
  // An element of the list field ("^A" + text).
  void AddListElement(std::string_view element);
  bool Has(ModTag t) const;
  // Free parameter n goes into the free parameters' tag + n; the request's
  // values of FREEPAR0 .. FREEPAR(count-1).
  void AddFreeParameters();
  AnswerList& record() { return record_; }

 private:
  const NavigatorRequest& request_;
  const NavigatorNames& names_;
  AnswerList record_;
};

// The result format of a command run on the server: "@" and the format name,
// or, when the request carries free parameters, a format that first puts them
// into the global variables 1100 + n (URL-encoded, so that no value can end the
// format's literal) and then includes the named format.
std::string ResultFormat(const NavigatorRequest& request, const NavigatorNames& names, std::string_view format_name);

}  // namespace talum
