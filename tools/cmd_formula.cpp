// vormi formula TEXT: the entries of a formula text, its two printed forms and its weights;
// --compare OTHER adds the comparison of the two compositions.
#include <cstdio>
#include <memory>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "commands.h"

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

// A weight for people: six decimals at most, trailing zeros dropped.
std::string Weight(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  std::string text = buf;
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words)
    text += (text.empty() ? "" : " ") + w;
  return text;
}

// Parses `text` (brackets allowed); a text that gives no entry at all is a data error.
std::unique_ptr<TMolForm> ReadFormula(const std::string& text) {
  auto form = std::make_unique<TMolForm>(nullptr);
  form->SetMolFormula(text);
  if (form->NumAtoms() == 0)
    throw DataError("no formula could be read from '" + text +
                    "' (an element symbol needs a count or a blank before the next one: "
                    "'C H4', not 'CH4')");
  return form;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1000, "formula text (such as \"C2 H6 O\" or \"(C H3)2 C O\")");
  const std::string text = JoinWords(args.Positional());
  const auto form = ReadFormula(text);
  std::unique_ptr<TMolForm> other;
  std::optional<std::string> otherText = args.Value("compare");
  if (otherText) other = ReadFormula(*otherText);
  const int32_t answer = other ? form->CompareTo(*other) : 0;

  if (args.Has("json")) {
    out << "{\n  \"input\": " << JsonString(text) << ",\n  \"entries\": [";
    for (int32_t i = 1; i <= form->NumAtoms(); ++i)
      out << (i > 1 ? ", " : "") << "{\"atomic_number\": " << form->GetAtNum(i)
          << ", \"symbol\": " << JsonString(CElemSymb(form->GetAtNum(i)))
          << ", \"mass_number\": " << form->GetAtWgt(i) << ", \"count\": " << form->GetAtCnt(i)
          << "}";
    out << "],\n  \"text\": " << JsonString(form->AsString(0))
        << ",\n  \"text_with_mass_numbers\": " << JsonString(form->AsString(1))
        << ",\n  \"average_weight\": " << JsonNumber(form->ChemMolWgt())
        << ",\n  \"exact_weight\": " << JsonNumber(form->ExactMolWgt())
        << ",\n  \"nominal_weight\": " << form->NominalMolWgt();
    if (other)
      out << ",\n  \"compare\": {\"other\": " << JsonString(*otherText)
          << ", \"answer\": " << answer << ", \"meaning\": " << JsonString(CompareMeaning(answer))
          << "}";
    out << "\n}\n";
    return 0;
  }

  TextTable entries;
  entries.AddRow({"entry", "element", "atomic number", "mass number", "count"});
  for (int32_t i = 1; i <= form->NumAtoms(); ++i)
    entries.AddRow({std::to_string(i), CElemSymb(form->GetAtNum(i)),
                    std::to_string(form->GetAtNum(i)), std::to_string(form->GetAtWgt(i)),
                    std::to_string(form->GetAtCnt(i))});
  entries.Print(out);
  out << "\n";
  TextTable facts;
  facts.AddRow({"formula", "\"" + form->AsString(0) + "\""});
  facts.AddRow({"with mass numbers", "\"" + form->AsString(1) + "\""});
  facts.AddRow({"average weight", Weight(form->ChemMolWgt())});
  facts.AddRow({"exact weight", Weight(form->ExactMolWgt())});
  facts.AddRow({"nominal weight", std::to_string(form->NominalMolWgt())});
  if (other)
    facts.AddRow({"compared with \"" + other->AsString(0) + "\"",
                  std::to_string(answer) + " (" + CompareMeaning(answer) + ")"});
  facts.Print(out);
  return 0;
}

} // namespace

Command FormulaCommand() {
  return {"formula",
          "formula TEXT [--compare OTHER] [--json]",
          "Entries, printed forms and weights of a molecular formula; compare two formulas.",
          {{"compare", true, "compare the composition with another formula", "OTHER"},
           {"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli
