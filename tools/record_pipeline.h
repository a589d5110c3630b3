// Running a command's work over the records of an SD file on several threads,
// with the output in input order and memory bounded whatever the input's size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vormi::cli {

/// One SD record's text as read (line ends as LF, through its "$$$$" line),
/// its 1-based number and the line of the file it starts on.
struct SdRecordText {
  int64_t Number = 0;
  int64_t FirstLine = 0;
  std::string Text;
};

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
/// threads take turns reading a batch of record texts (`Next` is called by one
/// thread at a time) and run the work on the batch they read; the calling
/// thread hands the results to `Emit` in input order, so the output is the
/// same byte for byte. At most 2 x Jobs + 2 batches (of at most
/// 256 records or 512 KiB each) are in flight, so memory stays bounded. The
/// first batches are small (1, 2, 4, ... records): the first rows come out as
/// soon as the first records are read, also from a slow pipe.
struct RecordPipeline {
  int Jobs = 1;
  /// Reads the next record into its argument (buffers reused); false at the end.
  std::function<bool(SdRecordText&)> Next;
  std::function<RecordWork()> MakeWork;
  /// Takes the results in order; false stops the reading (no more `Emit` calls).
  std::function<bool(const SdRecordText&, const RecordResult&)> Emit;
  /// Called after each batch was emitted (to flush the output); may be empty.
  std::function<void()> BatchEmitted;
};

/// Runs the pass. An exception from `Next` (a read error, a cut gzip file), the
/// work or `Emit` reaches the caller after every thread has ended; the records
/// before a read error are emitted first.
void RunRecordPipeline(const RecordPipeline& Pass);

/// The number of threads `--jobs` means by default: the machine's cores.
int DefaultJobs();

} // namespace vormi::cli
