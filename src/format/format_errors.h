#pragma once
// Result codes of a format run and the bounds that keep a hostile format from
// exhausting the machine.

#include <cstddef>

namespace talum {

// Result codes of a run: 0 success, 999 the format must run on the server, the
// others stop the run at the point of the error.
enum FormatError : int {
  kFormatOk = 0,
  kErrorNestedGroup = 2,         // repeat group inside a repeat group
  kErrorNoThen = 8,              // IF without THEN
  kErrorNoClose = 19,            // missing ')', or a fourth argument of F
  kErrorBadOperand = 20,         // not a valid operand in an expression
  kErrorTypes = 26,              // operands of different or unsuitable types
  kErrorRefArguments = 28,       // REF without a numeric first argument or the comma
  kErrorTooManyPrefixes = 51,    // more than kMaxPrefixEntries before one selector
  kErrorNoFi = 53,               // IF without FI
  kErrorPlusWithoutSuffix = 54,  // '+' after a selector not followed by |...|
  kErrorFiWithoutIf = 55,        // FI without IF while skipping a REF argument
  kErrorOutputTooLong = 56,      // output (or a result of S) would pass kMaxOutputBytes
  kErrorTooManyPasses = 57,      // more than kMaxGroupPasses passes of a group
  kErrorFNotNumber = 58,         // argument of F not a number
  kErrorNotString = 60,          // a function that is not of string type used as a statement
  kErrorNotSelector = 61,        // argument of A or P not a selector
  kErrorDivisionByZero = 62,
  kErrorUnexpected = 99,         // unexpected character or item
  kErrorTooDeep = 100,           // constructs or nested runs deeper than the bounds below
  kErrorStackEmpty = 102,        // an expression gave no value (':' between numbers,
                                 // a function name without its '(')
  kErrorBadDate = 110,           // an external function was given an impossible date
  kErrorBadNumber = 111,         // an external function was given a number it cannot work
                                 // with (not a number, too large, a division by zero)
  kServerOnly = 999,             // the format needs the server
};

// The codes with which an external function stops the run, as an error of the
// reader would.
constexpr bool IsExternalFunctionError(int code) { return code == kErrorBadDate || code == kErrorBadNumber; }

// An answer of the server fallback whose first line is not a number.
constexpr int kUnreadableAnswer = -2222;

constexpr size_t kMaxOutputBytes = size_t{16} << 20;  // one run's output
constexpr int kMaxPrefixEntries = 1000;
constexpr int kMaxGroupPasses = 5000;
constexpr int kMaxNestingDepth = 100;  // items lists and parenthesised expressions
constexpr int kMaxNestedRuns = 8;      // runs started from inside a run
constexpr size_t kMaxFieldBytes = 32000;         // a field's text as a selector sees it
constexpr size_t kMaxArgumentBytes = 32000;      // argument of an external function
constexpr size_t kMaxFormatTextBytes = size_t{4} << 20;  // a loaded format with its inclusions
constexpr int kMaxInclusionsPerLevel = 101;
constexpr int kMaxInclusionDepth = 16;
constexpr int kMaxInclusionsPerLoad = 1000;

}  // namespace talum
