// The formula text parser on any input, with the printed form read again.
#include <string>

#include "cform/Vormi_cform.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TMolForm form(nullptr);
  form.SetTransparent(true); // repaints become requests: no drawing surface here
  form.SetMolFormula(text);
  if (form.NumAtoms() < 0 || form.NumAtoms() > MaxFormulaEntries) __builtin_trap();
  TMolForm again(nullptr);
  again.SetTransparent(true);
  again.SetMolFormula(form.GetMolFormula());
  if (again.NumAtoms() < 0 || again.NumAtoms() > MaxFormulaEntries) __builtin_trap();
  int32_t index = 1, atNr = 0, atWt = 0, atNum = 0;
  for (int steps = 0;
       steps <= static_cast<int>(Size) && form.ScanNextFormPart(text, index, atNr, atWt, atNum);
       ++steps) {
  }
  form.ReadFromString(text);
  (void)form.AsString(0);
  return 0;
}
