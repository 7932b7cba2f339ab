// activationBits: every activation of a Model (letters, phonemes, both
// lexicons, the semantic units) and its GPC letter count, as bits, for tests
// that compare two runs exactly.
#ifndef VELM_TESTS_SUPPORT_ACTIVATION_BITS_H_
#define VELM_TESTS_SUPPORT_ACTIVATION_BITS_H_

#include <cstdint>
#include <vector>

namespace velm {
class Model;
}

namespace velm::testing {

std::vector<uint32_t> activationBits(const Model& model);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_ACTIVATION_BITS_H_
