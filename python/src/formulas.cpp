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

/// A formula control holding `F`'s entries, for the library's weights, comparison and text.
std::unique_ptr<TMolForm> AsMolForm(const Formula& F) {
  auto form = std::make_unique<TMolForm>(nullptr);
  form->Clear();
  if (F.Entries.FLeng == 0) return form;
  form->SetNumAtoms(F.Entries.FLeng);
  for (int32_t i = 1; i <= F.Entries.FLeng; ++i) {
    form->SetAtNum(i, F.Entries.AtNum[i]);
    form->SetAtWgt(i, F.Entries.AtWgt[i]);
    form->SetAtCnt(i, F.Entries.AtCnt[i]);
  }
  return form;
}

/// The entries of a record with a count of at least 1 (the library also lists elements it
/// found none of).
Formula KeepCounted(const TFormulaRec& Record) {
  Formula f;
  for (int32_t i = 1; i <= std::min(Record.FLeng, MaxFormulaEntries); ++i) {
    if (Record.AtCnt[i] == 0) continue;
    const int32_t at = ++f.Entries.FLeng;
    f.Entries.AtNum[at] = Record.AtNum[i];
    f.Entries.AtWgt[at] = Record.AtWgt[i];
    f.Entries.AtCnt[at] = Record.AtCnt[i];
  }
  return f;
}

Formula FromMolForm(const TMolForm& Form) {
  TFormulaRec record{};
  record.FLeng = Form.NumAtoms();
  for (int32_t i = 1; i <= record.FLeng; ++i) {
    record.AtNum[i] = static_cast<uint8_t>(Form.GetAtNum(i));
    record.AtWgt[i] = static_cast<uint8_t>(Form.GetAtWgt(i));
    record.AtCnt[i] = static_cast<uint8_t>(Form.GetAtCnt(i));
  }
  return KeepCounted(record);
}

/// The text from the 1-based character (code point) `From` on.
std::string RestFrom(const std::string& Text, int32_t From) {
  size_t offset = 0;
  for (int32_t c = 1; c < From && offset < Text.size(); ++c) {
    ++offset;
    while (offset < Text.size() && (static_cast<unsigned char>(Text[offset]) & 0xC0) == 0x80)
      ++offset;
  }
  return Text.substr(offset);
}

Formula ParseFormula(const std::string& Text) {
  TMolForm form(nullptr);
  const int32_t unread = form.ScanMolFormula(Text);
  const std::string rest = RestFrom(Text, unread);
  if (!rest.empty())
    throw py::value_error(
        "the formula text '" + Text + "' is not read in full: '" + rest +
        "' is no element part, does not fit 20 entries, or has a count or mass number above "
        "255 (symbols need a count or a blank between them: 'C O2', not 'CO2', which is "
        "cobalt)");
  if (form.NumAtoms() == 0) throw py::value_error("an empty text is no formula");
  return FromMolForm(form);
}

/// Atom counts by (atomic number, mass number): what comparison and hashing look at.
std::map<std::pair<int, int>, int> Composition(const Formula& F) {
  std::map<std::pair<int, int>, int> counts;
  for (int32_t i = 1; i <= F.Entries.FLeng; ++i)
    counts[{F.Entries.AtNum[i], F.Entries.AtWgt[i]}] += F.Entries.AtCnt[i];
  return counts;
}

/// The name of an entry in `counts()`: the symbol, or "[13C]" for a mass number other than
/// the element's nominal weight (as the compact formula writes it).
std::string EntryKey(int32_t AtNum, int32_t AtWgt) {
  const std::string symbol = CElemSymb(AtNum);
  if (AtWgt != 0 && AtWgt != (IntAtWeight(AtNum) & 0xFF))
    return "[" + std::to_string(AtWgt) + symbol + "]";
  return symbol;
}

/// Comparison of compositions as the library answers it: 0 the same, 1 the first has more,
/// 2 the second has more, -1 neither contains the other, -2 a formula is empty.
int32_t Compare(const Formula& A, const Formula& B) {
  return AsMolForm(A)->CompareTo(*AsMolForm(B));
}

/// A running formula search: each `next` resumes it with the GIL released.
class FormulaSearch {
public:
  FormulaSearch(double Mass, double Tol, const py::dict& Ranges, bool Exact, bool Plausible)
      : FExact(Exact), FPlausible(Plausible) {
    if (Ranges.size() == 0) throw py::value_error("ranges name no element");
    if (static_cast<int32_t>(Ranges.size()) > MaxFormulaEntries)
      throw py::value_error("ranges name more than " + std::to_string(MaxFormulaEntries) +
                            " elements");
    if (!(Tol >= 0)) throw py::value_error("the tolerance must be 0 or more");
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
          found = FromMolForm(FForm);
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

Formula FormulaOfTable(const TCTab& Tab) {
  TFormulaRec record{};
  if (!Tab.CalcMolecularFormula(record))
    throw py::value_error("the formula of this table needs more than 20 entries");
  return KeepCounted(record);
}

void BindFormulas(py::module_& m) {
  py::class_<Formula>(m, "Formula",
                      "A molecular formula: element entries with counts, in the order read.")
      .def(py::init(&ParseFormula), py::arg("text"),
           "Reads a formula text such as 'C6 H12 O6', '(C H3)2 O' or '13C H4'. ValueError when "
           "the text is not read in full.")
      .def(
          "counts",
          [](const Formula& f) {
            py::dict counts;
            for (int32_t i = 1; i <= f.Entries.FLeng; ++i) {
              const py::str key = EntryKey(f.Entries.AtNum[i], f.Entries.AtWgt[i]);
              const int previous = counts.contains(key) ? py::cast<int>(counts[key]) : 0;
              counts[key] = previous + f.Entries.AtCnt[i];
            }
            return counts;
          },
          "Atom counts by element symbol ('[2H]' for an isotope), in the formula's order.")
      .def_property_readonly(
          "exact_mass", [](const Formula& f) { return AsMolForm(f)->ExactMolWgt(); },
          "Exact mass from each element's nominal isotope.")
      .def_property_readonly(
          "nominal_mass", [](const Formula& f) { return AsMolForm(f)->NominalMolWgt(); },
          "Nominal mass from the entries' mass numbers.")
      .def_property_readonly(
          "average_weight", [](const Formula& f) { return AsMolForm(f)->ChemMolWgt(); },
          "Average molecular weight.")
      .def("__str__", [](const Formula& f) { return CompactFormula(f.Entries); })
      .def("__repr__",
           [](const Formula& f) {
             // The text reads back: an isotope's mass number comes first, so the entry before
             // it writes its count even when 1 ("C1 2H Cl3", not "C 2H", which is C2 H).
             std::string text;
             for (int32_t i = 1; i <= f.Entries.FLeng; ++i) {
               std::string key = EntryKey(f.Entries.AtNum[i], f.Entries.AtWgt[i]);
               if (key.front() == '[') key = key.substr(1, key.size() - 2);
               text += (text.empty() ? "" : " ") + key;
               const bool isotopeNext =
                   i < f.Entries.FLeng &&
                   EntryKey(f.Entries.AtNum[i + 1], f.Entries.AtWgt[i + 1]).front() == '[';
               if (f.Entries.AtCnt[i] > 1 || isotopeNext)
                 text += std::to_string(f.Entries.AtCnt[i]);
             }
             return "Formula('" + text + "')";
           })
      // Equal compositions are equal formulas, whatever the order of the entries; the order
      // is containment, as for sets of atoms.
      .def("__eq__",
           [](const Formula& a, const Formula& b) { return Composition(a) == Composition(b); })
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
        size_t hash = 0;
        for (const auto& [key, count] : Composition(f))
          hash =
              hash * 1000003u ^ static_cast<size_t>((key.first << 16) ^ (key.second << 8) ^ count);
        return hash;
      });

  py::class_<FormulaSearch>(m, "FormulaSearch", "The formulas that fit a mass, one at a time.")
      .def("__iter__", [](FormulaSearch& s) -> FormulaSearch& { return s; })
      .def("__next__", &FormulaSearch::Next);

  m.def(
      "find_formulas",
      [](double mass, double tol, const py::dict& ranges, bool exact, bool plausible) {
        return std::make_unique<FormulaSearch>(mass, tol, ranges, exact, plausible);
      },
      py::arg("mass"), py::arg("tol"), py::arg("ranges"), py::arg("exact") = true,
      py::arg("plausible") = false,
      "An iterator of the formulas whose mass fits: `ranges` maps element symbols to "
      "(lowest, highest) counts in the order the search uses.");
}

} // namespace vormi::python
