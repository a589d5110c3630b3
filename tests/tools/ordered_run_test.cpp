// The ordered run behind every --jobs pass: results in input order whatever the threads,
// each thread with work of its own, stops and errors that end every thread and keep what was
// emitted before them.
#include "ordered_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vormi::cli {
namespace {

/// An input of numbered chunks 0 to `Count` - 1, each of `PerChunk` numbers; a read of chunk
/// `FailAt` throws.
struct NumberInput {
  int Count = 0;
  int PerChunk = 1;
  int FailAt = -1;
  int Next = 0;

  bool operator()(std::vector<int>& Chunk) {
    if (Next == FailAt) throw std::runtime_error("read error at chunk " + std::to_string(Next));
    if (Next == Count) return false;
    Chunk.clear();
    for (int i = 0; i < PerChunk; ++i)
      Chunk.push_back(Next * PerChunk + i);
    ++Next;
    return true;
  }
};

/// Work that squares every number, checks that no other thread uses it at the same time, and
/// throws on `FailOn`. Not movable: made in place on its thread.
class SquareWork {
public:
  SquareWork(std::atomic<int>& Made, int FailOn) : FFailOn(FailOn) { ++Made; }
  SquareWork(const SquareWork&) = delete;
  SquareWork& operator=(const SquareWork&) = delete;

  void operator()(const std::vector<int>& Chunk, std::vector<long>& Squares) {
    if (FBusy.exchange(true)) throw std::logic_error("one work on two threads");
    Squares.clear();
    for (const int n : Chunk) {
      if (n == FFailOn) throw std::runtime_error("work failed on " + std::to_string(n));
      Squares.push_back(static_cast<long>(n) * n);
    }
    if (FCalls++ % 7 == 0) std::this_thread::yield(); // vary the threads' pace
    FBusy = false;
  }

private:
  const int FFailOn;
  std::atomic<bool> FBusy{false};
  int FCalls = 0;
};

struct RunOutcome {
  std::vector<long> Emitted;
  int WorksMade = 0;
};

RunOutcome RunSquares(int Jobs, NumberInput Input, int FailOn = -1, int StopAfter = -1) {
  RunOutcome run;
  std::atomic<int> made{0};
  int chunks = 0;
  RunInOrder<std::vector<int>, std::vector<long>>(
      Jobs, Input, [&] { return SquareWork(made, FailOn); },
      [&](const std::vector<int>& Chunk, const std::vector<long>& Squares) {
        EXPECT_EQ(Chunk.size(), Squares.size());
        run.Emitted.insert(run.Emitted.end(), Squares.begin(), Squares.end());
        return ++chunks != StopAfter;
      });
  run.WorksMade = made;
  return run;
}

std::vector<long> SquaresBelow(int n) {
  std::vector<long> squares;
  for (int i = 0; i < n; ++i)
    squares.push_back(static_cast<long>(i) * i);
  return squares;
}

TEST(OrderedRun, ResultsInInputOrderWithWorkOfEachThreadsOwn) {
  for (const int jobs : {1, 2, 3, 8}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    const RunOutcome run = RunSquares(jobs, {.Count = 500, .PerChunk = 3});
    EXPECT_EQ(run.Emitted, SquaresBelow(1500));
    EXPECT_GE(run.WorksMade, 1);
    EXPECT_LE(run.WorksMade, jobs);
    EXPECT_TRUE(RunSquares(jobs, {.Count = 0}).Emitted.empty()); // an empty input
  }
}

TEST(OrderedRun, EmitSaysStopAndNothingAfterIsEmitted) {
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    const RunOutcome run = RunSquares(jobs, {.Count = 200, .PerChunk = 2}, -1, 10);
    EXPECT_EQ(run.Emitted, SquaresBelow(20));
  }
}

TEST(OrderedRun, AReadErrorComesAfterTheChunksReadBeforeIt) {
  for (const int jobs : {1, 2, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    std::vector<long> emitted;
    std::atomic<int> made{0};
    const auto run = [&] {
      RunInOrder<std::vector<int>, std::vector<long>>(
          jobs, NumberInput{.Count = 100, .PerChunk = 2, .FailAt = 30},
          [&] { return SquareWork(made, -1); },
          [&](const std::vector<int>&, const std::vector<long>& Squares) {
            emitted.insert(emitted.end(), Squares.begin(), Squares.end());
            return true;
          });
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(emitted, SquaresBelow(60));
  }
}

TEST(OrderedRun, AnErrorOfTheWorkEndsEveryThreadAndReachesTheCaller) {
  for (const int jobs : {1, 2, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    try {
      RunSquares(jobs, {.Count = 300, .PerChunk = 2}, 401);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "work failed on 401");
    }
  }
}

} // namespace
} // namespace vormi::cli
