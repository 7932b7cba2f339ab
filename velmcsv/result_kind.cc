/*
 * Tells the kind from the start and the end of the first line, ignoring what stands between, such
 * as the version.
 */
#include "velmcsv/result_kind.h"

#include <string_view>

namespace velmcsv {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<ResultKind> resultKindOf(const std::string& firstLine) {
  if (firstLine.rfind("; VELM", 0) != 0) return std::nullopt;
  // The ending must match exactly; even one trailing blank gives nullopt.
  if (endsWith(firstLine, " Activation Levels File")) return ResultKind::Activations;
  if (endsWith(firstLine, " Reaction Times File")) return ResultKind::ReactionTimes;
  if (endsWith(firstLine, " Result Statistics File")) return ResultKind::Statistics;
  return std::nullopt;
}

}  // namespace velmcsv
