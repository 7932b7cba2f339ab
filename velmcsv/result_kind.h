// The kind of a result file of velm, told by its first line: "; VELM-SEM
// 1.2.1.3 Activation Levels File", "... Reaction Times File" or "... Result
// Statistics File".
#ifndef VELMCSV_RESULT_KIND_H_
#define VELMCSV_RESULT_KIND_H_

#include <optional>
#include <string>

namespace velmcsv {

enum class ResultKind { Activations, ReactionTimes, Statistics };

std::optional<ResultKind> resultKindOf(const std::string& firstLine);

}  // namespace velmcsv

#endif  // VELMCSV_RESULT_KIND_H_
