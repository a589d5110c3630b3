// The input of a structure command: a file, standard input ("-") or a gzip
// file; its format told from its start; an SD file handed out record by record
// or a block of records at a time, in flat memory whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TextFile.h"
#include "record_pipeline.h"
#include "structure_files.h"

namespace vormi::cli {

/// Opens `Path` ("-": standard input) for reading, plain or gzip (told by its
/// first bytes); `DataError` naming the reason when it cannot be read.
TextFile OpenInputText(const std::string& Path);

/// Splits the text of a file into SD records: each record runs through its
/// "$$$$" line (the last one may lack it); blank lines after the last record
/// make none. Line ends become LF, and every record ends with one. The text is
/// read in blocks straight into the buffers that hold the records, and looked
/// at only where a "$$$$" is.
class SdRecordSplitter {
public:
  /// Records from the current position of `File` on (the start of a line),
  /// the first numbered `FirstNumber` and starting on line `FirstLine`.
  SdRecordSplitter(TextFile& File, int64_t FirstNumber, int64_t FirstLine);
  /// Reads the next record; its text stays valid until the next call. False at
  /// the end of the file. A record that grows past `Limit` bytes without a
  /// "$$$$" line raises `DataError`, named after `Source`.
  bool Next(SdRecordText& Record, size_t Limit = SIZE_MAX, const std::string& Source = "");
  /// Reads the next records into `Chunk`: at least one unless the file has
  /// ended (false then), as many as fit a block of text, fewer when a pipe has
  /// no more at the moment. Blocks grow from small to large, so the first
  /// records come out soon.
  bool NextChunk(RecordChunk& Chunk);

private:
  /// Appends up to `Size` bytes of the file to `Text`, line ends as LF; the
  /// number of bytes the file gave, 0 at its end.
  size_t ReadBlock(TextBuffer& Text, size_t Size);
  /// Finds the end of the record that starts at `Start` of `Text` (just past its
  /// "$$$$" line), looking from `SearchFrom` on; npos when `Text` holds no whole
  /// "$$$$" line yet, with `SearchFrom` set to where to look on once more text
  /// was read.
  size_t RecordEnd(std::string_view Text, size_t Start, size_t& SearchFrom) const;
  /// The record at `Start` of `Text` to its end at `End`: numbers it and counts its lines.
  SdRecordText Take(std::string_view Text, size_t Start, size_t End);
  /// At the end of the file: the rest of `Text` from `Start` as the last record,
  /// given a line end, when it holds more than blanks.
  bool TakeLast(TextBuffer& Text, size_t Start, size_t& End);

  TextFile* FFile;
  int64_t FNumber, FLine;
  bool FEnded = false;
  size_t FChunkBytes;
  TextBuffer FPending; ///< text read and not yet handed out, from `FPendingAt`
  size_t FPendingAt = 0;
  std::exception_ptr FReadError; ///< raised by the next call: records came before it
};

/// Where the "$$$$" line of a record's text starts; npos when the record has
/// none (the last record of a file may lack it).
size_t RecordEndLine(std::string_view RecordText);

/// A structure input, opened, with its format told.
///
/// The head of the input (through its first "$$$$" line, or all of it when
/// it has none, at most 16 MB) is read first and tells the format as
/// `SniffFormat` does; a forced format skips the telling. An SD file then gives
/// its records one at a time (`NextRecord`), the others their text (`Text`:
/// these formats hold one structure). Reading stops where the caller stops.
class StructureInput {
public:
  StructureInput(const std::string& Path, std::optional<StructFormat> Forced);
  StructureInput(const StructureInput&) = delete;
  StructureInput& operator=(const StructureInput&) = delete;

  const std::string& Path() const { return FPath; }
  StructFormat Format() const { return FFormat; }
  /// The input's text for the formats of one structure; for an SD file, its
  /// first record.
  std::string_view Text() const { return FHead; }
  /// The next SD record (the first is the head); its text stays valid until the
  /// next call. False at the end.
  bool NextRecord(SdRecordText& Record);
  /// The next SD records (the first chunk is the head); false at the end.
  bool NextChunk(RecordChunk& Chunk);

private:
  std::string FPath;
  TextFile FFile;
  SdRecordSplitter FSplitter;
  std::string FHead;
  int64_t FHeadLines = 0;
  StructFormat FFormat;
  bool FHeadGiven = false;
};

/// The format `--format NAME` forces, or none.
std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name);

} // namespace vormi::cli
