// readActivationTrace: reads an activation-level file of velm into an
// ActivationTrace. Comment lines (beginning with ";") may stand anywhere;
// of them only the minimum and the naming threshold of the header are used.
// Carriage returns before line ends and blank lines are accepted. Every
// other line must be a cycle line or a total line of the format, with
// cycles that never decrease. Lines are read in bounded memory (a line over
// 1 MiB is refused), and messages quote at most 80 bytes of the input.
#ifndef VELMPLOT_ACTIVATION_READER_H_
#define VELMPLOT_ACTIVATION_READER_H_

#include <istream>
#include <string>

#include "velmplot/activation_trace.h"

namespace velmplot {

// `name` names the input in error messages ("FILE:LINE: ..."). Throws Error
// on a line that is not of the format and when the input has no cycle.
ActivationTrace readActivationTrace(std::istream& input, const std::string& name);

}  // namespace velmplot

#endif  // VELMPLOT_ACTIVATION_READER_H_
