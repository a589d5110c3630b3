// Ion types of mass spectrometry for Python: the m/z of a neutral mass and back, and
// tolerances in ppm.
#include <algorithm>
#include <string>

#include "bindings.h"
#include "cform/Vormi_ion.h"
#include "platform/Utf8.h"

namespace vormi::python {

namespace {

/// An ion type as Python sees it, with the text it was read from.
struct Ion {
  IonType Value;
  std::string Text;
};

Ion ParseIon(const std::string& Text) {
  const IonTypeReading reading = ReadIonType(Text);
  if (!reading.Ok) {
    const size_t offset = std::min(Utf8Offset(Text, reading.StopPosition), Text.size());
    const std::string rest = Text.substr(offset);
    throw py::value_error(
        "cannot read the ion type '" + Text + "'" +
        (rest.empty()
             ? std::string()
             : " from character " + std::to_string(reading.StopPosition) + ", '" + rest + "'") +
        ": " + reading.Why);
  }
  return {reading.Value, Text};
}

} // namespace

IonType ParseIonType(const std::string& Text) {
  return ParseIon(Text).Value;
}

void BindIons(py::module_& m) {
  py::class_<Ion>(m, "IonType",
                  "An ion type of mass spectrometry, '[nM+X-Y]z': how the m/z of an ion "
                  "relates to the neutral monoisotopic mass of the molecule M, electrons "
                  "included.")
      .def(py::init(&ParseIon), py::arg("text"),
           "Reads '[M+H]+', '[M+Na]+', '[M-H]-', '[M+2H]2+', '[2M+H]+', '[M+H-H2O]+' and any "
           "text of that grammar ('2H' in the bracket is two hydrogens). ValueError naming "
           "the place and the reason otherwise.")
      .def_property_readonly(
          "multiplier", [](const Ion& i) { return i.Value.Multiplier(); },
          "How many molecules M the ion holds.")
      .def_property_readonly(
          "charge", [](const Ion& i) { return i.Value.Charge(); }, "The signed charge.")
      .def_property_readonly(
          "added", [](const Ion& i) { return Formula{i.Value.Added()}; },
          "Everything added, counts multiplied out.")
      .def_property_readonly(
          "removed", [](const Ion& i) { return Formula{i.Value.Removed()}; }, "Everything removed.")
      .def(
          "mz_of", [](const Ion& i, double mass) { return i.Value.MzOf(mass); }, py::arg("mass"),
          "The m/z of this ion of a molecule of neutral monoisotopic mass.")
      .def(
          "mass_of", [](const Ion& i, double mz) { return i.Value.NeutralMassOf(mz); },
          py::arg("mz"), "The neutral monoisotopic mass of M whose ion has this m/z.")
      .def(
          "neutral_tolerance",
          [](const Ion& i, double mz_tolerance) { return i.Value.NeutralTolerance(mz_tolerance); },
          py::arg("mz_tolerance"),
          "The tolerance on the neutral mass that matches a tolerance on the m/z.")
      .def("__str__", [](const Ion& i) { return i.Text; })
      .def("__repr__", [](const Ion& i) { return "IonType('" + i.Text + "')"; });

  m.def("ppm_tolerance", &PpmTolerance, py::arg("mass"), py::arg("ppm"),
        "A tolerance in u: mass * ppm / 1e6 (for a measured peak, of its m/z).");
  m.def("ppm_error", &PpmError, py::arg("candidate"), py::arg("measured"),
        "(candidate - measured) / measured * 1e6.");
}

} // namespace vormi::python
