// vormi info FILE: what the library computes for one structure: name, CAS
// number, formula and weight, hydrogens, rings, per-atom attributes and
// fragment codes, and the fragment counts.
#include <array>

#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "cstruct/table_formula.h"
#include "read_options.h"
#include "structure_input.h"
#include "structure_reading.h"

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
      {AttribChain, "chain"},       {AttribOtherRing, "ring3/4/7+"}, {AttribRing5, "ring5"},
      {AttribRing6, "ring6"},       {AttribBranch, "branch"},        {AttribInRing, "ring"},
      {AttribTerminal, "terminal"}, {AttribMultiRing, "multi-ring"}};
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
  int mass, charge, radical, hydrogens, neighbours;
  uint8_t attrib;
  int32_t fragCode;
  std::string fragment;
};

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1,
                        "structure file (molfile, SD file, connection table, CONTAB, "
                        "CTABG; - for standard input)");
  StructureInput input(args.Positional()[0], ForcedFormat(args.Value("format")));
  const StructFormat format = input.Format();
  const TMDLReadOptions read = ReadOptionsOf(args);
  TCTab tab;
  TProps props{};
  TMDLRecordInfo info;
  ReadShownStructure(input, "vormi info", RecordOption(args), tab, info, read, &props);

  RingListType rings{};
  const int32_t nRings = tab.FindSSSR(rings);
  tab.CalcAttributes();
  std::vector<AtomFacts> atoms;
  for (int32_t i = 1; i <= tab.NAtoms(); ++i) {
    int32_t outer = 0;
    const int32_t code = tab.FragmentCode(i, outer);
    atoms.push_back({i, CElemSymb(tab.GetAtNum(i)), tab.GetAtWeight(i), tab.GetCharge(i),
                     tab.GetRadical(i), tab.NrHAtoms(i), tab.GetNBonds(i), tab.GetAttrib(i), code,
                     FragmentStr(code)});
  }
  std::array<int32_t, FrgTypeCount> counts{};
  for (int32_t k = 0; k < FrgTypeCount; ++k)
    counts[k] = tab.FragmentCount(static_cast<FrgType>(k));
  const std::string cas = tab.BinCASNr() != 0 ? tab.GetCASNr() : "";

  const int32_t ringCount = tab.RingsInComponents();
  const TSDDataItems& items = info.DataItems;

  if (args.Has("json")) {
    Json o;
    o["format"] = FormatName(format);
    o["name"] = ValidUtf8(tab.StrucName());
    o["cas"] = cas.empty() ? Json(nullptr) : Json(cas);
    o["atoms"] = tab.NAtoms();
    o["bonds"] = tab.BondCount();
    o["formula"] = MolecularFormulaText(tab);
    o["mw"] = JsonOrNull(RoundToDecimals(tab.CalcChemMolWeight(), kWeightDecimals));
    o["implicit_hydrogens"] = ImplicitHydrogenCount(tab);
    o["ring_count"] = ringCount;
    Json ringList = Json::array();
    for (int32_t r = 1; r <= nRings && r <= MaxRings; ++r) {
      Json ring = Json::array();
      for (int i = 1; i <= rings.RList[r].RingSize; ++i)
        ring.push_back(int(rings.RList[r].AtList[i]));
      ringList.push_back(std::move(ring));
    }
    o["rings"] = std::move(ringList);
    Json atomList = Json::array();
    for (const AtomFacts& a : atoms)
      atomList.push_back({{"index", a.index},
                          {"symbol", a.symbol.empty() ? Json(nullptr) : Json(a.symbol)},
                          {"mass", a.mass},
                          {"charge", a.charge},
                          {"radical", a.radical},
                          {"hydrogens", a.hydrogens},
                          {"neighbours", a.neighbours},
                          {"attrib", int(a.attrib)},
                          {"fragment_code", a.fragCode},
                          {"fragment", a.fragment}});
    o["atom_list"] = std::move(atomList);
    Json unknown = Json::array();
    for (const TUnknownSymbol& u : info.UnknownSymbols)
      unknown.push_back({{"atom", u.AtIx}, {"symbol", ValidUtf8(u.Symbol)}});
    o["unknown_symbols"] = std::move(unknown);
    Json fragments = Json::object();
    for (int32_t k = 0; k < FrgTypeCount; ++k)
      fragments[kFragmentNames[k]] = counts[k];
    o["fragment_counts"] = std::move(fragments);
    Json properties = Json::object();
    for (const TPropRec& p : props)
      if (!p.ID.empty()) properties[p.ID] = JsonOrNull(p.Par);
    o["properties"] = std::move(properties);
    Json data = Json::array();
    for (int32_t i = 0; i < items.Count(); ++i)
      data.push_back({{"name", ValidUtf8(items[i].Name)}, {"value", ValidUtf8(items[i].Value)}});
    o["data"] = std::move(data);
    PrintJson(out, o);
    return 0;
  }

  TextTable head;
  head.AddRow({"format", FormatName(format)});
  head.AddRow({"name", tab.StrucName().empty() ? "-" : OneLine(tab.StrucName())});
  head.AddRow({"CAS", cas.empty() ? "-" : cas});
  head.AddRow({"atoms", std::to_string(tab.NAtoms())});
  head.AddRow({"bonds", std::to_string(tab.BondCount())});
  head.AddRow({"formula", MolecularFormulaText(tab)});
  head.AddRow({"weight", FormatDouble(tab.CalcChemMolWeight(), kWeightDecimals)});
  head.AddRow({"implicit H", std::to_string(ImplicitHydrogenCount(tab))});
  head.AddRow({"ring count", std::to_string(ringCount)});
  for (int32_t r = 1; r <= nRings && r <= MaxRings; ++r)
    head.AddRow({"ring " + std::to_string(r), RingText(rings.RList[r])});
  for (int32_t i = 0; i < items.Count(); ++i)
    head.AddRow({"> " + OneLine(items[i].Name), OneLine(items[i].Value)});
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
          "info FILE [--record N] [--format FORMAT] [--json] [--fold-hydrogens]",
          "One structure: name, CAS, formula, weight, hydrogens, rings, atoms and fragments.",
          {{"record", true, "the record of an SD file to describe (default 1)", "N"},
           {"format", true, "read as mol, ctab, sdf, contab or ctabg (default: from the content)",
            "FORMAT"},
           {"json", false, "print JSON"},
           FoldHydrogensOption()},
          Run};
}

} // namespace vormi::cli
