// Prints the table of the readers' outcome codes (MDL, SD, clear text, SMILES
// records) as Markdown: each code's name and meaning (`io::kReadCodes`),
// whether it refuses its record (`IsRefusal`) and the sentence a record gets
// for it, taken from a real read of a small example, so the table shows what
// the readers say.
//
//   refusal_reasons_table                 prints the table
//   refusal_reasons_table --check DOC     exit 1 when DOC's table differs
//   refusal_reasons_table --write DOC     puts the table into DOC
//
// The table stands in DOC between the lines "<!-- refusal-reasons:begin -->"
// and "<!-- refusal-reasons:end -->".
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/io/read_codes.h"
#include "platform/TextFile.h"

namespace {

using namespace vormi;

constexpr std::string_view kBegin = "<!-- refusal-reasons:begin -->";
constexpr std::string_view kEnd = "<!-- refusal-reasons:end -->";

std::string Counts(int Atoms, int Bonds) {
  return fmt::format("{:3}{:3}  0  0  0  0  0  0  0  0999 V2000", Atoms, Bonds);
}

std::string Atom(const char* Symbol, int ChargeCode = 0, const char* X = "0.0000") {
  return fmt::format("{:>10}    0.0000    0.0000 {:<3} 0{:3}  0  0  0  0  0  0  0  0  0  0", X,
                     Symbol, ChargeCode);
}

std::string Bond(int A, int B, int Type) {
  return fmt::format("{:3}{:3}{:3}  0  0  0  0", A, B, Type);
}

/// An SD record: the header block, then `Body` (counts line onwards), each line ended by LF.
std::string Record(const std::vector<std::string>& Body) {
  std::string text = "example\n  vormi\n\n";
  for (const std::string& line : Body)
    text += line + "\n";
  return text;
}

/// A chain of `N` carbons with its `N` - 1 bonds, "M  END" and the record end.
std::vector<std::string> Carbons(int N) {
  std::vector<std::string> body{Counts(N, N - 1)};
  for (int i = 0; i < N; ++i)
    body.push_back(Atom("C"));
  for (int i = 1; i < N; ++i)
    body.push_back(Bond(i, i + 1, 1));
  return body;
}

std::vector<std::string> Ended(std::vector<std::string> Body) {
  Body.push_back("M  END");
  Body.push_back("$$$$");
  return Body;
}

/// A "CONTAB" file for `Atoms` atoms: counts, one name line, then `Records` line by line.
std::string Contab(int Atoms, const std::vector<std::string>& Records) {
  std::string text = fmt::format("/CONTAB {} {}\n example\n", 1 + 2 * Atoms, Atoms);
  for (const std::string& record : Records)
    text += record + "\n";
  return text;
}

/// The clear-text file whose read gives `Code`; none for the codes of the other readers.
std::optional<std::string> ClearTextExample(TMDLReadCode Code) {
  switch (Code) {
  case TMDLReadCode::rcNoKeyword:
    return "no keyword\n";
  case TMDLReadCode::rcNoLines:
    return "/CONTAB 0 0\n";
  case TMDLReadCode::rcBondCount:
    return Contab(1, {"1 6 12 0 0 0 0 0", "11"});
  case TMDLReadCode::rcEndInAtomRecords:
    return Contab(2, {"1 6 12 0 0 0 0 0", "0"});
  case TMDLReadCode::rcAtomsDropped: {
    std::vector<std::string> records;
    for (int i = 1; i <= 64; ++i) {
      records.push_back(fmt::format("{} 6 12 0 0 0 0 0", i));
      records.push_back("0");
    }
    return Contab(64, records);
  }
  case TMDLReadCode::rcPartnerDropped:
    return Contab(1, {"1 6 12 0 0 0 0 0", "1 2 1"});
  default:
    return std::nullopt;
  }
}

/// The SD text whose read gives `Code`; none for `rcSmiles`, which the SMILES reader gives,
/// and for the codes of the clear-text readers.
std::string ExampleInput(TMDLReadCode Code) {
  switch (Code) {
  case TMDLReadCode::rcOK:
    return Record(Ended(Carbons(2)));
  case TMDLReadCode::rcBondType:
    return Record(Ended({Counts(2, 1), Atom("C"), Atom("C"), Bond(1, 2, 9)}));
  case TMDLReadCode::rcBondAtoms:
    return Record(
        Ended({Counts(3, 2), Atom("C"), Atom("C"), Atom("C"), Bond(1, 2, 1), Bond(2, 4, 1)}));
  case TMDLReadCode::rcNoCountsLine:
    return Record(Ended({"counts", Atom("C")}));
  case TMDLReadCode::rcNoRecord:
    return "\n\n";
  case TMDLReadCode::rcV3000:
    return Record(Ended({"  0  0  0     0  0            999 V3000"}));
  case TMDLReadCode::rcNoAtoms:
    return Record(Ended({Counts(0, 0)}));
  case TMDLReadCode::rcTooManyAtoms:
    return Record(Ended(Carbons(64)));
  case TMDLReadCode::rcEndInHeader:
    return "example\n  vormi\n";
  case TMDLReadCode::rcEndInAtomBlock:
    return Record({Counts(3, 2), Atom("C"), "$$$$"});
  case TMDLReadCode::rcEndInBondBlock:
    return Record({Counts(3, 2), Atom("C"), Atom("C"), Atom("C"), Bond(1, 2, 1)});
  case TMDLReadCode::rcNoEndLine:
    return Record(Carbons(3));
  case TMDLReadCode::rcTooManyBonds: {
    std::vector<std::string> body{Counts(12, 11)};
    for (int i = 0; i < 12; ++i)
      body.push_back(Atom("C"));
    for (int i = 2; i <= 12; ++i)
      body.push_back(Bond(1, i, 1));
    return Record(Ended(body));
  }
  case TMDLReadCode::rcChargeCode:
    return Record(Ended({Counts(2, 1), Atom("C"), Atom("N", 9), Bond(1, 2, 1)}));
  case TMDLReadCode::rcBadNumber:
    return Record(Ended({Counts(2, 1), Atom("C"), Atom("C", 0, "x"), Bond(1, 2, 1)}));
  case TMDLReadCode::rcDoubleBond:
    return Record(Ended({Counts(2, 2), Atom("C"), Atom("C"), Bond(1, 2, 1), Bond(2, 1, 2)}));
  case TMDLReadCode::rcBadCoordinate:
    return Record(Ended({Counts(2, 1), Atom("C"), Atom("C", 0, "1e308"), Bond(1, 2, 1)}));
  case TMDLReadCode::rcPropertyLine: {
    std::vector<std::string> body = Carbons(3);
    body.push_back("M  CHG  1   4   1");
    return Record(Ended(body));
  }
  case TMDLReadCode::rcCutValue: {
    std::vector<std::string> body = Carbons(2);
    body.push_back("M  END");
    body.push_back("> <NOTE>");
    return Record(body) + "fir";
  }
  default:
    return {};
  }
}

/// The sentence a record of `Code` gets, from a real read; none when the
/// example does not give that code.
std::optional<std::string> ExampleSentence(TMDLReadCode Code) {
  TCTab tab;
  if (Code == TMDLReadCode::rcSmiles) {
    TCTab::SmilesReadInfo info;
    if (tab.ReadFromSmiles("C1CC", info)) return std::nullopt;
    return info.Sentence();
  }
  TMDLRecordInfo info;
  if (const std::optional<std::string> clearText = ClearTextExample(Code)) {
    TextFile file = TextFile::FromString(*clearText);
    tab.ReadFromClearTextFile(file, info);
  } else {
    TextFile file = TextFile::FromString(ExampleInput(Code));
    TProps props;
    tab.ReadFromMDLSDFile(file, props, info);
  }
  if (info.Code != Code) {
    std::cerr << "the example of " << io::ReadCodeOf(Code).Name << " gave "
              << io::ReadCodeOf(info.Code).Name << " (" << info.Message << ")\n";
    return std::nullopt;
  }
  return info.Message;
}

std::string_view OutcomeWord(TMDLReadCode Code) {
  if (Code == TMDLReadCode::rcOK) return "read";
  return IsRefusal(Code) ? "refused" : "read with damage";
}

/// The Markdown table; none when an example went wrong.
std::optional<std::string> Table() {
  std::string out = "| Code | Record | Meaning | Sentence (example) |\n|---|---|---|---|\n";
  for (const io::ReadCodeEntry& entry : io::kReadCodes) {
    const std::optional<std::string> sentence = ExampleSentence(entry.Code);
    if (!sentence) return std::nullopt;
    out += fmt::format("| `{}` | {} | {} | {} |\n", entry.Name, OutcomeWord(entry.Code),
                       entry.Meaning, sentence->empty() ? "(none)" : "`" + *sentence + "`");
  }
  return out;
}

std::optional<std::string> ReadWhole(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The part of `Doc` between the marker lines (`Begin` is the offset after the
/// begin marker's line, `Length` what follows up to the end marker).
struct Section {
  size_t Begin, Length;
};

std::optional<Section> FindSection(const std::string& Doc) {
  const size_t begin = Doc.find(kBegin);
  if (begin == std::string::npos) return std::nullopt;
  const size_t afterBegin = Doc.find('\n', begin);
  const size_t end = Doc.find(kEnd, begin);
  if (afterBegin == std::string::npos || end == std::string::npos || end < afterBegin)
    return std::nullopt;
  return Section{afterBegin + 1, end - (afterBegin + 1)};
}

} // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> table = Table();
  if (!table) return 1;
  if (argc == 1) {
    std::cout << *table;
    return 0;
  }
  const std::string mode = argv[1];
  if (argc != 3 || (mode != "--check" && mode != "--write")) {
    std::cerr << "usage: refusal_reasons_table [--check DOC | --write DOC]\n";
    return 2;
  }
  const std::string path = argv[2];
  std::optional<std::string> doc = ReadWhole(path);
  if (!doc) {
    std::cerr << "cannot read '" << path << "'\n";
    return 1;
  }
  const std::optional<Section> section = FindSection(*doc);
  if (!section) {
    std::cerr << path << ": no table between \"" << kBegin << "\" and \"" << kEnd << "\"\n";
    return 1;
  }
  if (mode == "--check") {
    if (doc->compare(section->Begin, section->Length, *table) == 0) return 0;
    std::cerr << path << ": the table of refusal reasons differs from what the readers say.\n"
              << "Regenerate it with: " << argv[0] << " --write " << path << "\n"
              << "It should read:\n"
              << *table;
    return 1;
  }
  doc->replace(section->Begin, section->Length, *table);
  // Written beside the document and moved over it, so a failed write leaves it whole.
  const std::string written = path + ".new";
  std::ofstream out(written, std::ios::binary | std::ios::trunc);
  out << *doc;
  out.close();
  if (!out || std::rename(written.c_str(), path.c_str()) != 0) {
    std::remove(written.c_str());
    std::cerr << "cannot write '" << path << "'\n";
    return 1;
  }
  return 0;
}
