// Work over the chunks of an input on several threads, with the results handed on in input
// order and memory bounded whatever the input's size. Knows nothing of what a chunk holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vormi::cli {

namespace detail {

/// The steps of an ordered run, over slots numbered 0 to Workers * SlotsPerWorker - 1; slot s
/// belongs to worker s / SlotsPerWorker, which reads into it and computes it.
class OrderedSteps {
public:
  virtual ~OrderedSteps() = default;
  /// Fills the slot with the next chunk of the input; false at its end. One thread at a time,
  /// so slots are filled in input order.
  virtual bool Read(size_t Slot) = 0;
  /// Computes the slot's chunk on the thread of `Worker`.
  virtual void Compute(int Worker, size_t Slot) = 0;
  /// Hands on the slot's results; false stops the run. One thread at a time, in input order.
  virtual bool Emit(size_t Slot) = 0;
};

/// Runs the steps on `Workers` threads (the calling thread among them), each owning
/// `SlotsPerWorker` slots; with one worker, on the calling thread alone. An exception of a
/// step stops every thread and reaches the caller after they have ended; an exception of
/// `Read` comes after the chunks read before it were emitted.
void RunOrderedSteps(int Workers, size_t SlotsPerWorker, OrderedSteps& Steps);

} // namespace detail

/// Runs a pass over the chunks of an input.
///
/// `Read(Chunk&)` fills the next chunk (its buffers reused) and returns false at the end.
/// `MakeWorker()` gives each thread its own work (its own tables), called as
/// `Work(const Chunk&, Results&)`. `Emit(const Chunk&, const Results&)` takes the results in
/// input order, from one thread at a time (any of them); false stops the reading.
///
/// With `Jobs` 1 everything runs on the calling thread. With more, `Jobs` threads take turns
/// reading a chunk into a slot of their own and computing it, and whichever thread finishes
/// the next chunk in order emits it: no thread only reads or only writes, so `Jobs` threads
/// keep `Jobs` cores busy, and a chunk stays in the cache of the core that read it. Each
/// thread has at most three chunks in flight, so memory stays bounded. The output is the same
/// whatever `Jobs`.
template <class Chunk, class Results, class ReadChunk, class MakeWorker, class EmitResults>
void RunInOrder(int Jobs, ReadChunk&& Read, MakeWorker&& Make, EmitResults&& Emit) {
  using Work = std::decay_t<std::invoke_result_t<MakeWorker&>>;
  // One chunk a worker computes, one it may read while the others are behind, and one
  // waiting to be emitted.
  constexpr size_t kSlotsPerWorker = 3;
  const int workers = std::max(1, Jobs);
  const size_t perWorker = workers == 1 ? 1 : kSlotsPerWorker;

  class Steps final : public detail::OrderedSteps {
  public:
    Steps(int Workers, size_t Slots, ReadChunk& R, MakeWorker& M, EmitResults& E)
        : FChunks(Slots), FResults(Slots), FWorkers(static_cast<size_t>(Workers)), FRead(R),
          FMake(M), FEmit(E) {}
    bool Read(size_t Slot) override { return FRead(FChunks[Slot]); }
    void Compute(int Worker, size_t Slot) override {
      std::optional<Work>& work = FWorkers[static_cast<size_t>(Worker)];
      // Made on its own thread when it is first needed, in place: a work need not be movable.
      if (!work) work.emplace(MadeBy{FMake});
      (*work)(std::as_const(FChunks[Slot]), FResults[Slot]);
    }
    bool Emit(size_t Slot) override { return FEmit(std::as_const(FChunks[Slot]), FResults[Slot]); }

  private:
    struct MadeBy {
      MakeWorker& Make;
      operator Work() const { return Make(); }
    };
    std::vector<Chunk> FChunks;
    std::vector<Results> FResults;
    std::vector<std::optional<Work>> FWorkers;
    ReadChunk& FRead;
    MakeWorker& FMake;
    EmitResults& FEmit;
  };
  Steps steps(workers, static_cast<size_t>(workers) * perWorker, Read, Make, Emit);
  detail::RunOrderedSteps(workers, perWorker, steps);
}

/// The number of threads `--jobs` means by default: the machine's cores.
int DefaultJobs();

} // namespace vormi::cli
