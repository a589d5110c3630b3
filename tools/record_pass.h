// A command's work over the records of an input (an SD file's records, a SMILES file's lines),
// on several threads, with each record's result handed on in input order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cstruct/SDRecords.h"
#include "ordered_run.h"

namespace vormi::cli {

/// One record's text, and whole records read at once (the library's splitter gives them).
using SdRecordText = TSDRecordText;
using RecordChunk = TSDRecordChunk;

/// What every record command makes of a record. A command's own result derives from it and
/// adds what it counts (a search's hit). It reaches the work cleared (`Clear`), with the
/// buffers of an earlier record kept: appending to them costs no allocation.
struct RecordOutput {
  std::string Out; ///< for the output, written in input order
  std::string Err; ///< messages for standard error, in input order
  bool Refused = false;

  void Clear() {
    Out.clear();
    Err.clear();
    Refused = false;
  }
};

/// Runs a command's work on every record of an input, on `Jobs` threads (see `RunInOrder`).
/// `Read(RecordChunk&)` reads the next records (false at the end); `MakeWork()` gives each
/// thread its own work, called as `Work(const SdRecordText&, Result&)` with a cleared
/// `Result` (a `RecordOutput` or a type derived from it); `Emit(const SdRecordText&, const
/// Result&)` takes the results in input order, false to stop the reading; `ChunkEmitted()`
/// follows the records of each chunk (to flush the output). An exception from the reading
/// (a read error, a cut gzip file) reaches the caller after the records before it were
/// emitted; one from the work or `Emit` after every thread has ended.
template <class Result, class ReadRecords, class MakeWork, class EmitRecord, class AfterChunk>
void RunRecordPass(int Jobs, ReadRecords&& Read, MakeWork&& Make, EmitRecord&& Emit,
                   AfterChunk&& ChunkEmitted) {
  const auto makeChunkWork = [&Make] {
    return [work = Make()](const RecordChunk& Chunk, std::vector<Result>& Results) mutable {
      if (Results.size() < Chunk.Records.size()) Results.resize(Chunk.Records.size());
      for (size_t i = 0; i < Chunk.Records.size(); ++i) {
        Results[i].Clear();
        work(Chunk.Records[i], Results[i]);
      }
    };
  };
  const auto emitChunk = [&](const RecordChunk& Chunk, const std::vector<Result>& Results) {
    bool more = true;
    for (size_t i = 0; i < Chunk.Records.size() && more; ++i)
      more = Emit(Chunk.Records[i], Results[i]);
    ChunkEmitted();
    return more;
  };
  RunInOrder<RecordChunk, std::vector<Result>>(Jobs, Read, makeChunkWork, emitChunk);
}

} // namespace vormi::cli
