// jsonNumber: a float as the JSON number that reads back to the same float
// with the fewest digits (0.02, not 0.019999999552965164), so that a page
// rounding the number to single precision gets velm's value exactly.
#ifndef VELMVIEW_JSON_NUMBER_H_
#define VELMVIEW_JSON_NUMBER_H_

namespace velmview {

// The double nearest to the shortest decimal text of `value`; JSON writes it
// with that text.
double jsonNumber(float value);

}  // namespace velmview

#endif  // VELMVIEW_JSON_NUMBER_H_
