// A host program built against the installed library: element data, a CAS
// number, a structure read from a molfile text, its formula and weight, and a
// structure picture drawn off-screen.
#include <vormitessan.h>

#include <cstdio>

int main() {
  using namespace vormi;
  const int32_t iron = AtomicNumber("Fe");
  std::printf("%s (%s): %d, exact weight %.6f\n", CElemSymb(iron).c_str(), CElemName(iron).c_str(),
              iron, ExactAtWeight(iron));
  int64_t cas = 0; // CAS numbers of ten digits (2628280-40-8) need 64 bits
  const bool casOk = ConvertStrToCASNr("7732-18-5", cas);
  std::printf("water CAS %s: %s\n", FormatCASNr(cas).c_str(), casOk ? "valid" : "invalid");

  // Ethanol as a molfile text, read into the structure view's table.
  auto molfile = TextFile::FromString("ethanol\n  example\n\n"
                                      "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                      "    0.0000    0.0000    0.0000 C   0  0\n"
                                      "    1.2990    0.7500    0.0000 C   0  0\n"
                                      "    2.5981    0.0000    0.0000 O   0  0\n"
                                      "  1  2  1  0\n  2  3  1  0\nM  END\n");
  TChemGraph view(nullptr);
  const bool readOk = view.Structure->ReadFromMDLMolFile(molfile);
  TFormulaRec formula{};
  view.Structure->CalcMolecularFormula(formula);
  TMolForm form(nullptr);
  form.Clear();
  form.SetNumAtoms(formula.FLeng);
  for (int32_t i = 1; i <= formula.FLeng; ++i) {
    form.SetAtNum(i, formula.AtNum[i]);
    form.SetAtWgt(i, formula.AtWgt[i]);
    form.SetAtCnt(i, formula.AtCnt[i]);
  }
  std::printf("%s: %s, %.4f\n", view.Structure->StrucName().c_str(), form.AsString(0).c_str(),
              view.Structure->CalcChemMolWeight());

  TBitmap picture;
  picture.SetSize(200, 120);
  view.SetBounds(0, 0, 200, 120);
  view.SetCanvas(&picture.Canvas());
  view.Structure->Changed(); // the view repaints onto the picture
  int bondPixels = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) == view.ColorStructure()) ++bondPixels;
  std::printf("picture: %d pixels in the structure colour\n", bondPixels);
  const bool drawn = bondPixels > 20;

  return iron == 26 && casOk && readOk && formula.FLeng == 3 && drawn ? 0 : 1;
}
