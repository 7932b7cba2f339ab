// ResultCounter: where the run of a batch line hands its category labels
// and then its classified result. The StatisticsCollector counts them at
// once; a RecordedResults keeps them for a parallel run to count in order.
#ifndef VELM_RESULTS_RESULT_COUNTER_H_
#define VELM_RESULTS_RESULT_COUNTER_H_

#include <string>
#include <vector>

namespace velm {

class ResultCounter {
 public:
  virtual ~ResultCounter() = default;
  // A category label of the batch line about to run, in the order written.
  virtual void addCategory(const std::string& label) = 0;
  // One finished stimulus.
  virtual void addResult(int cycles, bool named, bool correct, bool isWord, bool isHeterophonic,
                         bool outputIsWord) = 0;
};

// The calls made on a ResultCounter, kept in order.
class RecordedResults : public ResultCounter {
 public:
  void addCategory(const std::string& label) override;
  void addResult(int cycles, bool named, bool correct, bool isWord, bool isHeterophonic,
                 bool outputIsWord) override;

  struct Call {
    bool isCategory = false;
    std::string label;
    int cycles = 0;
    bool named = false, correct = false, isWord = false, isHeterophonic = false,
         outputIsWord = false;
  };
  // The number of calls kept so far.
  size_t size() const { return calls_.size(); }
  // Makes calls [from, to) again on `counter`, in order.
  void replay(ResultCounter& counter, size_t from, size_t to) const;
  // The calls, for a record of them; `keep` adds one read back.
  const std::vector<Call>& calls() const { return calls_; }
  void keep(const Call& call) { calls_.push_back(call); }

 private:
  std::vector<Call> calls_;
};

}  // namespace velm

#endif  // VELM_RESULTS_RESULT_COUNTER_H_
