// The chemical rules of formulas for Python: `Formula.rdbe`, `Formula.check_rules` and the
// default search ranges `golden_rule_bounds`.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>

#include "bindings.h"
#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_formula_rules.h"

namespace vormi::python {

FormulaRules ParseRules(const std::string& Text) {
  std::string why;
  const std::optional<FormulaRules> rules = ReadFormulaRules(Text, &why);
  if (!rules) throw py::value_error("rules '" + Text + "': " + why);
  return *rules;
}

void BindFormulaRules(py::module_& m) {
  auto formula = py::reinterpret_borrow<py::class_<Formula>>(m.attr("Formula"));
  formula.def_property_readonly(
      "rdbe", [](const Formula& f) { return Rdbe(f.Value); }, docs::Formula::rdbe);
  formula.def(
      "check_rules",
      [](const Formula& f, const std::string& rules,
         std::optional<int32_t> charge) -> std::optional<std::string> {
        const FormulaRules parsed = ParseRules(rules);
        const FormulaRuleVerdict verdict =
            CheckFormulaRules(f.Value, charge.value_or(f.Value.Charge()), parsed);
        if (verdict.Passed()) return std::nullopt;
        return std::string(FormulaRuleName(*verdict.Failed)) + ": " + verdict.Why;
      },
      py::arg("rules") = "golden", py::arg("charge") = py::none(), docs::Formula::check_rules);
  m.def(
      "golden_rule_bounds",
      [](double mass) {
        const std::optional<vormi::Formula> high = GoldenRuleBounds(mass);
        if (!high)
          throw py::value_error("no count limits for the mass " + std::to_string(mass) +
                                ": the golden rules' limits are for masses above 0 and below " +
                                "3000 u");
        py::dict ranges;
        for (const FormulaEntry& e : high->Entries())
          ranges[py::str(CElemSymb(e.AtNum))] = std::make_pair(0, static_cast<int32_t>(e.Count));
        return ranges;
      },
      py::arg("mass"), docs::golden_rule_bounds);
}

} // namespace vormi::python
