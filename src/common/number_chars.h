#pragma once
// Number texts written straight into a caller's buffer, for writers that put thousands of numbers
// into a document and want no string made for each.

namespace Servis {

// Format's text of the value for a pattern of minInt "0"s before the point and fracMax places after
// it, fracMin of them "0"s ("0.00": 1, 2, 2), with "." as the separator, written to out (room for
// kFormatChars): its length.
inline constexpr int kFormatChars = 352;
int FormatChars(double value, int minInt, int fracMin, int fracMax, char* out);

}  // namespace Servis
