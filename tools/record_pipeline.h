// Running a command's work over the records of an SD file on several threads,
// with the output in input order and memory bounded whatever the input's size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cstruct/SDRecords.h"

namespace vormi::cli {

/// One SD record's text, and whole records read at once (the library's splitter gives them).
using SdRecordText = TSDRecordText;
using RecordChunk = TSDRecordChunk;

/// What one record gives a command. It reaches the work empty, with the
/// buffers of an earlier record kept: appending to them costs no allocation.
struct RecordResult {
  std::string Out; ///< for the output, written in input order
  std::string Err; ///< messages for standard error, in input order
  bool Refused = false;
  bool Hit = false;    ///< a search's match
  bool GaveUp = false; ///< a search that ran out of steps before it was decided
};

/// The work of one thread on one record; each thread has its own (its own
/// tables), made by `RecordPipeline::MakeWork`.
using RecordWork = std::function<void(const SdRecordText& Record, RecordResult& Result)>;

/// A pass over the records of an input.
///
/// With `Jobs` 1 everything runs on the calling thread. With more, `Jobs`
/// threads (the calling thread and `Jobs` - 1 others) take turns reading a
/// chunk of records (`NextChunk` is called by one thread at a time) and run
/// the work on the chunk they read; the results go to `Emit` in input order,
/// from one thread at a time (any of them), so the output is the same byte for
/// byte. Each thread has at most three chunks in flight, so memory stays
/// bounded.
struct RecordPipeline {
  int Jobs = 1;
  /// Reads the next records into its argument (buffers reused); false at the end.
  std::function<bool(RecordChunk&)> NextChunk;
  std::function<RecordWork()> MakeWork;
  /// Takes the results in order; false stops the reading (no more `Emit` calls).
  std::function<bool(const SdRecordText&, const RecordResult&)> Emit;
  /// Called after each chunk was emitted (to flush the output); may be empty.
  std::function<void()> BatchEmitted;
};

/// Runs the pass. An exception from `NextChunk` (a read error, a cut gzip file), the
/// work or `Emit` reaches the caller after every thread has ended; the records
/// before a read error are emitted first.
void RunRecordPipeline(const RecordPipeline& Pass);

/// The number of threads `--jobs` means by default: the machine's cores.
int DefaultJobs();

} // namespace vormi::cli
