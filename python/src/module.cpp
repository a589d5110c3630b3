// The extension module `vormitessan._vormitessan`: the library's elements, formulas,
// connection tables, pictures and SD reading for Python. The package `vormitessan`
// re-exports it.
#include "bindings.h"
#include "platform/Classes.h"

namespace py = pybind11;

PYBIND11_MODULE(_vormitessan, m) {
  m.doc() = "vormitessan: element data, molecular formulas, connection tables and pictures.";
  // Reading failures of files leave as OSError; a value that is not a number as ValueError.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const vormi::EInOutError& e) {
      if (e.ErrorCode == 106)
        PyErr_SetString(PyExc_ValueError, e.what());
      else
        PyErr_SetString(PyExc_OSError, e.what());
    }
  });
  vormi::python::BindElements(m);
  vormi::python::BindFormulas(m);
  auto ctab = vormi::python::BindTables(m);
  vormi::python::BindDrawing(ctab);
  vormi::python::BindSdReading(m);
}
