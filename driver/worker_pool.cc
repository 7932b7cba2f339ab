/*
 * Passes units through a queue to threads and keeps their outputs in a map by unit number. submit
 * adds to queue_, work takes from its front, runs the unit with no lock held and stores the
 * output, and take waits for its number and removes that entry. mutex_ guards queue_, outputs_,
 * dropped_ and stopping_.
 */
#include "driver/worker_pool.h"

#include "network/model.h"

namespace velm {

WorkerPool::WorkerPool(const Model& model, int workers, const UnitSettings& settings)
    : settings_(settings) {
  for (int i = 0; i < workers; ++i) models_.push_back(model.makeWorker());
  // Threads start only once models_ is full: each holds a reference to its element, which would
  // dangle if the vector grew and moved its elements.
  for (auto& worker : models_) threads_.emplace_back([this, &worker] { work(*worker); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::submit(long number, std::shared_ptr<const WorkUnit> unit) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({number, std::move(unit)});
  }
  queued_.notify_one();
}

UnitOutput WorkerPool::take(long number) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return outputs_.count(number) != 0; });
  UnitOutput output = std::move(outputs_[number]);
  outputs_.erase(number);
  return output;
}

void WorkerPool::dropBelow(long number) {
  std::lock_guard<std::mutex> lock(mutex_);
  dropped_ = std::max(dropped_, number);
  while (!queue_.empty() && queue_.front().number < dropped_) queue_.pop_front();
  outputs_.erase(outputs_.begin(), outputs_.lower_bound(dropped_));
}

void WorkerPool::work(Model& model) {
  while (true) {
    Queued next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    UnitOutput output = runUnit(*next.unit, model, settings_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A unit dropped while it ran loses its output here, as dropBelow could only remove what was
      // already stored.
      if (next.number >= dropped_) outputs_[next.number] = std::move(output);
    }
    finished_.notify_all();
  }
}

}  // namespace velm
