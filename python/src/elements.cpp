// Elements and CAS registry numbers for Python.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <variant>

#include "bindings.h"
#include "cdata/Vormi_cdata.h"

namespace vormi::python {

namespace {

/// One element of the tables, by atomic number (always 1 to MaxAtNum).
struct Element {
  int32_t Number;
};

std::optional<double> UnlessZero(double value) {
  return value == 0.0 ? std::nullopt : std::optional<double>(value);
}

Element ElementOf(const std::variant<int32_t, std::string>& Key) {
  if (const auto* number = std::get_if<int32_t>(&Key)) {
    if (*number < 1 || *number > MaxAtNum)
      throw py::value_error("no element has the atomic number " + std::to_string(*number) +
                            " (the tables run from 1 to " + std::to_string(MaxAtNum) + ")");
    return {*number};
  }
  const std::string& symbol = std::get<std::string>(Key);
  const int32_t number = AtomicNumberAnyCase(symbol);
  if (number == 0) throw py::value_error("'" + symbol + "' is no element symbol");
  return {number};
}

py::dict XRayLines(const Element& e) {
  double k = 0, l = 0, m = 0;
  py::dict lines;
  if (GetEDXLines(e.Number, k, l, m) <= 0) return lines;
  for (const auto& [series, energy] : {std::pair{"K", k}, {"L", l}, {"M", m}})
    if (energy != 0.0) lines[series] = energy;
  return lines;
}

} // namespace

void BindElements(py::module_& m) {
  py::class_<Element>(m, "Element", docs::Element::doc)
      .def_property_readonly(
          "number", [](const Element& e) { return e.Number; }, docs::Element::number)
      .def_property_readonly(
          "symbol", [](const Element& e) { return CElemSymb(e.Number); }, docs::Element::symbol)
      .def_property_readonly(
          "name", [](const Element& e) { return CElemName(e.Number); }, docs::Element::name)
      .def_property_readonly(
          "nominal_weight", [](const Element& e) { return IntAtWeight(e.Number); },
          docs::Element::nominal_weight)
      .def_property_readonly(
          "exact_weight", [](const Element& e) { return ExactAtWeight(e.Number); },
          docs::Element::exact_weight)
      .def_property_readonly(
          "average_weight", [](const Element& e) { return UnlessZero(ChemAtWeight(e.Number)); },
          docs::Element::average_weight)
      .def_property_readonly(
          "radius", [](const Element& e) { return UnlessZero(VDWRadius(e.Number)); },
          docs::Element::radius)
      .def_property_readonly(
          "configuration", [](const Element& e) { return ShortElectronConfig(e.Number); },
          docs::Element::configuration)
      .def_property_readonly(
          "full_configuration", [](const Element& e) { return FullElectronConfig(e.Number); },
          docs::Element::full_configuration)
      .def_property_readonly("xray_lines", &XRayLines, docs::Element::xray_lines)
      .def("__eq__", [](const Element& a, const Element& b) { return a.Number == b.Number; })
      .def("__hash__", [](const Element& e) { return e.Number; })
      .def("__repr__", [](const Element& e) {
        return "Element(" + std::to_string(e.Number) + ", '" + CElemSymb(e.Number) + "')";
      });

  m.def("element", &ElementOf, py::arg("symbol_or_number"), docs::element);

  m.def(
      "cas_valid",
      [](const std::string& text) {
        int64_t number = 0;
        return ConvertStrToCASNr(text, number);
      },
      py::arg("text"), docs::cas_valid);
  m.def(
      "parse_cas",
      [](const std::string& text) {
        int64_t number = -1;
        if (ConvertStrToCASNr(text, number)) return number;
        throw py::value_error(number >= 0 ? "'" + text + "' has a wrong check digit"
                                          : "'" + text + "' is no CAS number");
      },
      py::arg("text"), docs::parse_cas);
  m.def(
      "format_cas",
      [](int64_t number) {
        if (number < 0) throw py::value_error("a CAS number is not negative");
        return FormatCASNr(number);
      },
      py::arg("number"), docs::format_cas);
}

} // namespace vormi::python
