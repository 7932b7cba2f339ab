// The exception types of velmcsv: those of the analysis tools.
#ifndef VELMCSV_ERROR_H_
#define VELMCSV_ERROR_H_

#include "analysis/error.h"

namespace velmcsv {

using analysis::Error;
using analysis::UsageError;

}  // namespace velmcsv

#endif  // VELMCSV_ERROR_H_
