#include "sdf_table.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <numeric>

#include "cdata/Vormi_cdata.h"
#include "cli.h"
#include "cstruct/table_formula.h"
#include "data_items_json.h"
#include "json_text.h"
#include "platform/AsciiCase.h"
#include "record_notes.h"
#include "record_reading.h"

namespace vormi::cli {

namespace {

constexpr int64_t kProgressEvery = 2000;
constexpr int kTableWeightDecimals = 3;

/// What the table shows of a record that was read.
struct RecordFacts {
  std::string_view Name;
  std::string Formula, Cas;
  int32_t Atoms = 0, Bonds = 0, Rings = 0;
  std::optional<double> Weight; ///< none when an element has no average weight
};

RecordFacts FactsOf(const TCTab& Tab) {
  RecordFacts f;
  f.Name = Tab.StrucName();
  f.Atoms = Tab.NAtoms();
  f.Bonds = Tab.BondCount();
  f.Formula = MolecularFormulaText(Tab);
  if (Tab.ElementWithoutAverageWeight() == 0)
    f.Weight = RoundToDecimals(Tab.CalcChemMolWeight(), kTableWeightDecimals);
  f.Rings = Tab.RingsInComponents();
  f.Cas = Tab.BinCASNr() != 0 ? Tab.GetCASNr() : "";
  return f;
}

/// The work of one thread: its own table and read state.
class SdfRecordWork {
public:
  SdfRecordWork(const SdfTableOptions& Options, const std::string& Source, StructFormat Format)
      : FOptions(Options), FPrefix(Options.Command + ": " + Source), FFormat(Format) {}

  void operator()(const SdRecordText& Record, RecordOutput& Result) {
    FTab.Clear();
    const bool read = ReadRecord(FFormat, Record, FTab, FProps, FInfo, FOptions.Read);
    Result.Err += RecordNotes(FPrefix, Record, FInfo);
    Result.Refused = !read;
    if (read) Result.Err += UnknownWeightNote(Record);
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
  std::string UnknownWeightNote(const SdRecordText& Record) const {
    const int32_t z = FTab.ElementWithoutAverageWeight();
    if (z == 0) return {};
    return FPrefix + ", record " + std::to_string(Record.Number) +
           ": the weight is unknown: " + CElemSymb(z) + " (" + CElemName(z) +
           ") has no average weight\n";
  }

  // The output is appended to `Out`, which arrives empty: its buffer is kept
  // from record to record, like those of the JSON writers, so a row costs no
  // allocation of its own.
  void Row(const SdRecordText& Record, std::string& Out) {
    const RecordFacts f = FactsOf(FTab);
    const auto out = std::back_inserter(Out);
    fmt::format_to(out, "{}\t", Record.Number);
    AppendOneLine(Out, f.Name);
    fmt::format_to(out, "\t{}\t{}\t{}\t{}\t{}\t{}", f.Atoms, f.Bonds, f.Formula,
                   f.Weight ? FormatDouble(*f.Weight) : "-", f.Rings, f.Cas);
    for (const AddedValue value : FOptions.Added) {
      Out += '\t';
      Out += Added(value);
    }
    // Each named column takes the first item of its name; everything else,
    // later items of the same name too, goes into the data column.
    FColumns.assign(FOptions.Props.size(), -1);
    FOthers.clear();
    const TSDDataItems& items = FInfo.DataItems;
    for (int32_t i = 0; i < items.Count(); ++i) {
      bool taken = false;
      for (size_t c = 0; c < FColumns.size() && !taken; ++c)
        if (FColumns[c] < 0 && text::EqualIgnoringAsciiCase(items[i].Name, FOptions.Props[c])) {
          FColumns[c] = i;
          taken = true;
        }
      if (!taken) FOthers.push_back(i);
    }
    for (const int32_t item : FColumns) {
      Out += '\t';
      if (item >= 0) AppendOneLine(Out, items[item].Value);
    }
    Out += '\t';
    FData.Append(Out, items, FOthers);
    Out += '\n';
  }

  // The object is written straight into the output, in the bytes nlohmann-json's
  // `dump` gives the same object: building one per record cost as much as reading it.
  void JsonLine(const SdRecordText& Record, bool Read, std::string& Out) {
    const auto key = [&Out](std::string_view Name) {
      Out += ",\"";
      Out += Name;
      Out += "\":";
    };
    const auto stringOrNull = [&Out](std::string_view Text) {
      if (Text.empty()) {
        Out += "null";
      } else {
        AppendJsonString(Out, Text);
      }
    };
    Out += "{\"record\":";
    AppendJsonNumber(Out, Record.Number);
    key("name");
    AppendJsonStringOfValidUtf8(Out, FTab.StrucName());
    if (Read) {
      const RecordFacts f = FactsOf(FTab);
      key("atoms");
      AppendJsonNumber(Out, f.Atoms);
      key("bonds");
      AppendJsonNumber(Out, f.Bonds);
      key("formula");
      AppendJsonString(Out, f.Formula);
      key("mw");
      AppendJsonNumberOrNull(Out, f.Weight);
      key("rings");
      AppendJsonNumber(Out, f.Rings);
      key("cas");
      stringOrNull(f.Cas);
    } else {
      for (const char* name : {"atoms", "bonds", "formula", "mw", "rings", "cas"}) {
        key(name);
        Out += "null";
      }
    }
    for (size_t i = 0; i < FOptions.Added.size(); ++i) {
      const AddedValue value = FOptions.Added[i];
      // A value named twice is one key, where it was first named.
      if (std::find(FOptions.Added.begin(), FOptions.Added.begin() + static_cast<ptrdiff_t>(i),
                    value) != FOptions.Added.begin() + static_cast<ptrdiff_t>(i))
        continue;
      key(AddedValueName(value));
      stringOrNull(Read ? Added(value) : std::string());
    }
    key("refused");
    if (Read) {
      Out += "null";
    } else {
      AppendJsonString(Out, FInfo.Message);
    }
    key("warning");
    if (Read && FInfo.Code != TMDLReadCode::rcOK) {
      AppendJsonString(Out, FInfo.Message);
    } else {
      Out += "null";
    }
    key("unknown_symbols");
    Out += '[';
    for (const TUnknownSymbol& u : FInfo.UnknownSymbols) {
      if (&u != &FInfo.UnknownSymbols.front()) Out += ',';
      Out += "{\"atom\":";
      AppendJsonNumber(Out, u.AtIx);
      Out += ",\"symbol\":";
      AppendJsonStringOfValidUtf8(Out, u.Symbol);
      Out += '}';
    }
    Out += ']';
    key("folded_hydrogens");
    AppendJsonNumber(Out, FInfo.FoldedHydrogens);
    // The data object comes last, from the writer of the table's data column.
    key("data");
    FOthers.resize(static_cast<size_t>(FInfo.DataItems.Count()));
    std::iota(FOthers.begin(), FOthers.end(), 0);
    FData.Append(Out, FInfo.DataItems, FOthers);
    Out += "}\n";
  }

  /// The value of an added column for the table just read.
  std::string Added(AddedValue Value) const {
    switch (Value) {
    case AddedValue::Smiles:
      return FTab.SmilesString();
    case AddedValue::AromaticSmiles:
      return FTab.SmilesString(true);
    case AddedValue::InChI:
      return FTab.InChI();
    case AddedValue::InChIKey:
      return FTab.InChIKey();
    }
    return {};
  }

  void Annotated(const SdRecordText& Record, bool Read, std::string& Out) {
    if (FFormat == StructFormat::Smiles) {
      // A SMILES line is no SD record: the table is written as one, drawn from its bonds.
      if (!Read) return;
      FTab.Compute2DCoords();
      TextFile f = TextFile::InMemory();
      FTab.WriteToMDLSDFile(f, FInfo.DataItems, "vormi", "");
      const std::string written = f.Text();
      const size_t endLine = RecordEndLine(written);
      Out += std::string_view(written).substr(0, endLine);
      AppendComputedItems(Out);
      Out += endLine == std::string::npos ? std::string_view("$$$$\n")
                                          : std::string_view(written).substr(endLine);
      return;
    }
    const std::string_view text = Record.Text;
    // The record's "$$$$" line, when it has one, goes after the added items.
    const size_t endLine = RecordEndLine(text);
    const bool closed = endLine != std::string_view::npos;
    Out += closed ? text.substr(0, endLine) : text;
    if (Read) AppendComputedItems(Out);
    Out += closed ? text.substr(endLine) : std::string_view("$$$$\n");
  }

  void AppendComputedItems(std::string& Out) const {
    const RecordFacts f = FactsOf(FTab);
    Out += "> <VORMI_FORMULA>\n" + f.Formula + "\n\n";
    Out += "> <VORMI_MW>\n" + (f.Weight ? FormatDouble(*f.Weight) : "-") + "\n\n";
    Out += "> <VORMI_RINGS>\n" + std::to_string(f.Rings) + "\n\n";
  }

  const SdfTableOptions& FOptions;
  std::string FPrefix;
  StructFormat FFormat;
  TCTab FTab;
  TProps FProps{};
  TMDLRecordInfo FInfo;
  std::vector<int32_t> FColumns; ///< the item shown in each `--props` column; -1 for none
  std::vector<int32_t> FOthers;  ///< the items of the data column
  DataItemsJsonWriter FData;
};

/// The header row of the TSV table.
std::string SdfTableHeader(const std::vector<AddedValue>& Added,
                           const std::vector<std::string>& Props) {
  std::string header = "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas";
  for (const AddedValue value : Added)
    header += std::string("\t") + AddedValueName(value);
  for (const std::string& p : Props)
    header += "\t" + OneLine(p);
  return header + "\tdata\n";
}

} // namespace

const char* AddedValueName(AddedValue Value) {
  switch (Value) {
  case AddedValue::Smiles:
    return "smiles";
  case AddedValue::AromaticSmiles:
    return "aromatic_smiles";
  case AddedValue::InChI:
    return "inchi";
  case AddedValue::InChIKey:
    return "inchikey";
  }
  return "?";
}

SdfTableCounts WriteSdfTable(StructureInput& Input, const SdfTableOptions& Options,
                             std::ostream& Out, std::ostream& Err) {
  if (Options.Output == SdfOutput::Tsv)
    Out << SdfTableHeader(Options.Added, Options.Props) << std::flush;
  int64_t records = 0, refused = 0;
  RunRecordPass<RecordOutput>(
      Options.Jobs, [&](RecordChunk& Chunk) { return Input.NextChunk(Chunk); },
      [&] { return SdfRecordWork(Options, Input.Path(), Input.Format()); },
      [&](const SdRecordText& Record, const RecordOutput& Result) {
        if (Options.Progress && !Result.Err.empty()) Err << "\r";
        WriteMessages(Err, Result.Err);
        Out << Result.Out;
        ++records;
        if (Result.Refused) ++refused;
        if (Options.Progress && Record.Number % kProgressEvery == 0)
          Err << "\rreading " << Input.Path() << ": " << Record.Number << " records" << std::flush;
        return static_cast<bool>(Out); // a failed write ends the reading
      },
      [&] { Out.flush(); });
  if (Options.Progress) Err << "\r" << std::string(60, ' ') << "\r";
  if (refused > 0)
    Err << Options.Command << ": " << Input.Path() << ": " << refused << " of " << records
        << " records could not be read\n";
  return {records, refused};
}

} // namespace vormi::cli
