// Reading SD files record by record for Python: from a path through the library's text
// files, or from a Python file object in batches of whole records.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings.h"
#include "platform/TextFile.h"

namespace vormi::python {

namespace {

/// One record of an SD file as Python sees it.
struct SdRecord {
  int64_t Number = 0;
  std::shared_ptr<Table> CTab; ///< null when the record was refused
  py::dict Props;
  py::object Error = py::none(); ///< None, or the reason as text
  py::list Notes;
};

/// What the library's reader gave for one record, before it becomes Python objects.
struct RecordRead {
  std::shared_ptr<Table> Parsed = std::make_shared<Table>();
  TProps Props{};
  TMDLRecordInfo Info;
};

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
        if (FFile.IsOpen() && !FFile.Eof()) {
          read.emplace();
          read->Parsed->Tab->ReadFromMDLSDFile(FFile, read->Props, read->Info);
        }
      }
      // Blank lines after the last record make no record.
      if (read && read->Info.Code != TMDLReadCode::rcNoRecord) return ToPython(std::move(*read));
      if (FReadChunk.is_none()) throw py::stop_iteration();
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
    const TSDDataItems& items = Read.Info.DataItems;
    for (int32_t i = 0; i < items.Count(); ++i) {
      const py::str name = PythonText(items[i].Name);
      if (!record.Props.contains(name)) record.Props[name] = PythonText(items[i].Value);
    }
    if (Read.Info.Refused()) {
      record.Error = PythonText(Read.Info.Message);
      return record;
    }
    if (Read.Info.Code != TMDLReadCode::rcOK) record.Notes.append(PythonText(Read.Info.Message));
    for (const TUnknownSymbol& unknown : Read.Info.UnknownSymbols)
      record.Notes.append(PythonText(UnknownSymbolNote(unknown)));
    record.CTab = std::move(Read.Parsed);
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
      .def_readonly("notes", &SdRecord::Notes,
                    "What a read record lost: bond lines skipped, atoms of no element.")
      .def("__repr__", [](const SdRecord& r) {
        return py::str("<SdRecord {} {}>")
            .format(r.Number, r.Error.is_none() ? py::str("read") : py::str("refused: ") + r.Error);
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
