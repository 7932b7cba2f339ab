// The vector path a process runs: the one VELM_VECTOR_PATH names when the
// machine has it, else the widest. CTest runs the network's tests once with
// the variable set to "generic", and this shows that such a run takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "network/vector_path.h"

namespace velm {
namespace {

VectorPath widest() {
  return vectorPathAvailable(VectorPath::Avx2) ? VectorPath::Avx2 : VectorPath::Generic;
}

TEST(VectorPath, TheNamedPathIsRunWhenTheMachineHasIt) {
  const char* requested = std::getenv("VELM_VECTOR_PATH");
  VectorPath expected = widest();
  if (requested != nullptr) {
    for (VectorPath path : {VectorPath::Generic, VectorPath::Avx2}) {
      if (requested == std::string(vectorPathName(path)) && vectorPathAvailable(path))
        expected = path;
    }
  }
  EXPECT_EQ(vectorPathName(activeVectorPath()), std::string(vectorPathName(expected)))
      << "VELM_VECTOR_PATH=" << (requested ? requested : "(unset)");
}

TEST(VectorPath, TheGenericPathIsAlwaysThere) {
  EXPECT_TRUE(vectorPathAvailable(VectorPath::Generic));
}

}  // namespace
}  // namespace velm
