// vormi view: a desktop window that shows structures through the structure view
// and their molecular formula through the formula control, with GTK as the host.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "chemgrph/Vormi_ChemGrph.h"
#include "structure_formats.h"

namespace vormi::cli {

struct ViewerOptions {
  std::string Path; ///< the file to show first; "-" reads standard input once
  /// Its format; told from the content when not given (files opened later always are).
  std::optional<StructFormat> Format;
  int32_t Width = 500;
  int32_t Height = 400;
  /// The structure view's classic look in this display mode; none shows the picture that
  /// `vormi draw` writes.
  std::optional<TCGDispMode> Mode;
  /// Print every pointer report on `Out` as "X Y atom N SYMBOL DIST" (X and Y
  /// pixels of the structure view, DIST in the structure's units; "atom 0 - -"
  /// when no atom is near, as over an empty or collapsed drawing).
  bool ReportPointer = false;
};

/// Opens the window and runs until it is closed. `DataError` when the first file
/// cannot be read or no display can be opened. Returns the exit code.
int RunViewer(const ViewerOptions& Options, std::ostream& Out, std::ostream& Err);

} // namespace vormi::cli
