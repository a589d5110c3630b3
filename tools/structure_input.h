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
#include "record_pass.h"
#include "structure_formats.h"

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
/// The argument is a file, "-" (standard input) or, when no such file exists
/// (or the format is forced to SMILES and no such file exists), a SMILES: an
/// argument that is neither is a `DataError` that says both. A name ending in
/// .smi or .smiles (also before .gz) is a SMILES file, also where the command
/// expects SD records (`Forced` SD). Otherwise the head of the input (through
/// its first "$$$$" line, or all of it when it has none, at most
/// `MaxSDRecordBytes`) is read first and tells the format as `SniffFormat` does,
/// with SMILES last: a head whose first line reads as a SMILES. A forced format
/// skips the telling. An SD or SMILES file then gives its records one at a time
/// (`NextRecord`) or a block at a time (`NextChunk`); a SMILES record is one line
/// that is not blank, numbered from 1, with the line it is on. The other formats
/// give their text (`Text`: these formats hold one structure). Reading stops
/// where the caller stops.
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
  /// The next record (the first is the head); its text stays valid until the
  /// next call. False at the end.
  bool NextRecord(SdRecordText& Record);
  /// The next records (the first chunk is the head); false at the end.
  bool NextChunk(RecordChunk& Chunk);

private:
  /// The next line of a SMILES input that is not blank, as a record; false at the end.
  bool NextSmilesLine(SdRecordText& Record);

  std::string FPath;
  bool FArgumentIsSmiles = false; ///< the argument named no file and reads as a SMILES
  TextFile FFile;
  SdRecordSplitter FSplitter;
  std::string FHead;
  bool FHeadUnterminated = false;
  StructFormat FFormat = StructFormat::SDFile;
  bool FHeadGiven = false;
  int64_t FSmilesRecords = 0; ///< SMILES records given so far
  std::string FSmilesLine;    ///< the text of the last SMILES record, with its line end
};

} // namespace vormi::cli
