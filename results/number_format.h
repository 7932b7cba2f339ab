// Number formatting for the result files' hot path: appends the exact text
// that printf gives, without printf's per-call parsing and locale lookups.
#ifndef VELM_RESULTS_NUMBER_FORMAT_H_
#define VELM_RESULTS_NUMBER_FORMAT_H_

#include <string>

namespace velm {

// Appends `value` (widened to double) as "%f" writes it: six decimals, round
// to nearest with ties to even, "-" for every negative value including -0,
// "inf" and "nan" as the C library spells them.
void appendFixed(std::string& out, float value);

// Room writeFixed needs at `out`.
constexpr int kFixedRoom = 24;

// Writes `value` as appendFixed appends it to `out`, which has room for
// kFixedRoom characters, when its magnitude is below 10^12, and returns the
// end of the text; returns null and writes nothing for larger magnitudes,
// infinities and NaN.
char* writeFixed(char* out, float value);

// Appends `value` as "%d" writes it.
void appendInteger(std::string& out, long value);

}  // namespace velm

#endif  // VELM_RESULTS_NUMBER_FORMAT_H_
