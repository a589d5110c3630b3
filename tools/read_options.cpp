#include "read_options.h"

namespace vormi::cli {

OptionDefinition FoldHydrogensOption() {
  return {"fold-hydrogens", false,
          "read records of more than 63 atoms that fit once their hydrogen atoms are folded "
          "into implicit counts"};
}

TMDLReadOptions ReadOptionsOf(const Args& A) {
  TMDLReadOptions read;
  read.FoldHydrogens = A.Has("fold-hydrogens");
  return read;
}

} // namespace vormi::cli
