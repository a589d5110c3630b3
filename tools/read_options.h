// The options that say how a command reads structure records, defined once for
// every command that offers them.
#pragma once

#include "cli.h"
#include "cstruct/Vormi_cstruct.h"

namespace vormi::cli {

/// `--fold-hydrogens`: records of more than 63 atoms that fit once their hydrogen atoms
/// are folded into implicit counts are read (`TMDLReadOptions::FoldHydrogens`).
OptionDefinition FoldHydrogensOption();

/// The library's read options a command line asks for (`--fold-hydrogens`).
TMDLReadOptions ReadOptionsOf(const Args& A);

} // namespace vormi::cli
