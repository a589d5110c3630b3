// Formula search by mass: every formula of exact mass 500.2 +- 0.05 between
// C0 H0 N0 O0 S0 P0 Cl0 and C100 H200 N20 O30 S10 P5 Cl5, delivered by calling the find method
// until it returns False. bench/formula_search_vs_mf_finder.sh runs it beside mf-finder.
#include <benchmark/benchmark.h>

#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_ranking.h"

namespace {

using vormi::TFormulaRec;
using vormi::TMolForm;

struct Range {
  int AtNum;
  int MassNumber;
  int Low;
  int High;
};
constexpr Range kRanges[] = {
    {6, 12, 0, 100}, {1, 1, 0, 200}, {7, 14, 0, 20}, {8, 16, 0, 30},
    {16, 32, 0, 10}, {15, 31, 0, 5}, {17, 35, 0, 5},
};
constexpr double kMass = 500.2;
constexpr double kTolerance = 0.05;

void MakeBounds(TFormulaRec& low, TFormulaRec& high) {
  low = {};
  high = {};
  for (const Range& r : kRanges) {
    ++high.FLeng;
    high.AtNum[high.FLeng] = static_cast<uint8_t>(r.AtNum);
    high.AtWgt[high.FLeng] = static_cast<uint8_t>(r.MassNumber);
    high.AtCnt[high.FLeng] = static_cast<uint8_t>(r.High);
    low.AtCnt[high.FLeng] = static_cast<uint8_t>(r.Low);
  }
  low.FLeng = high.FLeng;
}

// Arguments: plausibility (0 or 1), nominal test (0 or 1).
void BM_FindAllFormulas(benchmark::State& state) {
  const bool plausible = state.range(0) != 0;
  const bool nominal = state.range(1) != 0;
  TFormulaRec low, high;
  MakeBounds(low, high);
  TMolForm form(nullptr);
  int64_t found = 0;
  for (auto _ : state) {
    form.InitFindFormula(kMass, kTolerance, low, high);
    found = 0;
    while (nominal ? form.FindFormulaNominalMass(plausible) : form.FindFormulaExactMass(plausible))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["formulas"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllFormulas)
    ->ArgNames({"plausible", "nominal"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// The candidates of an ion: every molecule whose [M+H]+ fits m/z 500.2 within 5 ppm, between
// the same bounds. bench/ion_search_vs_mf_finder.sh runs it beside mf-finder's ionizations.
constexpr double kIonMz = 500.2;
constexpr double kIonPpm = 5;

void BM_FindIonFormulas(benchmark::State& state) {
  TFormulaRec low, high;
  MakeBounds(low, high);
  const vormi::IonType protonated = vormi::ReadIonType("[M+H]+").Value;
  int64_t found = 0;
  for (auto _ : state) {
    vormi::IonFormulaSearch search(protonated, kIonMz, vormi::PpmTolerance(kIonMz, kIonPpm), low,
                                   high);
    found = 0;
    while (search.Next())
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["formulas"] = static_cast<double>(found);
}
BENCHMARK(BM_FindIonFormulas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
