/*
 * Stores category labels and results as one sequence of calls, so that replaying them gives
 * another counter each label before the result it belongs to.
 */
#include "results/result_counter.h"

namespace velm {

void RecordedResults::addCategory(const std::string& label) {
  Call call;
  call.isCategory = true;
  call.label = label;
  calls_.push_back(std::move(call));
}

void RecordedResults::addResult(int cycles, bool named, bool correct, bool isWord,
                                bool isHeterophonic, bool outputIsWord) {
  calls_.push_back({false, "", cycles, named, correct, isWord, isHeterophonic, outputIsWord});
}

// With from 2 and to 5, calls 2, 3 and 4 are made; equal bounds make none. The bounds are not
// checked, so `to` must not exceed size().
void RecordedResults::replay(ResultCounter& counter, size_t from, size_t to) const {
  for (size_t i = from; i < to; ++i) {
    const Call& c = calls_[i];
    if (c.isCategory) {
      counter.addCategory(c.label);
    } else {
      counter.addResult(c.cycles, c.named, c.correct, c.isWord, c.isHeterophonic, c.outputIsWord);
    }
  }
}

}  // namespace velm
