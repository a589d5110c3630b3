// vormi formula TEXT: the entries of a formula text, its two printed forms and its weights;
// --compare OTHER adds the comparison of the two compositions. With -o OUT.png (or .svg,
// .pdf) the formula control draws the formula instead, painting onto a picture as its host
// would.
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "commands.h"
#include "file_access.h"
#include "formula_input.h"
#include "pictures.h"
#include "platform/CairoCanvas.h"

namespace vormi::cli {

namespace {

const char* CompareMeaning(int32_t answer) {
  switch (answer) {
  case 0:
    return "same composition";
  case 1:
    return "the formula contains the other and has more of at least one isotope";
  case 2:
    return "the other contains the formula and has more of at least one isotope";
  case -1:
    return "each has more of some isotope than the other";
  default:
    return "a formula has no entries";
  }
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words)
    text += (text.empty() ? "" : " ") + w;
  return text;
}

// A formula control holding the formula of `text`, or the text as given to draw as it is.
std::unique_ptr<TMolForm> ControlFor(const std::string& text, FormulaNotation notation,
                                     bool AsText) {
  auto form = std::make_unique<TMolForm>(nullptr);
  if (AsText) {
    form->SetMolFormula(text);
    return form;
  }
  const Formula formula = ReadFormulaText(text, notation);
  std::string why;
  if (!form->SetValue(formula, &why))
    throw DataError("cannot draw '" + ValidUtf8(text) + "': " + why);
  return form;
}

/// The facts of a formula as JSON; `weights` false for a formula the reader refused.
Json FormulaJson(const std::string& text, const Formula& f) {
  Json entries = Json::array();
  for (const FormulaEntry& e : f.Entries())
    entries.push_back({{"atomic_number", e.AtNum},
                       {"symbol", CElemSymb(e.AtNum)},
                       {"mass_number", e.MassNumber},
                       {"count", e.Count}});
  const std::optional<double> average = f.AverageWeight();
  return Json{{"input", ValidUtf8(text)},
              {"entries", entries},
              {"charge", f.Charge()},
              {"text", f.LibraryText(false)},
              {"text_with_mass_numbers", f.LibraryText(true)},
              {"hill", f.HillText()},
              {"average_weight",
               JsonOrNull(average ? std::optional(RoundToDecimals(*average, kWeightDecimals))
                                  : std::nullopt)},
              {"exact_weight", RoundToDecimals(f.ExactMass(), kWeightDecimals)},
              {"mz", f.Charge() != 0 ? Json(RoundToDecimals(f.MassToCharge(), kWeightDecimals))
                                     : Json(nullptr)},
              {"nominal_weight", f.NominalMass()}};
}

// --- The picture ------------------------------------------------------------------------

/// Largest picture side: the limit of the image surfaces.
constexpr long kMaxSide = 32767;
/// The options that only make sense with a picture.
constexpr const char* kPictureOptions[] = {"isotopes",    "size",    "font-size",    "align",
                                           "transparent", "as-text", "no-deuterium", "color",
                                           "background",  "parent"};

TIsotVisib IsotopesOf(const std::string& Name) {
  if (Name == "none") return TIsotVisib::ivNone;
  if (Name == "special") return TIsotVisib::ivSpecial;
  if (Name == "always") return TIsotVisib::ivAlways;
  throw UsageError("--isotopes must be none, special or always, not '" + Name + "'");
}

TAlignment AlignmentOf(const std::string& Name) {
  if (Name == "left") return TAlignment::taLeftJustify;
  if (Name == "right") return TAlignment::taRightJustify;
  if (Name == "center" || Name == "centre") return TAlignment::taCenter;
  throw UsageError("--align must be left, right or center, not '" + Name + "'");
}

/// Draws `text` through a formula control onto a picture filled with the parent's colour
/// and writes it as PNG, SVG or PDF. The control is as wide as the picture and sets its own height;
/// the picture is that high unless --size gives another height (rows below the control
/// show the parent).
int WritePicture(const Args& args, const std::string& text, const std::string& path,
                 std::ostream& out) {
  PictureKindOf(path); // refuses another extension before anything is drawn
  CheckOutputPath(path);
  const bool asText = args.Has("as-text");
  const auto form = ControlFor(text, NotationOf(args.Has("library-notation")), asText);
  const auto [width, pictureHeight] =
      ParseSize(args.Value("size").value_or("120"), "--size", 1, kMaxSide, true);
  if (const auto size = args.Value("font-size")) {
    const long points = ParseInteger(*size, "--font-size");
    if (points < 1 || points > 500) throw UsageError("--font-size must be 1 to 500");
    form->Font().SetSize(static_cast<int32_t>(points));
  }
  form->SetWidth(width);
  form->SetIsotVis(IsotopesOf(args.Value("isotopes").value_or("special")));
  form->SetAlignment(AlignmentOf(args.Value("align").value_or("center")));
  form->SetShowAsText(asText);
  form->SetUseDeuter(!args.Has("no-deuterium"));
  if (const auto c = args.Value("color")) form->SetColorTxt(ParseColor(*c, "--color"));
  if (const auto c = args.Value("background")) form->SetColorBkg(ParseColor(*c, "--background"));
  form->SetTransparent(args.Has("transparent"));
  const TColor parent = ParseColor(args.Value("parent").value_or("#FFFFFF"), "--parent");

  // The control's own height sizes the picture; then the host paints its area and the
  // control paints over it.
  form->FitHeight();
  const int32_t height = pictureHeight > 0 ? pictureHeight : std::max(form->Height(), 1);
  PictureFile picture(path, width, height);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(parent);
  canvas.Pen().SetColor(parent);
  canvas.Rectangle(0, 0, width, height);
  form->SetCanvas(&canvas);
  form->Paint();
  form->SetCanvas(nullptr);
  picture.Save();
  out << path << ": " << width << " x " << height << ", \""
      << ValidUtf8(asText ? text : form->AsString(1)) << "\"\n";
  return 0;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1000, "formula text (such as \"C2H6O\" or \"(CH3)2CO\")");
  const std::string text = JoinWords(args.Positional());
  if (const auto path = args.Value("o")) {
    if (args.Has("compare") || args.Has("json"))
      throw UsageError("--compare and --json do not go with -o");
    return WritePicture(args, text, *path, out);
  }
  for (const char* option : kPictureOptions)
    if (args.Has(option)) throw UsageError(std::string("--") + option + " goes with -o OUT");
  const FormulaNotation notation = NotationOf(args.Has("library-notation"));
  const bool json = args.Has("json");
  const FormulaReading reading = ReadFormula(text, notation);
  if (!reading.Ok) {
    const std::string message = RefusalMessage(ValidUtf8(text), reading);
    if (json)
      PrintJson(out, {{"input", ValidUtf8(text)},
                      {"error", message},
                      {"stop_position", reading.StopPosition},
                      {"reason", reading.Why}});
    throw DataError(message);
  }
  const Formula& form = reading.Value;
  std::optional<Formula> other;
  std::optional<std::string> otherText = args.Value("compare");
  if (otherText) other = ReadFormulaText(*otherText, notation);
  const int32_t answer = other ? form.CompareTo(*other) : 0;
  const std::optional<double> average = form.AverageWeight();
  std::vector<std::string> notes;
  if (const int32_t z = form.ElementWithoutAverageWeight())
    notes.push_back("the average weight is unknown: " + CElemSymb(z) + " (" + CElemName(z) +
                    ") has no average weight");

  if (json) {
    Json result = FormulaJson(text, form);
    result["notes"] = notes;
    if (other)
      result["compare"] = {{"other", ValidUtf8(*otherText)},
                           {"answer", answer},
                           {"meaning", CompareMeaning(answer)}};
    PrintJson(out, result);
  } else {
    TextTable entries;
    entries.AddRow({"entry", "element", "atomic number", "mass number", "count"});
    int32_t i = 0;
    for (const FormulaEntry& e : form.Entries())
      entries.AddRow({std::to_string(++i), CElemSymb(e.AtNum), std::to_string(e.AtNum),
                      std::to_string(e.MassNumber), std::to_string(e.Count)});
    entries.Print(out);
    out << "\n";
    TextTable facts;
    facts.AddRow({"formula", "\"" + form.LibraryText(false) + "\""});
    facts.AddRow({"with mass numbers", "\"" + form.LibraryText(true) + "\""});
    facts.AddRow({"Hill", form.HillText()});
    if (form.Charge() != 0) facts.AddRow({"charge", std::to_string(form.Charge())});
    facts.AddRow({"average weight", average ? FormatDouble(*average, kWeightDecimals) : "-"});
    facts.AddRow({"exact weight", FormatDouble(form.ExactMass(), kWeightDecimals)});
    if (form.Charge() != 0)
      facts.AddRow({"m/z", FormatDouble(form.MassToCharge(), kWeightDecimals)});
    facts.AddRow({"nominal weight", std::to_string(form.NominalMass())});
    if (other)
      facts.AddRow({"compared with \"" + other->LibraryText(false) + "\"",
                    std::to_string(answer) + " (" + CompareMeaning(answer) + ")"});
    facts.Print(out);
  }
  for (const auto& note : notes)
    std::cerr << "vormi formula: note: " << note << "\n";
  return 0;
}

} // namespace

Command FormulaCommand() {
  return {"formula",
          "formula TEXT [--library-notation] [--compare OTHER] [--json] [-o OUT.png|svg|pdf "
          "[--isotopes WHEN] [--size "
          "W[xH]] "
          "[--font-size N] [--align SIDE] [--transparent] [--as-text] [--no-deuterium] "
          "[--color #RRGGBB] [--background #RRGGBB] [--parent #RRGGBB]]",
          "Entries, printed forms, weights and comparison of a molecular formula, or its picture.",
          {{"library-notation", false,
            "read the library's own notation (\"C H4\", symbols in any case) instead of the "
            "standard one (\"CH4\", \"CuSO4·5H2O\", \"[13C]H4\", \"NH4+\")"},
           {"compare", true, "compare the composition with another formula", "OTHER"},
           {"json", false, "print JSON"},
           {"o", true, "draw the formula into a PNG, SVG or PDF picture instead", "OUT"},
           {"isotopes", true, "mass numbers drawn: none, special (default) or always", "WHEN"},
           {"size", true,
            "control width (default 120) and picture height (default the control's own)", "W[xH]"},
           {"font-size", true, "font size in points (default 8)", "N"},
           {"align", true, "left, right or center (default)", "SIDE"},
           {"transparent", false, "draw only the text over the parent's colour"},
           {"as-text", false, "draw the text as given instead of the formula"},
           {"no-deuterium", false, "draw hydrogen of mass 2 as H with its mass number"},
           {"color", true, "text colour (default #000000)", "#RRGGBB"},
           {"background", true, "background of the control (default the button face)", "#RRGGBB"},
           {"parent", true, "colour behind the control (default #FFFFFF)", "#RRGGBB"}},
          Run};
}

} // namespace vormi::cli
