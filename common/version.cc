/*
 * Joins the version constants; the suffix brings its own leading dot.
 */
#include "common/version.h"

#include "common/format.h"

namespace velm {

std::string versionName() {
  return formatMessage("VELM-SEM %d.%d%s", kVersionMajor, kVersionMinor, kVersionSuffix);
}

}  // namespace velm
