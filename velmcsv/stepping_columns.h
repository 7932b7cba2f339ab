// Stepped parameters as columns. A stepping run labels each repetition with
// two lines: the names of the stepped parameters ("ActivationRate
// OrthlexLateralInhibition ") and their values in this repetition ("0.1
// 0.06"). SteppingColumns recognises such a pair and keeps the names, in
// order of first appearance, as the extra columns of a table.
#ifndef VELMCSV_STEPPING_COLUMNS_H_
#define VELMCSV_STEPPING_COLUMNS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmcsv {

// Parameter name to value (as written) of one repetition.
using SteppingValues = std::map<std::string, std::string>;

// The values when `names` is a list of parameter names and `values` the
// same number of numbers; nothing otherwise.
std::optional<SteppingValues> readSteppingLabel(const std::string& names,
                                                const std::string& values);

class SteppingColumns {
 public:
  // Adds names not seen before as new columns.
  void add(const std::string& namesLine);
  const std::vector<std::string>& names() const { return names_; }
  // The cells of these values, in column order ("" where a name is unset).
  std::vector<std::string> cells(const SteppingValues& values) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace velmcsv

#endif  // VELMCSV_STEPPING_COLUMNS_H_
