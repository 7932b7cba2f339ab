// RunSlots: the limit on runs at once. A run takes a slot for as long as it
// lasts; when every slot is taken the request is refused at once (503)
// instead of queueing behind runs that may each take seconds.
#ifndef VELMVIEW_RUN_SLOTS_H_
#define VELMVIEW_RUN_SLOTS_H_

#include <atomic>

namespace velmview {

class RunSlots {
 public:
  // `count` slots, at least 1.
  explicit RunSlots(int count) : count_(count < 1 ? 1 : count) {}

  // A slot held until destroyed. Raises RequestError(503) "busy: N runs are
  // running, try again" when none is free.
  class Slot {
   public:
    explicit Slot(RunSlots& slots);
    ~Slot() { slots_.taken_.fetch_sub(1); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    RunSlots& slots_;
  };

  int count() const { return count_; }

 private:
  const int count_;
  std::atomic<int> taken_{0};
};

}  // namespace velmview

#endif  // VELMVIEW_RUN_SLOTS_H_
