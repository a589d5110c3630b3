// Worker threads (the calling thread among them) take turns reading a chunk
// of records into a batch of their own (one thread at a time, so batches are
// numbered in input order), compute it, and emit the finished batches in
// sequence (one thread at a time), which frees them for their worker. No thread
// only reads or only writes: on a machine of N cores, N workers keep every
// core computing. The batches each worker has bound the memory; a stop flag
// ends every thread early (Emit said stop, or an exception).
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

/// Chunks each worker has: one it computes, one it may read while the other
/// workers are behind, and one waiting to be emitted.
constexpr size_t kChunksPerWorker = 3;

struct Batch {
  int Owner = 0; ///< the worker that reads and computes it
  int64_t Sequence = 0;
  RecordChunk Chunk;
  std::vector<RecordResult> Results;
};

void ClearResult(RecordResult& R) {
  R.Out.clear();
  R.Err.clear();
  R.Refused = R.Hit = R.GaveUp = false;
}

/// Runs the work on every record of the batch.
void Compute(Batch& B, const RecordWork& Work) {
  if (B.Results.size() < B.Chunk.Records.size()) B.Results.resize(B.Chunk.Records.size());
  for (size_t i = 0; i < B.Chunk.Records.size(); ++i) {
    ClearResult(B.Results[i]);
    Work(B.Chunk.Records[i], B.Results[i]);
  }
}

/// Emits the batch's results in order; false when `Emit` said stop.
bool EmitBatch(const Batch& B, const RecordPipeline& Pass) {
  bool more = true;
  for (size_t i = 0; i < B.Chunk.Records.size() && more; ++i)
    more = Pass.Emit(B.Chunk.Records[i], B.Results[i]);
  if (Pass.BatchEmitted) Pass.BatchEmitted();
  return more;
}

void RunOnOneThread(const RecordPipeline& Pass) {
  const RecordWork work = Pass.MakeWork();
  Batch batch;
  while (Pass.NextChunk(batch.Chunk)) {
    Compute(batch, work);
    if (!EmitBatch(batch, Pass)) return;
  }
}

class ThreadedRun {
public:
  explicit ThreadedRun(const RecordPipeline& Pass) : FPass(Pass), FFree(Pass.Jobs) {
    for (int worker = 0; worker < Pass.Jobs; ++worker)
      for (size_t i = 0; i < kChunksPerWorker; ++i) {
        FPool.push_back(std::make_unique<Batch>());
        FPool.back()->Owner = worker;
        FFree[worker].push_back(FPool.back().get());
      }
  }

  void Run() {
    // The calling thread is one of the workers.
    std::vector<std::thread> threads;
    for (int worker = 1; worker < FPass.Jobs; ++worker)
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

  /// Reads the next batch; nullptr when the input has ended or the run stops.
  /// One thread reads at a time, so batches are numbered in input order.
  Batch* ReadBatch(int Worker) {
    std::deque<Batch*>& free = FFree[Worker];
    Batch* batch = nullptr;
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [&] { return FStopped || FReadDone || !free.empty(); });
      if (FStopped || FReadDone) return nullptr;
      batch = free.front();
      free.pop_front();
    }
    std::lock_guard reading(FReadMutex);
    {
      // Another worker may have read the end while this one waited its turn.
      std::lock_guard lock(FMutex);
      if (FStopped || FReadDone) {
        free.push_back(batch);
        return nullptr;
      }
    }
    bool more = true;
    std::exception_ptr readError;
    try {
      more = FPass.NextChunk(batch->Chunk);
    } catch (...) {
      // The records read before are emitted; the error comes after them.
      readError = std::current_exception();
      more = false;
    }
    std::lock_guard lock(FMutex);
    if (readError) FReadError = readError;
    const bool filled = more;
    if (filled) {
      batch->Sequence = FBatchesRead++;
    } else {
      free.push_back(batch);
      batch = nullptr;
    }
    if (!more) {
      FReadDone = true;
      FChanged.notify_all();
    }
    return batch;
  }

  /// Each worker reads a batch, computes it and emits what is ready, so the
  /// reading and the writing take their turns on the cores with the computing
  /// and no thread waits only to be woken for each batch.
  void Work(int Worker) {
    const RecordWork work = FPass.MakeWork();
    while (Batch* batch = ReadBatch(Worker)) {
      Compute(*batch, work);
      Finish(batch);
    }
  }

  /// Hands a computed batch over for emitting. The thread whose batch is the
  /// next one in input order emits it and every finished batch after it, unless
  /// another thread is already emitting: that one then takes it in turn. The
  /// holder of the first unfinished batch is always computing it, so every
  /// batch is emitted.
  void Finish(Batch* Done) {
    std::unique_lock lock(FMutex);
    FFinished[Done->Sequence] = Done;
    if (FEmitting) return;
    FEmitting = true;
    for (;;) {
      const auto next = FFinished.find(FNextToEmit);
      if (FStopped || next == FFinished.end()) break;
      Batch* batch = next->second;
      FFinished.erase(next);
      lock.unlock();
      const bool more = EmitBatch(*batch, FPass);
      lock.lock();
      ++FNextToEmit;
      FFree[batch->Owner].push_back(batch);
      if (!more) {
        FReadError = nullptr; // the reading was stopped on purpose
        FStopped = true;
      }
      FChanged.notify_all();
    }
    FEmitting = false;
  }

  const RecordPipeline& FPass;
  std::mutex FReadMutex; ///< held by the thread that reads; guards the input
  std::mutex FMutex;     ///< guards everything below
  std::condition_variable FChanged;
  std::vector<std::unique_ptr<Batch>> FPool;
  /// Each worker's batches that are free. A worker reads into and computes
  /// only batches of its own: their buffers stay in the caches of its core,
  /// where a batch handed from core to core would have every byte of it
  /// fetched from the other core's cache.
  std::vector<std::deque<Batch*>> FFree;
  std::map<int64_t, Batch*> FFinished;
  bool FStopped = false, FReadDone = false;
  bool FEmitting = false; ///< a thread is emitting (only one does at a time)
  int64_t FBatchesRead = 0, FNextToEmit = 0;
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
