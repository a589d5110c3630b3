// Reading SD files record by record for Python: from a path through the library's text
// files, or from a Python file object in batches of whole records.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <string_view>

#include "bindings.h"
#include "platform/TextFile.h"

namespace vormi::python {

namespace {

/// One record of an SD file as Python sees it.
struct SdRecord {
  int64_t Number = 0;
  std::shared_ptr<Table> CTab; ///< null when the record was refused
  py::dict Props;
  std::optional<std::string> Error;
};

/// What the library's reader gave for one record, before it becomes Python objects.
struct RecordRead {
  std::shared_ptr<Table> Parsed;
  TProps Props{};
  std::string Error; ///< "" when the record was read
};

/// Reads the next record of `File` (which is not at its end); runs without the GIL.
RecordRead ReadRecord(TextFile& File) {
  RecordRead read;
  read.Parsed = std::make_shared<Table>();
  try {
    if (!read.Parsed->Tab->ReadFromMDLSDFile(File, read.Props))
      read.Error = "refused: the counts line does not give 1 to " + std::to_string(MaxAtoms) +
                   " atoms, or a bond line is not readable";
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 106) throw;
    read.Error = e.what();
    // The reader stopped inside the record: go on after its end line.
    while (!File.Eof()) {
      const std::string_view line = File.ReadLnView();
      const size_t first = line.find_first_not_of(" \t\r");
      const size_t last = line.find_last_not_of(" \t\r");
      if (first != std::string_view::npos && line.substr(first, last - first + 1) == "$$$$") break;
    }
  }
  return read;
}

/// Offset just after the last "$$$$" line that ends within `Text` (0 when none does): the
/// end of the last whole record.
size_t EndOfWholeRecords(std::string_view Text) {
  for (size_t at = Text.rfind("$$$$"); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : Text.rfind("$$$$", at - 1)) {
    if (at > 0 && Text[at - 1] != '\n' && Text[at - 1] != '\r') continue;
    const size_t lineEnd = Text.find('\n', at);
    if (lineEnd == std::string_view::npos) continue;
    const std::string_view rest = Text.substr(at + 4, lineEnd - at - 4);
    if (rest.find_first_not_of(" \t\r") == std::string_view::npos) return lineEnd + 1;
  }
  return 0;
}

/// The records of an SD file, one per `next`.
class SdReader {
public:
  /// From a path: the library reads the file.
  explicit SdReader(const std::string& Path) {
    py::gil_scoped_release released;
    FFile = TextFile::OpenRead(Path);
  }
  /// From a Python callable that returns the next bytes of the file (empty at its end).
  explicit SdReader(py::object ReadChunk) : FReadChunk(std::move(ReadChunk)) {}

  SdRecord Next() {
    for (;;) {
      if (!FReadChunk.is_none() && AtEndOfBatch() && !NextBatch()) throw py::stop_iteration();
      std::optional<RecordRead> read;
      {
        py::gil_scoped_release released;
        const std::lock_guard guard(FLock);
        if (!FFile.IsOpen() || FFile.Eof()) {
          FFile.Close();
        } else {
          read = ReadRecord(FFile);
        }
      }
      if (!read) {
        if (FReadChunk.is_none()) throw py::stop_iteration();
        continue;
      }
      return ToPython(std::move(*read));
    }
  }

private:
  bool AtEndOfBatch() {
    const std::lock_guard guard(FLock);
    return !FFile.IsOpen() || FFile.Eof();
  }

  /// Reads chunks until the text holds a whole record (or the source is done) and opens the
  /// whole records as the next batch; false when nothing is left.
  bool NextBatch() {
    constexpr size_t kBatchBytes = 1 << 20;
    size_t end = 0;
    while (!FSourceDone) {
      const py::object chunk = FReadChunk(kBatchBytes);
      std::string bytes = py::isinstance<py::str>(chunk) ? py::cast<std::string>(chunk)
                                                         : std::string(py::cast<py::bytes>(chunk));
      if (bytes.empty()) FSourceDone = true;
      FPending += bytes;
      end = EndOfWholeRecords(FPending);
      if (end > 0) break;
    }
    if (FSourceDone) end = FPending.size();
    if (end == 0) return false;
    const std::lock_guard guard(FLock);
    FFile = TextFile::FromString(FPending.substr(0, end));
    FPending.erase(0, end);
    return true;
  }

  SdRecord ToPython(RecordRead Read) {
    SdRecord record;
    record.Number = ++FNumber;
    for (const TPropRec& prop : Read.Props)
      if (!prop.ID.empty() && !record.Props.contains(prop.ID))
        record.Props[prop.ID.c_str()] = prop.Par;
    if (Read.Error.empty())
      record.CTab = std::move(Read.Parsed);
    else
      record.Error = Read.Error;
    return record;
  }

  TextFile FFile;
  py::object FReadChunk = py::none();
  std::string FPending;
  bool FSourceDone = false;
  int64_t FNumber = 0;
  std::mutex FLock;
};

} // namespace

void BindSdReading(py::module_& m) {
  py::class_<SdRecord>(m, "SdRecord", "One record of an SD file.")
      .def_readonly("number", &SdRecord::Number, "Record number in the file, from 1.")
      .def_readonly("ctab", &SdRecord::CTab, "The connection table, or None when refused.")
      .def_readonly("props", &SdRecord::Props, "Every data item of the record, by name.")
      .def_readonly("error", &SdRecord::Error, "None, or why the record was refused.")
      .def("__repr__", [](const SdRecord& r) {
        return "<SdRecord " + std::to_string(r.Number) +
               (r.Error ? " refused: " + *r.Error : std::string(" read")) + ">";
      });

  py::class_<SdReader>(m, "SdReader", "The records of an SD file, read as they are asked for.")
      .def("__iter__", [](SdReader& r) -> SdReader& { return r; })
      .def("__next__", &SdReader::Next);

  m.def(
      "_read_sd_path", [](const std::string& path) { return std::make_unique<SdReader>(path); },
      py::arg("path"));
  m.def(
      "_read_sd_chunks",
      [](py::object readChunk) { return std::make_unique<SdReader>(std::move(readChunk)); },
      py::arg("read_chunk"));
}

} // namespace vormi::python
