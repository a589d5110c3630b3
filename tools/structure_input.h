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

/// The library's SD record splitter and its rule for the end line.
using SdRecordSplitter = TSDRecordSplitter;
inline size_t RecordEndLine(std::string_view RecordText) {
  return SDRecordEndLine(RecordText);
}

/// A structure input, opened, with its format told.
///
/// The head of the input (through its first "$$$$" line, or all of it when
/// it has none, at most `MaxSDRecordBytes`) is read first and tells the format as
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
  bool FHeadUnterminated = false;
  StructFormat FFormat;
  bool FHeadGiven = false;
};

/// The format `--format NAME` forces, or none.
std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name);

} // namespace vormi::cli
