// Reading SD files record by record for Python: from a path through the library's text
// files, or from a Python file object, split into records by the library's splitter.
#include <pybind11/stl.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings.h"
#include "cstruct/SDRecords.h"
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

/// The records of an SD file, one per `next`, split by the library's splitter.
class SdReader {
public:
  /// From a path: the library reads the file (plain or gzip).
  explicit SdReader(const std::string& Path) {
    py::gil_scoped_release released;
    FFile = TextFile::OpenRead(Path);
    FSplitter.emplace(FFile);
    FPath = Path;
  }
  /// From a Python callable that returns the next bytes of the file (empty at its end).
  explicit SdReader(py::object ReadChunk) : FReadChunk(std::move(ReadChunk)) {
    FSplitter.emplace([this](char* Out, size_t Size) { return ReadFromPython(Out, Size); },
                      "the file object");
  }

  SdRecord Next() {
    std::optional<RecordRead> read;
    {
      // The source of a file object is Python code: the lock stays held for it.
      std::optional<py::gil_scoped_release> released;
      if (FReadChunk.is_none()) released.emplace();
      const std::lock_guard guard(FLock);
      TSDRecordText record;
      if (!FSplitter->Next(record)) {
        if (FNumber > 0 || FEmptyTold) throw py::stop_iteration();
        FEmptyTold = true;
        throw py::value_error((FPath.empty() ? std::string("the file object") : "'" + FPath + "'") +
                              " holds no structure (nothing but blanks, line ends or NUL bytes)");
      }
      read.emplace();
      TextFile text = TextFile::FromView(record.AsRead());
      read->Parsed->Tab->ReadFromMDLSDFile(text, read->Props, read->Info);
    }
    return ToPython(std::move(*read));
  }

private:
  /// Up to `Size` bytes of the Python file object; 0 at its end.
  size_t ReadFromPython(char* Out, size_t Size) {
    while (FBufferAt == FBuffer.size() && !FSourceDone) {
      const py::object chunk = FReadChunk(std::max(Size, kReadBytes));
      FBuffer = py::isinstance<py::str>(chunk) ? py::cast<std::string>(chunk)
                                               : std::string(py::cast<py::bytes>(chunk));
      FBufferAt = 0;
      FSourceDone = FBuffer.empty();
    }
    const size_t n = std::min(Size, FBuffer.size() - FBufferAt);
    std::copy_n(FBuffer.data() + FBufferAt, n, Out);
    FBufferAt += n;
    return n;
  }

  static constexpr size_t kReadBytes = 1 << 20;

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
      record.Notes.append(PythonText(DescribeUnknownSymbol(unknown)));
    record.CTab = std::move(Read.Parsed);
    return record;
  }

  TextFile FFile;
  std::string FPath;
  py::object FReadChunk = py::none();
  std::optional<TSDRecordSplitter> FSplitter;
  std::string FBuffer; ///< the last bytes the file object gave, from `FBufferAt`
  size_t FBufferAt = 0;
  bool FSourceDone = false;
  bool FEmptyTold = false;
  int64_t FNumber = 0;
  std::mutex FLock;
};

} // namespace

void BindSdReading(py::module_& m) {
  py::class_<SdRecord>(m, "SdRecord", docs::SdRecord::doc)
      .def_readonly("number", &SdRecord::Number, docs::SdRecord::number)
      .def_readonly("ctab", &SdRecord::CTab, docs::SdRecord::ctab)
      .def_readonly("props", &SdRecord::Props, docs::SdRecord::props)
      .def_readonly("error", &SdRecord::Error, docs::SdRecord::error)
      .def_readonly("notes", &SdRecord::Notes, docs::SdRecord::notes)
      .def("__repr__", [](const SdRecord& r) {
        return py::str("<SdRecord {} {}>")
            .format(r.Number, r.Error.is_none() ? py::str("read") : py::str("refused: ") + r.Error);
      });

  py::class_<SdReader>(m, "SdReader", docs::SdReader::doc)
      .def("__iter__", [](SdReader& r) -> SdReader& { return r; })
      .def("__next__", &SdReader::Next);

  m.def(
      "_smiles_record",
      [](const std::string& line, int64_t number) {
        SdRecord record;
        record.Number = number;
        auto table = std::make_shared<Table>();
        TCTab::SmilesReadInfo info;
        bool read = false;
        {
          py::gil_scoped_release released;
          read = table->Tab->ReadFromSmiles(line, info);
          if (read) table->Tab->Compute2DCoords();
        }
        if (!read) {
          record.Error = PythonText(info.Refusal());
          return record;
        }
        for (const std::string& note : info.Notes)
          record.Notes.append(PythonText(note));
        record.CTab = std::move(table);
        return record;
      },
      py::arg("line"), py::arg("number"));
  m.def(
      "_read_sd_path", [](const std::string& path) { return std::make_unique<SdReader>(path); },
      py::arg("path"));
  m.def(
      "_read_sd_chunks",
      [](py::object readChunk) { return std::make_unique<SdReader>(std::move(readChunk)); },
      py::arg("read_chunk"));
  // The reading functions are written in Python (vormitessan/__init__.py) over the helpers
  // above; they take their docstrings from here, like every other name.
  py::dict pythonDocs;
  pythonDocs["read_sd"] = docs::read_sd;
  pythonDocs["read_smiles"] = docs::read_smiles;
  m.attr("_python_function_docs") = pythonDocs;
}

} // namespace vormi::python
