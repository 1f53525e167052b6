#pragma once
// Numbers of the format language's functions: the numbers found in a text
// (RSUM, RMIN, RMAX, RAVR, VAL) and the text F prints for a number.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

// The numbers in a text, in order: each starts at '+', '-', '.' or a digit and
// takes an optional sign, digits and points, then optionally E, a sign and digits
// (at most 256 characters); one that does not read as a number counts as 0.
void NumbersInText(std::string_view text, std::vector<double>& numbers);

// F(value [, width [, decimals]]) with `count` arguments: nothing for 0; one
// argument: scientific notation in 23 positions; two: scientific in the width;
// three: fixed with that many decimals in the width, or, with decimals 0, the
// value rounded (a half to even) right-aligned in the width, or width asterisks
// when it is too far from the integers.
std::string FormatNumber(double value, int count, double width, double decimals);

}  // namespace talum
