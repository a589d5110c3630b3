// `CTab.substructure`: the search of one table in another, and the way Python calls it.
//
// A screening loop calls the search once per table and query, and most calls are decided by
// the element counts or a short search; pybind11's general handling of keyword arguments
// (a copy of the keyword dictionary, a string made per parameter name, a registry look-up
// per argument) costs several times that. So the method Python finds is a plain vectorcall
// method that takes the usual form of call itself: the query a CTab, `bonds` and `trace`
// True or False, `max_steps` an int from 1 up, by position or by name. Every other form
// goes to the pybind11 binding, which converts or refuses it as any other method does, so
// both paths give the same answers and errors.
#include <pybind11/stl.h>

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings.h"

namespace vormi::python {

namespace {

using TableClass = py::class_<Table, std::shared_ptr<Table>>;

std::optional<std::vector<int32_t>> Substructure(Table& T, Table& Query, bool Bonds, bool Trace,
                                                 int64_t MaxSteps) {
  if (MaxSteps < 1) throw py::value_error("max_steps must be at least 1");
  AtFlagType matched{};
  SubStrucOutcome outcome = SubStrucOutcome::soNotFound;
  {
    py::gil_scoped_release released;
    // Both tables at once, so that a.substructure(b) and b.substructure(a) on two threads
    // cannot each hold one lock and wait for the other; a table in itself takes one.
    std::unique_lock guard(T.Lock, std::defer_lock);
    std::unique_lock queryGuard(Query.Lock, std::defer_lock);
    if (&Query == &T)
      guard.lock();
    else
      std::lock(guard, queryGuard);
    T.Tab->SetSearchTraceEnabled(Trace);
    outcome = Bonds ? T.Tab->SearchSubStrucWithin(*Query.Tab, matched, T.AromaticBonds,
                                                  Query.AromaticBonds, MaxSteps)
                    : T.Tab->SearchSubStrucWithin(*Query.Tab, matched, SSSMode::smAtoms, MaxSteps);
  }
  // "Not found" is an answer; a search that ran out of steps has none, and saying None
  // would be a wrong answer.
  if (outcome == SubStrucOutcome::soGaveUp)
    throw SearchGaveUpError("the substructure search gave up after " + std::to_string(MaxSteps) +
                            " steps (max_steps) before it was decided");
  if (outcome == SubStrucOutcome::soNotFound) return std::nullopt;
  std::vector<int32_t> atoms;
  for (int32_t i = 1; i <= T.Tab->NAtoms(); ++i)
    if (matched[i]) atoms.push_back(i);
  return atoms;
}

/// The parameters in their order.
constexpr std::array<std::string_view, 4> kParameters{"query", "bonds", "trace", "max_steps"};

/// The table inside a CTab object, or null for anything else (an object of another type, a
/// CTab whose `__init__` has not run).
Table* TableOf(PyObject* Object) {
  py::detail::make_caster<Table> caster;
  if (!caster.load(py::handle(Object), false)) return nullptr;
  return static_cast<Table*>(caster.value);
}

/// The result as pybind11 gives it (None or a list of atom numbers), or null with the Python
/// error set as pybind11's translators set it.
PyObject* Run(Table& T, Table& Query, bool Bonds, bool Trace, int64_t MaxSteps) {
  try {
    const std::optional<std::vector<int32_t>> atoms =
        Substructure(T, Query, Bonds, Trace, MaxSteps);
    if (!atoms) Py_RETURN_NONE;
    return py::cast(*atoms).release().ptr();
  } catch (py::error_already_set& e) {
    e.restore();
  } catch (...) {
    if (!py::detail::apply_exception_translators(
            py::detail::get_local_internals().registered_exception_translators) &&
        !py::detail::apply_exception_translators(
            py::detail::get_internals().registered_exception_translators))
      PyErr_SetString(PyExc_SystemError, "Exception escaped from default exception translator!");
  }
  return nullptr;
}

/// `CTab.substructure` as Python calls it: `General` is the pybind11 binding, `Args[0]` the
/// table searched in.
PyObject* FastSubstructure(PyObject* General, PyObject* const* Args, Py_ssize_t Positional,
                           PyObject* KeywordNames) {
  const auto general = [&] { return PyObject_Vectorcall(General, Args, Positional, KeywordNames); };
  // The table searched in, then the parameters.
  const Py_ssize_t positional = Positional - 1;
  const Py_ssize_t keywords = KeywordNames == nullptr ? 0 : PyTuple_GET_SIZE(KeywordNames);
  if (positional < 0) return general();
  PyObject* self = Args[0];
  PyObject* const* params = Args + 1;
  if (positional > static_cast<Py_ssize_t>(kParameters.size())) return general();
  std::array<PyObject*, kParameters.size()> given{};
  for (Py_ssize_t i = 0; i < positional; ++i)
    given[static_cast<size_t>(i)] = params[i];
  for (Py_ssize_t k = 0; k < keywords; ++k) {
    PyObject* name = PyTuple_GET_ITEM(KeywordNames, k);
    size_t slot = kParameters.size();
    for (size_t p = 0; p < kParameters.size() && slot == kParameters.size(); ++p)
      if (PyUnicode_CompareWithASCIIString(name, kParameters[p].data()) == 0) slot = p;
    if (slot == kParameters.size() || given[slot] != nullptr) return general();
    given[slot] = params[positional + k];
  }
  const auto flag = [](PyObject* Value, bool& Out) {
    if (Value == nullptr) return true;
    Out = Value == Py_True;
    return Value == Py_True || Value == Py_False;
  };
  bool bonds = false, trace = false;
  int64_t maxSteps = SubStrucStepLimit;
  if (given[0] == nullptr || !flag(given[1], bonds) || !flag(given[2], trace)) return general();
  if (PyObject* steps = given[3]; steps != nullptr) {
    if (!PyLong_CheckExact(steps)) return general();
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(steps, &overflow);
    if (overflow != 0 || value < 1) return general(); // pybind11 refuses or raises
    maxSteps = value;
  }
  Table* target = TableOf(self);
  Table* query = TableOf(given[0]);
  if (target == nullptr || query == nullptr) return general();
  return Run(*target, *query, bonds, trace, maxSteps);
}

} // namespace

void BindSubstructure(TableClass& CTab) {
  CTab.def("substructure", &Substructure, py::arg("query"), py::arg("bonds") = false,
           py::arg("trace") = false, py::arg("max_steps") = SubStrucStepLimit,
           docs::CTab::substructure);
  // The method Python finds: a function of the binding (its `self`) that Python binds to the
  // table as it binds the binding itself. The definition and the docstring (the binding's,
  // signature line and all) live as long as the module.
  const py::object general = CTab.attr("substructure");
  static const std::string doc = py::cast<std::string>(general.attr("__doc__"));
  static PyMethodDef method{
      "substructure",
      reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&FastSubstructure)),
      METH_FASTCALL | METH_KEYWORDS, doc.c_str()};
  const py::object function =
      py::reinterpret_steal<py::object>(PyCFunction_NewEx(&method, general.ptr(), nullptr));
  if (!function) throw py::error_already_set();
  const py::object bound = py::reinterpret_steal<py::object>(PyInstanceMethod_New(function.ptr()));
  if (!bound) throw py::error_already_set();
  CTab.attr("substructure") = bound;
}

} // namespace vormi::python
