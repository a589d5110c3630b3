// Worker threads (the calling thread among them) take turns reading a chunk into a slot of
// their own (one thread at a time, so slots are numbered in input order), compute it, and emit
// the finished slots in sequence (one thread at a time), which frees them for their worker. No
// thread only reads or only writes: on a machine of N cores, N workers keep every core
// computing. The slots each worker has bound the memory; a stop flag ends every thread early
// (Emit said stop, or an exception).
#include "ordered_run.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace vormi::cli::detail {

namespace {

void RunOnOneThread(OrderedSteps& Steps) {
  while (Steps.Read(0)) {
    Steps.Compute(0, 0);
    if (!Steps.Emit(0)) return;
  }
}

class ThreadedRun {
public:
  ThreadedRun(int Workers, size_t SlotsPerWorker, OrderedSteps& Steps)
      : FSteps(Steps), FWorkers(Workers), FSlotsPerWorker(SlotsPerWorker),
        FFree(static_cast<size_t>(Workers)),
        FSlotSequence(static_cast<size_t>(Workers) * SlotsPerWorker) {
    for (size_t slot = 0; slot < FSlotSequence.size(); ++slot)
      FFree[slot / SlotsPerWorker].push_back(slot);
  }

  void Run() {
    // The calling thread is one of the workers.
    std::vector<std::thread> threads;
    for (int worker = 1; worker < FWorkers; ++worker)
      threads.emplace_back([this, worker] { Guard([this, worker] { Work(worker); }); });
    Guard([this] { Work(0); });
    for (std::thread& t : threads)
      t.join();
    if (FError) std::rethrow_exception(FError);
    if (FReadError) std::rethrow_exception(FReadError);
  }

private:
  /// Runs a thread's part; an exception stops every thread and is kept.
  template <class F>
  void Guard(F Part) {
    try {
      Part();
    } catch (...) {
      std::lock_guard lock(FMutex);
      if (!FError) FError = std::current_exception();
      FStopped = true;
      FChanged.notify_all();
    }
  }

  /// Reads the next chunk into a free slot of the worker; false when the input has ended or
  /// the run stops. One thread reads at a time, so slots are numbered in input order.
  bool ReadSlot(int Worker, size_t& Slot) {
    std::deque<size_t>& free = FFree[static_cast<size_t>(Worker)];
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [&] { return FStopped || FReadDone || !free.empty(); });
      if (FStopped || FReadDone) return false;
      Slot = free.front();
      free.pop_front();
    }
    std::lock_guard reading(FReadMutex);
    {
      // Another worker may have read the end while this one waited its turn.
      std::lock_guard lock(FMutex);
      if (FStopped || FReadDone) {
        free.push_back(Slot);
        return false;
      }
    }
    bool more = true;
    std::exception_ptr readError;
    try {
      more = FSteps.Read(Slot);
    } catch (...) {
      // The chunks read before are emitted; the error comes after them.
      readError = std::current_exception();
      more = false;
    }
    std::lock_guard lock(FMutex);
    if (readError) FReadError = readError;
    if (more) {
      FSlotSequence[Slot] = FChunksRead++;
    } else {
      free.push_back(Slot);
      FReadDone = true;
      FChanged.notify_all();
    }
    return more;
  }

  /// Each worker reads a chunk, computes it and emits what is ready, so the reading and the
  /// writing take their turns on the cores with the computing and no thread waits only to be
  /// woken for each chunk.
  void Work(int Worker) {
    size_t slot = 0;
    while (ReadSlot(Worker, slot)) {
      FSteps.Compute(Worker, slot);
      Finish(slot);
    }
  }

  /// Hands a computed slot over for emitting. The thread whose slot is the next one in input
  /// order emits it and every finished slot after it, unless another thread is already
  /// emitting: that one then takes it in turn. The holder of the first unfinished slot is
  /// always computing it, so every slot is emitted.
  void Finish(size_t Done) {
    std::unique_lock lock(FMutex);
    FFinished[FSlotSequence[Done]] = Done;
    if (FEmitting) return;
    FEmitting = true;
    for (;;) {
      const auto next = FFinished.find(FNextToEmit);
      if (FStopped || next == FFinished.end()) break;
      const size_t slot = next->second;
      FFinished.erase(next);
      lock.unlock();
      const bool more = FSteps.Emit(slot);
      lock.lock();
      ++FNextToEmit;
      FFree[slot / FSlotsPerWorker].push_back(slot);
      if (!more) {
        FReadError = nullptr; // the reading was stopped on purpose
        FStopped = true;
      }
      FChanged.notify_all();
    }
    FEmitting = false;
  }

  OrderedSteps& FSteps;
  const int FWorkers;
  const size_t FSlotsPerWorker;
  std::mutex FReadMutex; ///< held by the thread that reads; guards the input
  std::mutex FMutex;     ///< guards everything below
  std::condition_variable FChanged;
  /// Each worker's free slots. A worker reads into and computes only slots of its own: their
  /// buffers stay in the caches of its core, where a chunk handed from core to core would
  /// have every byte of it fetched from the other core's cache.
  std::vector<std::deque<size_t>> FFree;
  std::vector<int64_t> FSlotSequence; ///< per slot: the input position of its chunk
  std::map<int64_t, size_t> FFinished;
  bool FStopped = false, FReadDone = false;
  bool FEmitting = false; ///< a thread is emitting (only one does at a time)
  int64_t FChunksRead = 0, FNextToEmit = 0;
  std::exception_ptr FError, FReadError;
};

} // namespace

void RunOrderedSteps(int Workers, size_t SlotsPerWorker, OrderedSteps& Steps) {
  if (Workers <= 1) {
    RunOnOneThread(Steps);
    return;
  }
  ThreadedRun(Workers, SlotsPerWorker, Steps).Run();
}

} // namespace vormi::cli::detail

namespace vormi::cli {

int DefaultJobs() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace vormi::cli
