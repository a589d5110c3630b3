// The pieces of the extension module `vormitessan._vormitessan`, one per concern, and the
// Python-side holders of library objects that more than one piece hands out.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_rules.h"
#include "cform/Vormi_ion.h"
#include "cstruct/Vormi_cstruct.h"
// The docstring of every name, `docs::Formula::hill` for `Formula.hill`, generated at build
// time from the stub file vormitessan/__init__.pyi, the one place they are written.
#include "python_docs.h"

namespace vormi::python {

namespace py = pybind11;

void BindElements(py::module_& m);
void BindFormulas(py::module_& m);
/// Adds the isotope patterns to `Formula` (bind after `BindFormulas`).
void BindIsotopes(py::module_& m);
/// Adds the chemical rules to `Formula` (bind after `BindFormulas`).
void BindFormulaRules(py::module_& m);
void BindIons(py::module_& m);
/// `rank_formulas` and its `RankedFormula` (bind after `BindIons`).
void BindRanking(py::module_& m);
struct Table;
/// Binds `CTab` and returns its class, which the drawing methods join.
py::class_<Table, std::shared_ptr<Table>> BindTables(py::module_& m);
void BindDrawing(py::class_<Table, std::shared_ptr<Table>>& CTab);
/// Adds `substructure` to `CTab`.
void BindSubstructure(py::class_<Table, std::shared_ptr<Table>>& CTab);
void BindSdReading(py::module_& m);

/// Raised as `vormitessan.SearchGaveUp` (a `RuntimeError`): a substructure search ran out of
/// the steps it was allowed before it was decided.
struct SearchGaveUpError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A formula as Python sees it: the library's formula value (entries with a count of at
/// least 1, a charge).
struct Formula {
  vormi::Formula Value;
};

/// A connection table as Python sees it. Calls that release the GIL take `Lock`, so two
/// threads never work on one table at once (ring searches write atom flags).
struct Table {
  Table() : Tab(std::make_unique<TCTab>(nullptr)) {}
  std::unique_ptr<TCTab> Tab;
  std::mutex Lock;
  /// The table's aromatic bonds for the searches that compare bonds, perceived at the first
  /// and again only when the table's atoms or bonds changed; guarded by `Lock`.
  TAromaticBondCache AromaticBonds;
};

/// A text of a file as a Python string: UTF-8, other bytes by the `surrogateescape` rule, so
/// that nothing is lost or refused.
py::str PythonText(std::string_view Text);

/// The lower and upper bounds of a formula search from Python's ranges, element symbols
/// mapped to (lowest, highest) counts in the search's order; `ValueError` for no element, more
/// than 20, an unknown symbol or a range outside 0 to 255.
std::pair<TFormulaRec, TFormulaRec> SearchBounds(const py::dict& Ranges);

/// Reads a list of chemical rules ("golden", "rdbe,nitrogen"); `ValueError` naming the text.
FormulaRules ParseRules(const std::string& Text);

/// Reads an ion type ("[M+H]+"); `ValueError` naming the character where reading stopped.
IonType ParseIonType(const std::string& Text);

/// The formula of a table; `ValueError` when it needs more entries than a formula holds.
Formula FormulaOfTable(const TCTab& Tab);

} // namespace vormi::python
