// The extension module `vormitessan._vormitessan`: the library's elements, formulas,
// connection tables, pictures and SD reading for Python. The package `vormitessan`
// re-exports it.
#include "bindings.h"
#include "platform/Classes.h"
#include "platform/TextFile.h"

namespace py = pybind11;

PYBIND11_MODULE(_vormitessan, m) {
  m.doc() = vormi::python::docs::doc;
  // Reading failures of files leave as OSError; a value that is not a number, and an
  // input past a limit of size (a line over 64 MiB, an SD record over 256 MiB), as ValueError.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const vormi::EInOutError& e) {
      if (e.ErrorCode == 106 || e.ErrorCode == vormi::kInputTooLargeCode)
        PyErr_SetString(PyExc_ValueError, e.what());
      else
        PyErr_SetString(PyExc_OSError, e.what());
    }
  });
  py::register_exception<vormi::python::SearchGaveUpError>(m, "SearchGaveUp", PyExc_RuntimeError)
      .attr("__doc__") = vormi::python::docs::SearchGaveUp::doc;
  vormi::python::BindElements(m);
  vormi::python::BindFormulas(m);
  vormi::python::BindIsotopes(m);
  vormi::python::BindFormulaRules(m);
  vormi::python::BindIons(m);
  vormi::python::BindRanking(m);
  auto ctab = vormi::python::BindTables(m);
  vormi::python::BindDrawing(ctab);
  vormi::python::BindSubstructure(ctab);
  vormi::python::BindSdReading(m);
}
