// Worker threads take turns reading a batch from a pool (one at a time, so
// batches are numbered in input order), compute it, and the calling thread
// emits finished batches in sequence and returns them to the pool. No thread
// only reads: on a machine of N cores, N workers keep every core computing
// while one of them reads. The pool's size bounds the memory; a stop flag ends
// every thread early (Emit said stop, or an exception).
#include "record_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vormi::cli {

namespace {

constexpr size_t kMaxBatchRecords = 256;
constexpr size_t kMaxBatchBytes = 512 * 1024;

struct Slot {
  SdRecordText Record;
  RecordResult Result;
};

struct Batch {
  int64_t Sequence = 0;
  size_t Count = 0;
  std::vector<Slot> Slots;
};

/// Batch sizes 1, 2, 4, ... up to the largest.
class BatchSizes {
public:
  size_t Next() {
    const size_t size = FSize;
    FSize = std::min(FSize * 2, kMaxBatchRecords);
    return size;
  }

private:
  size_t FSize = 1;
};

/// Fills `B` with up to `Size` records (and not much more than the byte limit);
/// false when the input ended.
bool FillBatch(Batch& B, size_t Size, const std::function<bool(SdRecordText&)>& Next) {
  B.Count = 0;
  if (B.Slots.size() < Size) B.Slots.resize(Size);
  size_t bytes = 0;
  while (B.Count < Size && bytes < kMaxBatchBytes) {
    Slot& slot = B.Slots[B.Count];
    if (!Next(slot.Record)) return false;
    bytes += slot.Record.Text.size();
    ++B.Count;
  }
  return true;
}

void ClearResult(RecordResult& R) {
  R.Out.clear();
  R.Err.clear();
  R.Refused = R.Hit = R.GaveUp = false;
}

void RunOnOneThread(const RecordPipeline& Pass) {
  const RecordWork work = Pass.MakeWork();
  BatchSizes sizes;
  Slot slot;
  for (;;) {
    const size_t size = sizes.Next();
    for (size_t i = 0; i < size; ++i) {
      if (!Pass.Next(slot.Record)) {
        if (Pass.BatchEmitted) Pass.BatchEmitted();
        return;
      }
      ClearResult(slot.Result);
      work(slot.Record, slot.Result);
      if (!Pass.Emit(slot.Record, slot.Result)) {
        if (Pass.BatchEmitted) Pass.BatchEmitted();
        return;
      }
    }
    if (Pass.BatchEmitted) Pass.BatchEmitted();
  }
}

class ThreadedRun {
public:
  explicit ThreadedRun(const RecordPipeline& Pass) : FPass(Pass) {
    const size_t poolSize = 2 * static_cast<size_t>(Pass.Jobs) + 2;
    for (size_t i = 0; i < poolSize; ++i) {
      FPool.push_back(std::make_unique<Batch>());
      FFree.push_back(FPool.back().get());
    }
  }

  void Run() {
    std::vector<std::thread> threads;
    for (int i = 0; i < FPass.Jobs; ++i)
      threads.emplace_back([this] { Guard([this] { Work(); }); });
    Guard([this] { EmitAll(); });
    Stop();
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

  void Stop() {
    std::lock_guard lock(FMutex);
    FStopped = true;
    FChanged.notify_all();
  }

  /// Reads the next batch; nullptr when the input has ended or the run stops.
  /// One thread reads at a time, so batches are numbered in input order.
  Batch* ReadBatch() {
    std::lock_guard reading(FReadMutex);
    Batch* batch = nullptr;
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [this] { return FStopped || FReadDone || !FFree.empty(); });
      if (FStopped || FReadDone) return nullptr;
      batch = FFree.front();
      FFree.pop_front();
    }
    bool more = true;
    std::exception_ptr readError;
    try {
      more = FillBatch(*batch, FSizes.Next(), FPass.Next);
    } catch (...) {
      // The records read so far are emitted; the error comes after them.
      readError = std::current_exception();
      more = false;
    }
    std::lock_guard lock(FMutex);
    if (readError) FReadError = readError;
    const bool filled = batch->Count > 0;
    if (filled) {
      batch->Sequence = FBatchesRead++;
    } else {
      FFree.push_back(batch);
      batch = nullptr;
    }
    if (!more) {
      FReadDone = true;
      FChanged.notify_all();
    }
    return batch;
  }

  /// Each worker reads a batch, computes it and hands it to the emitter, so
  /// the reading takes its turn on the cores with the computing.
  void Work() {
    const RecordWork work = FPass.MakeWork();
    while (Batch* batch = ReadBatch()) {
      for (size_t i = 0; i < batch->Count; ++i) {
        Slot& slot = batch->Slots[i];
        ClearResult(slot.Result);
        work(slot.Record, slot.Result);
      }
      std::lock_guard lock(FMutex);
      FFinished[batch->Sequence] = batch;
      FChanged.notify_all();
    }
  }

  void EmitAll() {
    for (int64_t next = 0;; ++next) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] {
          return FStopped || FFinished.count(next) || (FReadDone && next >= FBatchesRead);
        });
        if (FStopped || !FFinished.count(next)) return;
        batch = FFinished[next];
        FFinished.erase(next);
      }
      bool more = true;
      for (size_t i = 0; i < batch->Count && more; ++i)
        more = FPass.Emit(batch->Slots[i].Record, batch->Slots[i].Result);
      if (FPass.BatchEmitted) FPass.BatchEmitted();
      std::lock_guard lock(FMutex);
      FFree.push_back(batch);
      if (!more) {
        FReadError = nullptr; // the reading was stopped on purpose
        FStopped = true;
      }
      FChanged.notify_all();
      if (!more) return;
    }
  }

  const RecordPipeline& FPass;
  std::mutex FReadMutex; ///< held by the thread that reads; guards FSizes and the input
  BatchSizes FSizes;
  std::mutex FMutex; ///< guards everything below
  std::condition_variable FChanged;
  std::vector<std::unique_ptr<Batch>> FPool;
  std::deque<Batch*> FFree;
  std::map<int64_t, Batch*> FFinished;
  bool FStopped = false, FReadDone = false;
  int64_t FBatchesRead = 0;
  std::exception_ptr FError, FReadError;
};

} // namespace

void RunRecordPipeline(const RecordPipeline& Pass) {
  if (Pass.Jobs <= 1) {
    RunOnOneThread(Pass);
    return;
  }
  ThreadedRun(Pass).Run();
}

int DefaultJobs() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace vormi::cli
