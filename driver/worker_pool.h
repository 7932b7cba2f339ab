// WorkerPool: threads that run units of work, each on a Model of its own,
// and hand back what each unit wrote by its number.
//
// Units are numbered by the caller in increasing order and run roughly in
// that order. Nothing of a worker's is shared with another: each has its
// own Model (made from the run's with Model::makeWorker), and a unit's
// output is handed over whole. The destructor stops the workers after the
// units they are running and joins them.
#ifndef VELM_DRIVER_WORKER_POOL_H_
#define VELM_DRIVER_WORKER_POOL_H_

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/unit_run.h"
#include "driver/work_plan.h"

namespace velm {

class Model;

class WorkerPool {
 public:
  // `workers` threads, each with a worker of `model`, which must outlive the
  // pool and stay unchanged while it runs. `settings` must outlive it too.
  WorkerPool(const Model& model, int workers, const UnitSettings& settings);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues unit `number`.
  void submit(long number, std::shared_ptr<const WorkUnit> unit);
  // Waits for unit `number` (submitted, not dropped) and hands over its
  // output.
  UnitOutput take(long number);
  // Forgets every unit numbered below `number`: queued ones never run, and
  // the output of running ones is thrown away.
  void dropBelow(long number);

 private:
  struct Queued {
    long number;
    std::shared_ptr<const WorkUnit> unit;
  };

  void work(Model& model);

  const UnitSettings& settings_;
  std::vector<std::unique_ptr<Model>> models_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable queued_;    // a unit was queued, or the pool stops
  std::condition_variable finished_;  // a unit's output is ready
  std::deque<Queued> queue_;
  std::map<long, UnitOutput> outputs_;
  long dropped_ = 0;  // units below this number are forgotten
  bool stopping_ = false;
};

}  // namespace velm

#endif  // VELM_DRIVER_WORKER_POOL_H_
