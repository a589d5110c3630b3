// The MolConnX input file: one structure per call, so that several calls make
// a batch file that the program works through compound by compound.
#include "cdata/Vormi_cdata.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/text_fields.h"
#include "platform/TextFile.h"

namespace vormi {

void TCTab::WriteToMolConnXFile(int32_t CompoundNr, TextFile& OutFile) const {
  // Layout (one structure):
  //   COMPOUND <CompoundNr> <name>
  //   <atoms> <bonds>
  //   one line per atom: <index> <symbol> <hydrogens> <charge> <mass number>
  //                      <partner count> then <partner> <bond type> pairs
  //   END
  // Bonds are counted once per pair; the symbol of an atom outside the element
  // table is "*"; hydrogens are the implicit and explicit ones `NrHAtoms` gives.
  const int32_t n = NAtoms();
  int32_t bonds = 0;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = Atom(i).ConnTo[k];
      if (p > i && p <= n) ++bonds;
    }
  std::string out = "COMPOUND " + std::to_string(CompoundNr);
  if (!StrucName().empty()) {
    out += ' ';
    out += io::OneLine(StrucName(), StrucName().size());
  }
  out += io::Format("\n%d %d\n", n, bonds);
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = Atom(i);
    const std::string element = CElemSymb(a.AtNum);
    const char* symbol = element.empty() ? "*" : element.c_str();
    std::string pairs;
    int32_t count = 0;
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = a.ConnTo[k];
      if (p == 0 || p > n || p == i) continue;
      ++count;
      pairs += io::Format(" %d %d", p, a.TypConn[k]);
    }
    out += io::Format("%d %s %d %d %d %d", i, symbol, NrHAtoms(i), a.Charge, a.AtWeight, count) +
           pairs + '\n';
  }
  out += "END\n";
  OutFile.Write(out);
}

} // namespace vormi
