#pragma once
// A scripted server's answers to command L: each requested file from a table
// (names compared in upper case), in the one-line form, or an empty line.

#include <map>
#include <string>

#include "records/code_page.h"
#include "records/record.h"
#include "script_server.h"

namespace talum::testing {

// `files` maps "10.CAT.FORMAT.MNU" (upper case) to UTF-8 text with LF line ends.
inline ScriptServer::Reply ServeFiles(std::map<std::string, std::string> files) {
  return [files = std::move(files)](const std::string& request) {
    AnswerSpec spec;
    for (const std::string& name : RequestParameters(request)) {
      const auto found = files.find(Utf8UpperCase(name));
      std::string text;
      if (found != files.end()) {
        for (const TaggedLine& line : SplitLines(found->second)) text += Utf8ToAnsi(line.text) + "\r\n";
      }
      spec.results.push_back(EncodeLineBreaks(text));
    }
    return MakeAnswer(request, spec);
  };
}

}  // namespace talum::testing
