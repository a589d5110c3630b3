// The input of a structure command: a file, standard input ("-") or a gzip
// file, read line by line; its format told from its start; an SD file handed
// out record by record, in flat memory whatever its size.
#pragma once

#include <cstdint>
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
/// make none. Lines are read as views into the file's buffer and copied once,
/// into the record's reused text.
class SdRecordSplitter {
public:
  /// Records from the current line of `File` on, the first numbered
  /// `FirstNumber` and starting on line `FirstLine` of the file.
  SdRecordSplitter(TextFile& File, int64_t FirstNumber, int64_t FirstLine);
  /// Reads the next record into `Record`; false at the end of the file.
  bool Next(SdRecordText& Record);

private:
  TextFile* FFile;
  int64_t FNumber, FLine;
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
  /// The next SD record (the first is the head); false at the end.
  bool NextRecord(SdRecordText& Record);

private:
  std::string FPath;
  TextFile FFile;
  std::string FHead;
  StructFormat FFormat;
  bool FHeadGiven = false;
  SdRecordSplitter FSplitter;
};

/// The format `--format NAME` forces, or none.
std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name);

} // namespace vormi::cli
