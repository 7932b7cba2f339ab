#include "language/real_field.h"

#include <cstdlib>

#include "common/text.h"

namespace velm {

bool readRealField(const std::string& field, float& value) {
  if (!isReal(field)) return false;
  value = std::strtof(field.c_str(), nullptr);
  return true;
}

}  // namespace velm
