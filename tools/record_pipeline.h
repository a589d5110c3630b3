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

namespace vormi::cli {

/// One SD record's text as read (line ends as LF, through its "$$$$" line),
/// its 1-based number and the line of the file it starts on. The text is a view
/// into the buffer the record was read into.
struct SdRecordText {
  int64_t Number = 0;
  int64_t FirstLine = 0;
  std::string_view Text;
};

/// An allocator that leaves new elements as they are: a buffer that a read is
/// about to fill is then not filled with zeros first.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* Place) noexcept {
    ::new (static_cast<void*>(Place)) U;
  }
  template <class U, class... A>
  void construct(U* Place, A&&... Args) {
    ::new (static_cast<void*>(Place)) U(std::forward<A>(Args)...);
  }
};

/// Bytes of text read from a file; growing it leaves the new bytes unset.
using TextBuffer = std::vector<char, UninitialisedAllocator<char>>;

inline std::string_view ViewOf(const TextBuffer& Text) {
  return {Text.data(), Text.size()};
}

/// Whole records read at once: their text, and the records as views into it.
struct RecordChunk {
  TextBuffer Text;
  std::vector<SdRecordText> Records;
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
