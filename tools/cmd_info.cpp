// vormi info FILE: what the library computes for one structure: name, CAS
// number, formula and weight, hydrogens, rings, per-atom attributes and
// fragment codes, and the fragment counts.
#include <array>

#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

constexpr std::array<const char*, FrgTypeCount> kFragmentNames = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};

/// The attribute bits as words.
std::string AttribText(uint8_t bits) {
  static constexpr std::pair<uint8_t, const char*> kBits[] = {
      {0x01, "chain"},  {0x02, "ring3/4/7+"}, {0x04, "ring5"},    {0x08, "ring6"},
      {0x10, "branch"}, {0x20, "ring"},       {0x40, "terminal"}, {0x80, "multi-ring"}};
  std::string text;
  for (const auto& [bit, word] : kBits)
    if (bits & bit) text += (text.empty() ? "" : ",") + std::string(word);
  return text.empty() ? "-" : text;
}

std::string RingText(const RingType& ring) {
  std::string text;
  for (int i = 1; i <= ring.RingSize; ++i)
    text += (i > 1 ? " " : "") + std::to_string(ring.AtList[i]);
  return text;
}

struct AtomFacts {
  int index;
  std::string symbol;
  int mass, charge, hydrogens, neighbours;
  uint8_t attrib;
  int32_t fragCode;
  std::string fragment;
};

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1,
                        "structure file (molfile, SD file, connection table, CONTAB, "
                        "CTABG; - for standard input)");
  const std::string path = args.Positional()[0];
  const std::string text = ReadWholeInput(path);
  const StructFormat format =
      args.Value("format") ? ParseFormatName(*args.Value("format")) : SniffFormat(text, path);
  TCTab tab;
  TProps props{};
  ReadStructure(text, format, path, tab, &props);

  RingListType rings{};
  const int32_t nRings = tab.FindSSSR(rings);
  tab.CalcAttributes();
  std::vector<AtomFacts> atoms;
  for (int32_t i = 1; i <= tab.NAtoms(); ++i) {
    int32_t outer = 0;
    const int32_t code = tab.FragmentCode(i, outer);
    atoms.push_back({i, CElemSymb(tab.GetAtNum(i)), tab.GetAtWeight(i), tab.GetCharge(i),
                     tab.NrHAtoms(i), tab.GetNBonds(i), tab.GetAttrib(i), code, FragmentStr(code)});
  }
  std::array<int32_t, FrgTypeCount> counts{};
  for (int32_t k = 0; k < FrgTypeCount; ++k)
    counts[k] = tab.FragmentCount(static_cast<FrgType>(k));
  const std::string cas = tab.BinCASNr() != 0 ? tab.GetCASNr() : "";

  if (args.Has("json")) {
    out << "{\n  \"format\": " << JsonString(FormatName(format))
        << ",\n  \"name\": " << JsonString(tab.StrucName())
        << ",\n  \"cas\": " << (cas.empty() ? "null" : JsonString(cas))
        << ",\n  \"atoms\": " << tab.NAtoms() << ",\n  \"bonds\": " << CountBonds(tab)
        << ",\n  \"formula\": " << JsonString(FormulaText(tab))
        << ",\n  \"mw\": " << JsonNumber(tab.CalcChemMolWeight())
        << ",\n  \"implicit_hydrogens\": " << tab.CalcMissingH()
        << ",\n  \"ring_count\": " << tab.RingsInMolecule() << ",\n  \"rings\": [";
    for (int32_t r = 1; r <= nRings && r <= MaxRings; ++r) {
      out << (r > 1 ? ", " : "") << "[";
      for (int i = 1; i <= rings.RList[r].RingSize; ++i)
        out << (i > 1 ? ", " : "") << int(rings.RList[r].AtList[i]);
      out << "]";
    }
    out << "],\n  \"atom_list\": [";
    for (size_t i = 0; i < atoms.size(); ++i) {
      const AtomFacts& a = atoms[i];
      out << (i ? "," : "") << "\n    {\"index\": " << a.index
          << ", \"symbol\": " << JsonString(a.symbol) << ", \"mass\": " << a.mass
          << ", \"charge\": " << a.charge << ", \"hydrogens\": " << a.hydrogens
          << ", \"neighbours\": " << a.neighbours << ", \"attrib\": " << int(a.attrib)
          << ", \"fragment_code\": " << a.fragCode << ", \"fragment\": " << JsonString(a.fragment)
          << "}";
    }
    out << "\n  ],\n  \"fragment_counts\": {";
    for (int32_t k = 0; k < FrgTypeCount; ++k)
      out << (k ? ", " : "") << JsonString(kFragmentNames[k]) << ": " << counts[k];
    out << "}";
    bool anyProp = false;
    for (const TPropRec& p : props)
      if (!p.ID.empty()) {
        out << (anyProp ? ", " : ",\n  \"properties\": {") << JsonString(p.ID) << ": "
            << JsonNumber(p.Par);
        anyProp = true;
      }
    out << (anyProp ? "}" : "") << "\n}\n";
    return 0;
  }

  TextTable head;
  head.AddRow({"format", FormatName(format)});
  head.AddRow({"name", tab.StrucName().empty() ? "-" : tab.StrucName()});
  head.AddRow({"CAS", cas.empty() ? "-" : cas});
  head.AddRow({"atoms", std::to_string(tab.NAtoms())});
  head.AddRow({"bonds", std::to_string(CountBonds(tab))});
  head.AddRow({"formula", FormulaText(tab)});
  head.AddRow({"weight", FormatDouble(tab.CalcChemMolWeight())});
  head.AddRow({"implicit H", std::to_string(tab.CalcMissingH())});
  head.AddRow({"ring count", std::to_string(tab.RingsInMolecule())});
  for (int32_t r = 1; r <= nRings && r <= MaxRings; ++r)
    head.AddRow({"ring " + std::to_string(r), RingText(rings.RList[r])});
  for (const TPropRec& p : props)
    if (!p.ID.empty()) head.AddRow({p.ID, FormatDouble(p.Par)});
  head.Print(out);

  out << "\n";
  TextTable table;
  table.AddRow({"atom", "element", "mass", "charge", "H", "bonds", "attributes", "fragment"});
  for (const AtomFacts& a : atoms)
    table.AddRow({std::to_string(a.index), a.symbol.empty() ? "?" : a.symbol,
                  std::to_string(a.mass), std::to_string(a.charge), std::to_string(a.hydrogens),
                  std::to_string(a.neighbours), AttribText(a.attrib),
                  a.fragment.empty() ? std::to_string(a.fragCode) : a.fragment});
  table.Print(out);

  out << "\nfragment counts\n";
  TextTable frag;
  for (int32_t k = 0; k < FrgTypeCount; k += 4) {
    std::vector<std::string> row;
    for (int32_t j = k; j < k + 4 && j < FrgTypeCount; ++j) {
      row.push_back(kFragmentNames[j]);
      row.push_back(std::to_string(counts[j]));
    }
    frag.AddRow(row);
  }
  frag.Print(out);
  return 0;
}

} // namespace

Command InfoCommand() {
  return {"info",
          "info FILE [--format FORMAT] [--json]",
          "One structure: name, CAS, formula, weight, hydrogens, rings, atoms and fragments.",
          {{"format", true, "read as mol, ctab, sdf, contab or ctabg (default: from the content)",
            "FORMAT"},
           {"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli
