// The exception types of velmplot: those of the analysis tools.
#ifndef VELMPLOT_ERROR_H_
#define VELMPLOT_ERROR_H_

#include "analysis/error.h"

namespace velmplot {

using analysis::Error;
using analysis::UsageError;

}  // namespace velmplot

#endif  // VELMPLOT_ERROR_H_
