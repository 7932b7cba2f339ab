/*
 * Decides which compiled copy of the hot passes this process runs. A request in the environment
 * counts only if it matches a path's name exactly, letter case included, and the machine can run
 * that path.
 */
#include "network/vector_path.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace velm {

namespace {

VectorPath widestPath() {
  return vectorPathAvailable(VectorPath::Avx2) ? VectorPath::Avx2 : VectorPath::Generic;
}

VectorPath choosePath() {
  const char* requested = std::getenv("VELM_VECTOR_PATH");
  if (requested == nullptr) return widestPath();
  for (VectorPath path : {VectorPath::Generic, VectorPath::Avx2}) {
    if (std::strcmp(requested, vectorPathName(path)) == 0 && vectorPathAvailable(path))
      return path;
  }
  // An unknown name or an unavailable path falls back silently.
  return widestPath();
}

}  // namespace

bool vectorPathAvailable(VectorPath path) {
  switch (path) {
    case VectorPath::Generic:
      return true;
    case VectorPath::Avx2:
#if defined(__x86_64__)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

VectorPath activeVectorPath() {
  // Initialised on the first call, so later environment changes have no effect.
  static const VectorPath path = choosePath();
  return path;
}

const char* vectorPathName(VectorPath path) {
  return path == VectorPath::Avx2 ? "avx2" : "generic";
}

}  // namespace velm
