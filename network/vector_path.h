// The vector instruction sets the hot passes of the network are compiled
// for, and the one this process runs.
//
// A pass that gains from wider registers is written once as an inline body
// and compiled twice, for the baseline of the build and with VELM_AVX2; the
// caller picks the copy by activeVectorPath(). Every copy gives the same bits:
// multiply-add fusion is off project-wide, and the passes use no
// instructions whose results differ between sets.
#ifndef VELM_NETWORK_VECTOR_PATH_H_
#define VELM_NETWORK_VECTOR_PATH_H_

namespace velm {

enum class VectorPath { Generic, Avx2 };

// Whether this machine can run `path`.
bool vectorPathAvailable(VectorPath path);

// The path of this process, chosen once: the widest the machine has, or the
// one the environment variable VELM_VECTOR_PATH names ("generic" or "avx2")
// when the machine has it. The tests run the network once per path this way.
VectorPath activeVectorPath();

// The name VELM_VECTOR_PATH gives `path`.
const char* vectorPathName(VectorPath path);

}  // namespace velm

// Compiles a function for AVX2 (on x86-64; elsewhere it has no effect, and
// vectorPathAvailable(VectorPath::Avx2) is false, so its copy is never run).
#if defined(__x86_64__)
#define VELM_AVX2 [[gnu::target("avx2")]]
#else
#define VELM_AVX2
#endif

#endif  // VELM_NETWORK_VECTOR_PATH_H_
