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
  // Value is what every property and method delegates to; Text is the string as given, kept so
  // that str() and repr() show the user's own spelling rather than a rebuilt one.
  IonType Value;
  std::string Text;
};

// Reads Text with ReadIonType and turns a failed reading into ValueError; it serves as the Python
// constructor and, through ParseIonType, as the parser for other bindings.
Ion ParseIon(const std::string& Text) {
  const IonTypeReading reading = ReadIonType(Text);
  if (!reading.Ok) {
    // StopPosition counts characters, as the message reports it; Utf8Offset gives its byte offset,
    // and the cap at Text.size() keeps substr from throwing. When the stop is at the end, rest is
    // empty and the message leaves out the position part.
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

// Gives the same ValueError as IonType(text), so rank_formulas reports a bad ion exactly as the
// constructor does.
IonType ParseIonType(const std::string& Text) {
  return ParseIon(Text).Value;
}

void BindIons(py::module_& m) {
  py::class_<Ion>(m, "IonType", docs::IonType::doc)
      .def(py::init(&ParseIon), py::arg("text"), docs::IonType::init)
      .def_property_readonly(
          "multiplier", [](const Ion& i) { return i.Value.Multiplier(); },
          docs::IonType::multiplier)
      .def_property_readonly(
          "charge", [](const Ion& i) { return i.Value.Charge(); }, docs::IonType::charge)
      .def_property_readonly(
          "added", [](const Ion& i) { return Formula{i.Value.Added()}; }, docs::IonType::added)
      .def_property_readonly(
          "removed", [](const Ion& i) { return Formula{i.Value.Removed()}; },
          docs::IonType::removed)
      .def(
          "mz_of", [](const Ion& i, double mass) { return i.Value.MzOf(mass); }, py::arg("mass"),
          docs::IonType::mz_of)
      .def(
          "mass_of", [](const Ion& i, double mz) { return i.Value.NeutralMassOf(mz); },
          py::arg("mz"), docs::IonType::mass_of)
      .def(
          "neutral_tolerance",
          [](const Ion& i, double mz_tolerance) { return i.Value.NeutralTolerance(mz_tolerance); },
          py::arg("mz_tolerance"), docs::IonType::neutral_tolerance)
      .def("__str__", [](const Ion& i) { return i.Text; })
      .def("__repr__", [](const Ion& i) { return "IonType('" + i.Text + "')"; });

  m.def("ppm_tolerance", &PpmTolerance, py::arg("mass"), py::arg("ppm"), docs::ppm_tolerance);
  m.def("ppm_error", &PpmError, py::arg("candidate"), py::arg("measured"), docs::ppm_error);
}

} // namespace vormi::python
