#include "sdf_table.h"

#include <cmath>

#include "cli.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

constexpr int64_t kProgressEvery = 2000;
constexpr int kTableWeightDecimals = 3;

bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

/// Adds an item to a JSON object; a name that repeats holds its values in an
/// array, in the order of the record.
void AddItem(Json& Object, std::string_view Name, std::string_view Value) {
  const std::string key = ValidUtf8(Name);
  Json value = ValidUtf8(Value);
  auto it = Object.find(key);
  if (it == Object.end()) {
    Object[key] = std::move(value);
  } else {
    if (!it->is_array()) *it = Json::array({*it});
    it->push_back(std::move(value));
  }
}

std::string CompactJson(const Json& Value) {
  return Value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// What the table shows of a record that was read.
struct RecordFacts {
  std::string Name, Formula, Cas;
  int32_t Atoms = 0, Bonds = 0, Rings = 0;
  double Weight = 0;
};

RecordFacts FactsOf(const TCTab& Tab) {
  RecordFacts f;
  f.Name = Tab.StrucName();
  f.Atoms = Tab.NAtoms();
  f.Bonds = Tab.BondCount();
  f.Formula = FormulaText(Tab);
  f.Weight = RoundToDecimals(Tab.CalcChemMolWeight(), kTableWeightDecimals);
  f.Rings = Tab.RingsInComponents();
  f.Cas = Tab.BinCASNr() != 0 ? Tab.GetCASNr() : "";
  return f;
}

/// The work of one thread: its own table and read state.
class SdfRecordWork {
public:
  explicit SdfRecordWork(const SdfTableOptions& Options, const std::string& Source)
      : FOptions(Options), FPrefix(Options.Command + ": " + Source) {}

  void operator()(const SdRecordText& Record, RecordResult& Result) {
    FTab.Clear();
    const bool read = ReadSdRecord(Record, FTab, FProps, FInfo, FOptions.Read);
    Result.Err += RecordNotes(FPrefix, Record, FInfo);
    Result.Refused = !read;
    switch (FOptions.Output) {
    case SdfOutput::Tsv:
      if (read) Row(Record, Result.Out);
      break;
    case SdfOutput::JsonLines:
      JsonLine(Record, read, Result.Out);
      break;
    case SdfOutput::AnnotatedSd:
      Annotated(Record, read, Result.Out);
      break;
    }
  }

private:
  // The output is appended to `Out`, which arrives empty: its buffer is kept
  // from record to record, so a row costs no allocation of its own.
  void Row(const SdRecordText& Record, std::string& Out) {
    const RecordFacts f = FactsOf(FTab);
    for (const std::string& cell :
         {std::to_string(Record.Number), OneLine(f.Name), std::to_string(f.Atoms),
          std::to_string(f.Bonds), f.Formula, FormatDouble(f.Weight), std::to_string(f.Rings)}) {
      Out += cell;
      Out += '\t';
    }
    Out += f.Cas;
    // Each named column takes the first item of its name; everything else,
    // later items of the same name too, goes into the data column.
    std::vector<std::string_view> columns(FOptions.Props.size());
    std::vector<bool> filled(FOptions.Props.size(), false);
    Json data = Json::object();
    const TSDDataItems& items = FInfo.DataItems;
    for (int32_t i = 0; i < items.Count(); ++i) {
      const TSDDataItems::Item item = items[i];
      bool taken = false;
      for (size_t c = 0; c < columns.size() && !taken; ++c)
        if (!filled[c] && SameName(item.Name, FOptions.Props[c])) {
          columns[c] = item.Value;
          filled[c] = taken = true;
        }
      if (!taken) AddItem(data, item.Name, item.Value);
    }
    for (const std::string_view value : columns) {
      Out += '\t';
      Out += OneLine(value);
    }
    Out += '\t';
    Out += CompactJson(data);
    Out += '\n';
  }

  void JsonLine(const SdRecordText& Record, bool Read, std::string& Out) {
    Json o;
    o["record"] = Record.Number;
    o["name"] = ValidUtf8(FTab.StrucName());
    if (Read) {
      const RecordFacts f = FactsOf(FTab);
      o["atoms"] = f.Atoms;
      o["bonds"] = f.Bonds;
      o["formula"] = f.Formula;
      o["mw"] = JsonOrNull(f.Weight);
      o["rings"] = f.Rings;
      o["cas"] = f.Cas.empty() ? Json(nullptr) : Json(f.Cas);
    } else {
      for (const char* key : {"atoms", "bonds", "formula", "mw", "rings", "cas"})
        o[key] = nullptr;
    }
    o["refused"] = Read ? Json(nullptr) : Json(FInfo.Message);
    o["warning"] = Read && FInfo.Code != TMDLReadCode::rcOK ? Json(FInfo.Message) : Json(nullptr);
    Json unknown = Json::array();
    for (const TUnknownSymbol& u : FInfo.UnknownSymbols)
      unknown.push_back({{"atom", u.AtIx}, {"symbol", ValidUtf8(u.Symbol)}});
    o["unknown_symbols"] = std::move(unknown);
    o["folded_hydrogens"] = FInfo.FoldedHydrogens;
    Json data = Json::object();
    for (int32_t i = 0; i < FInfo.DataItems.Count(); ++i)
      AddItem(data, FInfo.DataItems[i].Name, FInfo.DataItems[i].Value);
    o["data"] = std::move(data);
    Out += CompactJson(o);
    Out += '\n';
  }

  void Annotated(const SdRecordText& Record, bool Read, std::string& Out) {
    const std::string_view text = Record.Text;
    // The record's "$$$$" line, when it has one, goes after the added items.
    const size_t endLine = RecordEndLine(text);
    const bool closed = endLine != std::string_view::npos;
    Out += closed ? text.substr(0, endLine) : text;
    if (Read) {
      const RecordFacts f = FactsOf(FTab);
      Out += "> <VORMI_FORMULA>\n" + f.Formula + "\n\n";
      Out += "> <VORMI_MW>\n" + FormatDouble(f.Weight) + "\n\n";
      Out += "> <VORMI_RINGS>\n" + std::to_string(f.Rings) + "\n\n";
    }
    Out += closed ? text.substr(endLine) : std::string_view("$$$$\n");
  }

  const SdfTableOptions& FOptions;
  std::string FPrefix;
  TCTab FTab;
  TProps FProps{};
  TMDLRecordInfo FInfo;
};

/// The header row of the TSV table.
std::string SdfTableHeader(const std::vector<std::string>& Props) {
  std::string header = "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas";
  for (const std::string& p : Props)
    header += "\t" + OneLine(p);
  return header + "\tdata\n";
}

} // namespace

SdfTableCounts WriteSdfTable(StructureInput& Input, const SdfTableOptions& Options,
                             std::ostream& Out, std::ostream& Err) {
  if (Options.Output == SdfOutput::Tsv) Out << SdfTableHeader(Options.Props) << std::flush;
  int64_t records = 0, refused = 0;
  RecordPipeline pass;
  pass.Jobs = Options.Jobs;
  pass.Next = [&](SdRecordText& Record) { return Input.NextRecord(Record); };
  pass.MakeWork = [&]() -> RecordWork {
    auto work = std::make_shared<SdfRecordWork>(Options, Input.Path());
    return [work](const SdRecordText& Record, RecordResult& Result) { (*work)(Record, Result); };
  };
  pass.Emit = [&](const SdRecordText& Record, const RecordResult& Result) {
    if (Options.Progress && !Result.Err.empty()) Err << "\r";
    Err << Result.Err;
    Out << Result.Out;
    ++records;
    if (Result.Refused) ++refused;
    if (Options.Progress && Record.Number % kProgressEvery == 0)
      Err << "\rreading " << Input.Path() << ": " << Record.Number << " records" << std::flush;
    return static_cast<bool>(Out); // a failed write ends the reading
  };
  pass.BatchEmitted = [&] { Out.flush(); };
  RunRecordPipeline(pass);
  if (Options.Progress) Err << "\r" << std::string(60, ' ') << "\r";
  if (refused > 0)
    Err << Options.Command << ": " << Input.Path() << ": " << refused << " of " << records
        << " records could not be read\n";
  return {records, refused};
}

} // namespace vormi::cli
