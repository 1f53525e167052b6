#pragma once
// Server answers made readable for `talum`: what the negative return codes
// mean (a script author reads "-605: the record is absent, deleted or locked",
// not a bare number), and formatted texts with their line breaks decoded.

#include <string>
#include <string_view>

namespace talum {

// "CODE: meaning" for a return code the server or the client defines; the code
// alone for one it does not know. `code` is the text of an answer's line 0.
std::string DescribeReturnCode(std::string_view code);

// A formatted text as the server sends it in one answer line, with its line
// breaks as bytes 31 and 30: the same text with a line feed for each break.
std::string FormattedText(std::string_view served);

}  // namespace talum
