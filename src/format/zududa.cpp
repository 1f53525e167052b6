// The dispatch of ZUDUDA (and UF) by the first characters of the argument, and
// of DEVUDA.

#include "format/zududa.h"

#include "format/format_errors.h"
#include "format/zududa_keys.h"

namespace talum {
namespace {

// Returned by Call for any name other than ZUDUDA, UF or DEVUDA.
constexpr int kUnknownName = -1;

// Upper-cases through the engine's tables, so key letters match in either case wherever the table
// maps them.
char Upper(const KeyCall& k, char c) { return k.tables().Upper(c); }

// The keys after "+3", "+9", "+1" and "+7" are chosen by the third character.
int PlusThree(KeyCall& k, char key) {
  switch (key) {
    case '+': return EscapePlus(k);
    case 'D': return UrlDecodeKey(k);
    case 'E': return UrlEncodeKey(k);
    case 'H': return HtmlEscapeKey(k);
    case 'J': return kServerOnly;
    case 'T': return IntegerQuotient(k);
    default: return 0;
  }
}

int PlusNine(KeyCall& k, char key) {
  switch (key) {
    case '0': return IterationNumber(k);
    // The four keys share FilePathPart, which receives the key character itself to tell them
    // apart.
    case '1': case '2': case '3': case '4': return FilePathPart(k, key);
    case '5': return CharacterCount(k);
    case '6': return Substring(k);
    case '7': return UpperCase(k);
    case '8': return ReplaceCharacter(k);
    case '9': return AppendToGlobals(k);
    case 'A': case 'B': case 'E': case 'N': case 'P': return kServerOnly;
    case 'C': return ServerFile(k);
    case 'D': return WriteResourceFile(k);
    case 'F': return CharacterOfCode(k);
    case 'G': return WordLines(k);
    case 'H': return DropFirst(k);
    case 'I': return ReplaceText(k);
    case 'J': return ReadResourceFile(k);
    case 'K': return DeleteWorkFiles(k);
    case 'R': return RomanValue(k);
    // "+9V" writes a fixed "64" and reads nothing of the argument.
    case 'V': k.result += "64"; return 0;
    case 'X': return RomanNumeral(k);
    default: return 0;
  }
}

// "+" and a second character; `k.arg` starts after the "+".
int PlusFamily(KeyCall& k) {
  // A bare "+" gives no text.
  if (k.arg.empty()) return 0;
  const char key = Upper(k, k.arg.front());
  k.arg.remove_prefix(1);
  // "+1" and "+7" take no third character, and the rest of the argument goes to the
  // global-variable keys as it is.
  if (key == '1' || key == '7') return key == '1' ? GlobalsByRange(k) : GlobalsByNumber(k);
  if (key == '3' || key == '9') {
    // "+3" or "+9" without a third character gives no text.
    if (k.arg.empty()) return 0;
    const char third = Upper(k, k.arg.front());
    k.arg.remove_prefix(1);
    return key == '3' ? PlusThree(k, third) : PlusNine(k, third);
  }
  switch (key) {
    case '+':
      // "++" works only as "++A" (either letter case); any other third character gives no text.
      if (k.arg.empty() || Upper(k, k.arg.front()) != 'A') return 0;
      k.arg.remove_prefix(1);
      return TitleStart(k);
    case '0': return RecordText(k);
    case '2': return StartProgram(k);
    case '4': return FieldPerPass(k);
    case '5': return FilePerPass(k);
    case '6': return DeletedFlag(k);
    case '8': return CallLibrary(k);
    case 'B': return ByteSum(k);
    case 'C': return NextIdentifier(k);
    case 'D': return DatabaseName(k);
    case 'E': return FieldPosition(k);
    case 'F': return RtfStripRequest(k);
    case 'H': return ThinOut(k);
    case 'I': return RtfLink(k);
    case 'K': return RangeTableCode(k);
    case 'L': return CodeChain(k);
    case 'M': return ReplaceField991(k);
    case 'N': return CountOccurrences(k);
    case 'O': return AllMenuTexts(k);
    case 'P': return kServerOnly;
    case 'R': return BeforeLastPoint(k);
    case 'S': return AngleParts(k);
    case 'X': return NextNumber(k);
    case 'Z':
      // "+Z" needs a literal 0 or 1 next. "+Z0text" passes "text" with to_oem true, "+Z1text" with
      // false, and anything else gives no text.
      if (k.arg.empty() || (k.arg.front() != '0' && k.arg.front() != '1')) return 0;
      {
        const bool to_oem = k.arg.front() == '0';
        k.arg.remove_prefix(1);
        return OemConversion(k, to_oem);
      }
    case '\\': return Backslashes(k);
    default: return 0;
  }
}

// The first character of the argument, upper-cased, selects the key.
int TopLevel(KeyCall& k, char key) {
  switch (key) {
    case '+': return PlusFamily(k);
    case '!': return TidyRequest(k);
    case '[': return MarkupRemovalRequest(k);
    case '.': return SinglePoints(k);
    case ',': return Initials(k);
    case '0': return RecordRtf(k);
    case '1': return Fragment(k);
    case '2': case '4': case '7': case 'D': case 'J': case 'L': return kServerOnly;
    case '3': return DatesAndTimes(k);
    case '6': return NestedFormat(k);
    case '9': return DropQuotes(k);
    case '=': return WildcardTest(k);
    case 'A': return SelectedValue(k);
    case 'B': return WordKey(k);
    case 'C': return CheckDigit(k);
    case 'E': return FirstWords(k);
    case 'F': return AfterWords(k);
    case 'G': return SplitAtSeparator(k);
    case 'H': return ThinAngles(k);
    case 'I': return ConfigValue(k);
    case 'K': return MenuText(k);
    case 'M': return SortOccurrences(k);
    case 'O': return CopiesPerLocation(k);
    case 'P': return DistinctValues(k);
    case 'Q': return LowerCase(k);
    case 'R': return RandomNumber(k);
    case 'S': return Counter(k);
    case 'T': return Transliterate(k);
    // "U" and "V" share Numbering and differ only in the flag they pass.
    case 'U': return Numbering(k, true);
    case 'V': return Numbering(k, false);
    case 'W': return InList(k);
    case 'X': return DropAngles(k);
    case 'Y': return AvailableCopies(k);
    case 'Z': return ExpandCopies(k);
    // An unknown key gives no text with code 0; this includes the digits 5 and 8, which have no
    // case here.
    default: return 0;
  }
}

}  // namespace

Zududa::Zududa(ExternalSettings settings) : state_(std::make_unique<ZududaState>(std::move(settings))) {}

Zududa::~Zududa() = default;

// Only the counter is cleared; everything else in the state survives.
void Zududa::Reset() { state_->counter = 0; }

int Zududa::Call(const ExternalCall& call, std::string& result) {
  // UF runs exactly the same dispatch as ZUDUDA.
  const bool zududa = call.name == "ZUDUDA" || call.name == "UF";
  if (!zududa && call.name != "DEVUDA") return kUnknownName;
  std::string_view argument = call.argument;
  // DEVUDA gets the whole argument: its line ends are not trimmed and no key character is split
  // off.
  if (!zududa) {
    KeyCall k{call, argument, result, *state_};
    return Devuda(k);
  }
  while (!argument.empty() && (argument.back() == '\r' || argument.back() == '\n')) argument.remove_suffix(1);
  if (argument.empty()) return 0;
  // The key character goes to TopLevel upper-cased, and the KeyCall's argument starts just after
  // it: "q abc" reaches LowerCase with " abc".
  KeyCall k{call, argument.substr(1), result, *state_};
  return TopLevel(k, Upper(k, argument.front()));
}

}  // namespace talum
