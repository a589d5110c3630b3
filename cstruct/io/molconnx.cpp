// The MolConnX input file: one structure per call, so that several calls make
// a batch file that the program works through compound by compound.
#include "cdata/Vormi_cdata.h"
#include "cstruct/bond_lists.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/text_fields.h"
#include "cstruct/io/text_format.h"
#include "platform/TextFile.h"

namespace vormi {

void TCTab::WriteToMolConnXFile(int32_t CompoundNr, TextFile& OutFile) const {
  // Layout (one structure):
  //   COMPOUND <CompoundNr> <name>
  //   <atoms> <bonds>
  //   one line per atom: <index> <symbol> <hydrogens> <charge> <mass number>
  //                      <partner count> then <partner> <bond type> pairs
  //   END
  // Bonds are those of `Bonds`, counted once in the header and listed on the
  // lines of both their atoms with one type, so that a bond listed on one side
  // of the table only is still told the same way everywhere. The symbol of an
  // atom outside the element table is "*"; hydrogens are the implicit and
  // explicit ones `NrHAtoms` gives.
  const int32_t n = NAtoms();
  std::string out = "COMPOUND " + std::to_string(CompoundNr);
  if (!StrucName().empty()) {
    out += ' ';
    out += io::OneLine(StrucName(), StrucName().size());
  }
  io::AppendFormatted(out, "\n{} {}\n", n, BondCount());
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = Atom(i);
    const std::string element = CElemSymb(a.AtNum);
    const char* symbol = element.empty() ? "*" : element.c_str();
    std::string pairs;
    int32_t count = 0;
    bond_lists::ForEachBondOf(&Atom(1), n, i, [&](int32_t Partner, uint8_t Type) {
      ++count;
      io::AppendFormatted(pairs, " {} {}", Partner, Type);
    });
    io::AppendFormatted(out, "{} {} {} {} {} {}{}\n", i, symbol, NrHAtoms(i), a.Charge, a.AtWeight,
                        count, pairs);
  }
  out += "END\n";
  OutFile.Write(out);
}

} // namespace vormi
