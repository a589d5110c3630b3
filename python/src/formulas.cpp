// Molecular formulas and the search of the formulas that fit a mass, for Python.
#include <pybind11/stl.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bindings.h"
#include "cdata/Vormi_cdata.h"

namespace vormi::python {

namespace {

/// The entries of a value with a count of at least 1, and its charge.
Formula KeepCounted(const vormi::Formula& Value) {
  Formula f;
  for (const FormulaEntry& e : Value.Entries())
    if (e.Count > 0) f.Value.Add(e.AtNum, e.MassNumber, e.Count);
  f.Value.SetCharge(Value.Charge());
  return f;
}

Formula KeepCounted(const TFormulaRec& Record) {
  return KeepCounted(vormi::Formula::FromRecord(Record));
}

Formula ParseFormula(const std::string& Text, FormulaNotation Notation) {
  const FormulaReading reading = ReadFormula(Text, Notation);
  if (!reading.Ok) {
    size_t offset = 0;
    for (int32_t c = 1; c < reading.StopPosition && offset < Text.size(); ++c) {
      ++offset;
      while (offset < Text.size() && (static_cast<unsigned char>(Text[offset]) & 0xC0) == 0x80)
        ++offset;
    }
    const std::string rest = Text.substr(offset);
    throw py::value_error("cannot read the formula '" + Text + "'" +
                          (rest.empty() ? std::string() : " from '" + rest + "'") + ": " +
                          reading.Why);
  }
  return KeepCounted(reading.Value);
}

/// The name of an entry in `counts()`: the symbol, or "[13C]" for a mass number other than
/// the element's nominal weight (as the compact formula writes it).
std::string EntryKey(int32_t AtNum, int32_t MassNumber) {
  const std::string symbol = CElemSymb(AtNum);
  if (MassNumber != IntAtWeight(AtNum)) return "[" + std::to_string(MassNumber) + symbol + "]";
  return symbol;
}

int32_t Compare(const Formula& A, const Formula& B) {
  return A.Value.CompareTo(B.Value);
}

/// A running formula search: each `next` resumes it with the GIL released.
class FormulaSearch {
public:
  FormulaSearch(double Mass, double Tol, const py::dict& Ranges, bool Exact, bool Plausible)
      : FExact(Exact), FPlausible(Plausible) {
    if (!(Tol >= 0)) throw py::value_error("the tolerance must be 0 or more");
    const auto [low, high] = SearchBounds(Ranges);
    FForm.InitFindFormula(Mass, Tol, low, high);
  }

  Formula Next() {
    std::optional<Formula> found;
    {
      py::gil_scoped_release released;
      const std::lock_guard guard(FLock);
      if (!FEnded) {
        if (FExact ? FForm.FindFormulaExactMass(FPlausible)
                   : FForm.FindFormulaNominalMass(FPlausible))
          found = KeepCounted(FForm.Value());
        FEnded = !found; // the library would start again from the beginning
      }
    }
    if (!found) throw py::stop_iteration();
    return *found;
  }

private:
  TMolForm FForm{nullptr};
  bool FExact;
  bool FPlausible;
  bool FEnded = false;
  std::mutex FLock;
};

} // namespace

std::pair<TFormulaRec, TFormulaRec> SearchBounds(const py::dict& Ranges) {
  if (Ranges.size() == 0) throw py::value_error("ranges name no element");
  if (static_cast<int32_t>(Ranges.size()) > MaxFormulaEntries)
    throw py::value_error("ranges name more than " + std::to_string(MaxFormulaEntries) +
                          " elements");
  TFormulaRec low{}, high{};
  for (const auto& [key, value] : Ranges) {
    const std::string symbol = py::cast<std::string>(key);
    const auto [lowest, highest] = py::cast<std::pair<int32_t, int32_t>>(value);
    const int32_t number = AtomicNumberAnyCase(symbol);
    if (number == 0) throw py::value_error("'" + symbol + "' is no element symbol");
    if (lowest < 0 || highest > 255 || lowest > highest)
      throw py::value_error("the range of " + symbol + " must be (lowest, highest) with " +
                            "0 <= lowest <= highest <= 255");
    const int32_t at = ++high.FLeng;
    low.FLeng = high.FLeng;
    high.AtNum[at] = low.AtNum[at] = static_cast<uint8_t>(number);
    high.AtWgt[at] = low.AtWgt[at] = static_cast<uint8_t>(IntAtWeight(number));
    low.AtCnt[at] = static_cast<uint8_t>(lowest);
    high.AtCnt[at] = static_cast<uint8_t>(highest);
  }
  return {low, high};
}

Formula FormulaOfTable(const TCTab& Tab) {
  TFormulaRec record{};
  if (!Tab.CalcMolecularFormula(record))
    throw py::value_error("the formula of this table needs more than 20 entries");
  return KeepCounted(record);
}

void BindFormulas(py::module_& m) {
  py::class_<Formula>(m, "Formula", docs::Formula::doc)
      .def(py::init([](const std::string& text) {
             return ParseFormula(text, FormulaNotation::Standard);
           }),
           py::arg("text"), docs::Formula::init)
      .def_static(
          "from_library_notation",
          [](const std::string& text) { return ParseFormula(text, FormulaNotation::Library); },
          py::arg("text"), docs::Formula::from_library_notation)
      .def(
          "counts",
          [](const Formula& f) {
            py::dict counts;
            for (const FormulaEntry& e : f.Value.Entries()) {
              const py::str key = EntryKey(e.AtNum, e.MassNumber);
              const int64_t previous = counts.contains(key) ? py::cast<int64_t>(counts[key]) : 0;
              counts[key] = previous + e.Count;
            }
            return counts;
          },
          docs::Formula::counts)
      .def_property_readonly(
          "charge", [](const Formula& f) { return f.Value.Charge(); }, docs::Formula::charge)
      .def_property_readonly(
          "exact_mass", [](const Formula& f) { return f.Value.ExactMass(); },
          docs::Formula::exact_mass)
      .def_property_readonly(
          "mz", [](const Formula& f) { return f.Value.MassToCharge(); }, docs::Formula::mz)
      .def_property_readonly(
          "nominal_mass", [](const Formula& f) { return f.Value.NominalMass(); },
          docs::Formula::nominal_mass)
      .def_property_readonly(
          "average_weight", [](const Formula& f) { return f.Value.AverageWeight(); },
          docs::Formula::average_weight)
      .def_property_readonly(
          "hill", [](const Formula& f) { return f.Value.HillText(); }, docs::Formula::hill)
      .def(
          "__str__", [](const Formula& f) { return f.Value.CompactText(); }, docs::Formula::str)
      .def(
          "__repr__", [](const Formula& f) { return "Formula('" + f.Value.HillText() + "')"; },
          docs::Formula::repr)
      // Equal compositions are equal formulas, whatever the order of the entries; the order
      // is containment, as for sets of atoms.
      .def("__eq__", [](const Formula& a, const Formula& b) { return a.Value == b.Value; })
      .def("__le__",
           [](const Formula& a, const Formula& b) {
             const int32_t c = Compare(a, b);
             return c == 0 || c == 2;
           })
      .def("__lt__", [](const Formula& a, const Formula& b) { return Compare(a, b) == 2; })
      .def("__ge__",
           [](const Formula& a, const Formula& b) {
             const int32_t c = Compare(a, b);
             return c == 0 || c == 1;
           })
      .def("__gt__", [](const Formula& a, const Formula& b) { return Compare(a, b) == 1; })
      .def("__hash__", [](const Formula& f) {
        size_t hash = static_cast<size_t>(f.Value.Charge());
        for (const FormulaEntry& e : f.Value.Composition())
          hash = hash * 1000003u ^ static_cast<size_t>((int64_t{e.AtNum} << 16) ^
                                                       (int64_t{e.MassNumber} << 8) ^ e.Count);
        return hash;
      });

  py::class_<FormulaSearch>(m, "FormulaSearch", docs::FormulaSearch::doc)
      .def("__iter__", [](FormulaSearch& s) -> FormulaSearch& { return s; })
      .def("__next__", &FormulaSearch::Next);

  m.def(
      "find_formulas",
      [](double mass, double tol, const py::dict& ranges, bool exact, bool plausible) {
        return std::make_unique<FormulaSearch>(mass, tol, ranges, exact, plausible);
      },
      py::arg("mass"), py::arg("tol"), py::arg("ranges"), py::arg("exact") = true,
      py::arg("plausible") = false, docs::find_formulas);
}

} // namespace vormi::python
