// The formula value: entries, composition and comparison, weights, texts, and the exchange
// with the 20-entry record.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cform/Vormi_cform.h"

namespace vormi {

namespace {

bool IsNominal(const FormulaEntry& e) {
  return e.MassNumber == IntAtWeight(e.AtNum);
}

// The charge as RDKit writes it after a formula: "+", "-", "+2", "-3"; empty when neutral.
std::string ChargeSuffix(int32_t charge) {
  if (charge == 0) return {};
  const std::string sign = charge > 0 ? "+" : "-";
  const int32_t size = std::abs(charge);
  return size == 1 ? sign : sign + std::to_string(size);
}

// One Hill-text word: "[13C]", "D", "T" or the symbol.
std::string HillSymbol(const FormulaEntry& e) {
  if (IsNominal(e)) return CElemSymb(e.AtNum);
  if (e.AtNum == elements::kHydrogen && e.MassNumber == 2) return "D";
  if (e.AtNum == elements::kHydrogen && e.MassNumber == 3) return "T";
  return "[" + std::to_string(e.MassNumber) + CElemSymb(e.AtNum) + "]";
}

std::string CountSuffix(int64_t count) {
  return count > 1 ? std::to_string(count) : std::string();
}

} // namespace

void Formula::Add(int32_t AtNum, int32_t MassNumber, int64_t Count) {
  FEntries.push_back({AtNum, MassNumber != 0 ? MassNumber : IntAtWeight(AtNum), Count});
}

bool Formula::Empty() const {
  return std::none_of(FEntries.begin(), FEntries.end(),
                      [](const FormulaEntry& e) { return e.Count > 0; });
}

std::vector<FormulaEntry> Formula::Composition() const {
  std::map<std::pair<int32_t, int32_t>, int64_t> sums;
  for (const FormulaEntry& e : FEntries)
    if (e.Count > 0) sums[{e.AtNum, e.MassNumber}] += e.Count;
  std::vector<FormulaEntry> out;
  out.reserve(sums.size());
  for (const auto& [key, count] : sums)
    out.push_back({key.first, key.second, count});
  return out;
}

int32_t Formula::CompareTo(const Formula& Other) const {
  if (Empty() || Other.Empty()) return -2;
  std::map<std::pair<int32_t, int32_t>, int64_t> balance;
  for (const FormulaEntry& e : Composition())
    balance[{e.AtNum, e.MassNumber}] += e.Count;
  for (const FormulaEntry& e : Other.Composition())
    balance[{e.AtNum, e.MassNumber}] -= e.Count;
  bool more = false, less = false;
  for (const auto& [key, b] : balance) {
    more = more || b > 0;
    less = less || b < 0;
  }
  if (!more && !less) return 0;
  if (!less) return 1;
  if (!more) return 2;
  return -1;
}

// --- Weights ------------------------------------------------------------------------------

double Formula::ExactMass() const {
  double sum = 0.0;
  for (const FormulaEntry& e : FEntries)
    sum += IsotopeMass(e.AtNum, e.MassNumber) * static_cast<double>(e.Count);
  return sum - FCharge * ElectronMass;
}

double Formula::MassToCharge() const {
  const double mass = ExactMass();
  return FCharge == 0 ? mass : mass / std::abs(FCharge);
}

int32_t Formula::ElementWithoutAverageWeight() const {
  for (const FormulaEntry& e : FEntries)
    if (e.Count > 0 && IsNominal(e) && ChemAtWeight(e.AtNum) <= 0) return e.AtNum;
  return 0;
}

std::optional<double> Formula::AverageWeight() const {
  if (ElementWithoutAverageWeight() != 0) return std::nullopt;
  double sum = 0.0;
  for (const FormulaEntry& e : FEntries) {
    const double each = IsNominal(e) ? ChemAtWeight(e.AtNum) : IsotopeMass(e.AtNum, e.MassNumber);
    sum += each * static_cast<double>(e.Count);
  }
  return sum;
}

int64_t Formula::NominalMass() const {
  int64_t sum = 0;
  for (const FormulaEntry& e : FEntries)
    sum += int64_t{e.MassNumber} * e.Count;
  return sum;
}

// --- Texts --------------------------------------------------------------------------------

std::string Formula::HillText() const {
  std::vector<FormulaEntry> entries = Composition();
  const auto rank = [](const FormulaEntry& e) {
    int32_t group = 2;
    if (e.AtNum == elements::kCarbon) group = 0;
    if (e.AtNum == elements::kHydrogen) group = 1; // as RDKit writes it, with carbon or not
    return std::make_tuple(group, CElemSymb(e.AtNum), !IsNominal(e), e.MassNumber);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const FormulaEntry& a, const FormulaEntry& b) { return rank(a) < rank(b); });
  std::string text;
  for (const FormulaEntry& e : entries)
    text += HillSymbol(e) + CountSuffix(e.Count);
  return text + ChargeSuffix(FCharge);
}

std::string Formula::CompactText() const {
  // Entries in order of first appearance, the same isotope merged.
  std::vector<FormulaEntry> merged;
  for (const FormulaEntry& e : FEntries) {
    if (e.Count <= 0 || CElemSymb(e.AtNum).empty()) continue;
    auto same = std::find_if(merged.begin(), merged.end(), [&](const FormulaEntry& m) {
      return m.AtNum == e.AtNum && m.MassNumber == e.MassNumber;
    });
    if (same != merged.end())
      same->Count += e.Count;
    else
      merged.push_back(e);
  }
  std::string text;
  for (const FormulaEntry& e : merged) {
    const std::string symbol = CElemSymb(e.AtNum);
    text += IsNominal(e) ? symbol : "[" + std::to_string(e.MassNumber) + symbol + "]";
    text += CountSuffix(e.Count);
  }
  return text + ChargeSuffix(FCharge);
}

std::string Formula::LibraryText(bool WithMassNumbers) const {
  std::string text;
  for (const FormulaEntry& e : FEntries) {
    if (e.Count <= 0 || CElemSymb(e.AtNum).empty()) continue;
    const bool deuterium = e.AtNum == elements::kHydrogen && e.MassNumber == 2;
    if (WithMassNumbers) text += std::to_string(e.MassNumber);
    text += deuterium ? std::string("D") : CElemSymb(e.AtNum);
    text += CountSuffix(e.Count) + " ";
  }
  if (FCharge != 0)
    text += (std::abs(FCharge) > 1 ? std::to_string(std::abs(FCharge)) : std::string()) +
            (FCharge > 0 ? "+ " : "- ");
  return text;
}

// --- The record ---------------------------------------------------------------------------

Formula Formula::FromRecord(const TFormulaRec& Record) {
  Formula f;
  const int32_t length = std::clamp(Record.FLeng, 0, MaxFormulaEntries);
  f.FEntries.reserve(static_cast<size_t>(length));
  for (int32_t i = 1; i <= length; ++i) {
    const int32_t z = Record.AtNum[i];
    // The heaviest elements' nominal weights do not fit the record's byte.
    const int32_t mass =
        Record.AtWgt[i] == (IntAtWeight(z) & 0xFF) ? IntAtWeight(z) : Record.AtWgt[i];
    f.FEntries.push_back({z, mass, Record.AtCnt[i]});
  }
  return f;
}

bool Formula::ToRecord(TFormulaRec& Record, std::string* Why) const {
  const auto refuse = [&](std::string reason) {
    if (Why != nullptr) *Why = std::move(reason);
    return false;
  };
  if (FEntries.size() > static_cast<size_t>(MaxFormulaEntries))
    return refuse("the formula has " + std::to_string(FEntries.size()) +
                  " entries; the record holds " + std::to_string(MaxFormulaEntries));
  if (FCharge != 0) return refuse("the record holds no charge");
  for (const FormulaEntry& e : FEntries) {
    if (e.AtNum < 1 || e.AtNum > MaxAtNum) return refuse("an entry names no element");
    if (e.Count < 0 || e.Count > 255)
      return refuse("the count " + std::to_string(e.Count) + " of " + CElemSymb(e.AtNum) +
                    " is above the record's 255");
    if (!IsNominal(e) && (e.MassNumber < 1 || e.MassNumber > 255))
      return refuse("the mass number " + std::to_string(e.MassNumber) + " of " +
                    CElemSymb(e.AtNum) + " is above the record's 255");
  }
  Record = TFormulaRec{};
  Record.FLeng = static_cast<int32_t>(FEntries.size());
  for (int32_t i = 1; i <= Record.FLeng; ++i) {
    const FormulaEntry& e = FEntries[static_cast<size_t>(i - 1)];
    Record.AtNum[i] = static_cast<uint8_t>(e.AtNum);
    Record.AtWgt[i] = static_cast<uint8_t>(e.MassNumber & 0xFF);
    Record.AtCnt[i] = static_cast<uint8_t>(e.Count);
  }
  return true;
}

} // namespace vormi
