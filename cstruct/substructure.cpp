// Substructure search: the element-count pre-filter, the depth-first pairing of
// query atoms with target atoms, and the per-atom template match.
//
// The search pairs a query atom with a target atom, then tries every arrangement
// of the query atom's remaining neighbours over the target atom's remaining
// neighbours, depth first. Each pair step leaves four trace lines; they are
// collected in memory and appended to the trace file in large writes, so the
// search does not open the file per step.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "sibling/Vormi_filesys.h"
#include "sibling/Vormi_stringl.h"

namespace vormi {

namespace {

/// The file every search appends its trace to, in the current directory.
constexpr const char* TraceFileName = "substrct.txt";
/// Trace text kept in memory before it is appended to the file, so that a very
/// long search cannot hold an unbounded buffer.
constexpr std::size_t TraceFlushSize = std::size_t{1} << 20;
/// Elements `SumForContained` tallies; atoms of further elements are not counted.
constexpr int32_t TalliedElements = 30;
/// Carbon, the element the choice of the query start atom skips.
constexpr uint8_t Carbon = 6;

/// The atoms of one table as the search reads them: records and neighbour counts.
struct TableView {
  const CTElem* Atoms; ///< Atoms[0] is atom 1
  int32_t Count;
  std::array<uint8_t, MaxAtoms + 1> NBonds;

  bool Valid(int32_t AtIx) const { return AtIx >= 1 && AtIx <= Count; }
  const CTElem& At(int32_t AtIx) const { return Atoms[AtIx - 1]; }

  /// Type of the bond from `From` to `To` as `From`'s first `NBonds` slots hold
  /// it (the first slot that names `To`); 0 when none does.
  uint8_t BondType(int32_t From, int32_t To) const {
    const CTElem& atom = At(From);
    for (int32_t k = 1; k <= NBonds[From]; ++k)
      if (atom.ConnTo[k] == To) return atom.TypConn[k];
    return 0;
  }
};

TableView ViewOf(const CTElem* Atoms, int32_t Count) {
  TableView view{Atoms, Count, {}};
  for (int32_t i = 1; i <= Count; ++i) {
    uint8_t n = 0;
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (view.At(i).ConnTo[k] != 0) ++n;
    view.NBonds[i] = n;
  }
  return view;
}

/// Neighbours of an atom without its predecessor, in slot order. Ten slots, so
/// an atom with every slot in use (and no predecessor among them) still fits.
struct NeighbourList {
  std::array<int32_t, MaxBonds + 1> Items{}; ///< Items[1..Count]
  int32_t Count = 0;
};

NeighbourList NeighboursBesides(const CTElem& Atom, int32_t Pred) {
  NeighbourList list;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t p = Atom.ConnTo[k];
    if (p != 0 && p != Pred) list.Items[++list.Count] = p;
  }
  return list;
}

/// n x (n-1) x ... x (n-k+1); 0 when k > n. At most 10! for ten neighbours.
int32_t ArrangementCount(int32_t n, int32_t k) {
  int32_t count = 1;
  for (int32_t i = 0; i < k; ++i)
    count *= std::max(n - i, 0);
  return count;
}

/// An assignment of positions 1 to k to distinct values 1 to n, stepped through
/// in lexicographic order by `Advance`.
class Arrangement {
public:
  Arrangement(int32_t Positions, int32_t Values)
      : FK(std::clamp(Positions, 0, MaxBonds)), FN(Values) {
    for (int32_t i = 1; i <= MaxBonds; ++i)
      FValue[i] = static_cast<uint8_t>(i);
  }

  int32_t operator[](int32_t Position) const { return FValue[Position]; }

  /// The next arrangement; after the last one it starts again at 1, 2, ..., k.
  /// Position k is raised to the next value no earlier position holds; past n it
  /// wraps to 1 and carries into position k-1, and so on down. Every wrapped
  /// position is then raised, lowest first, to the first value still free.
  void Advance() {
    int32_t p = FK;
    for (; p >= 1; --p) {
      ++FValue[p];
      RaiseToFree(p);
      if (FValue[p] <= FN) break;
      FValue[p] = 1;
    }
    for (int32_t q = std::max(p, 0) + 1; q <= FK; ++q)
      RaiseToFree(q);
  }

private:
  bool TakenBefore(int32_t Position) const {
    for (int32_t j = 1; j < Position; ++j)
      if (FValue[j] == FValue[Position]) return true;
    return false;
  }
  void RaiseToFree(int32_t Position) {
    while (TakenBefore(Position))
      ++FValue[Position];
  }

  int32_t FK;
  int32_t FN;
  std::array<uint8_t, MaxBonds + 1> FValue{}; ///< [1..MaxBonds]
};

/// One search: both tables, the marks and pairs of the current path, the
/// caller's result flags and the trace.
class SubstructureSearch {
public:
  SubstructureSearch(const TableView& Target, const TableView& Query, AtFlagType& Matched,
                     bool CompareBonds, bool Trace)
      : FTarget(Target), FQuery(Query), FMatched(Matched), FCompareBonds(CompareBonds),
        FTrace(Trace) {}

  ~SubstructureSearch() { FlushTrace(); }

  /// One attempt: pairs query atom `QueryAtom` with target atom `TargetAtom`
  /// and walks on from there.
  bool Attempt(int32_t TargetAtom, int32_t QueryAtom) {
    return PairStep(0, 0, TargetAtom, QueryAtom);
  }

private:
  struct TestResult {
    bool Fits;
    bool ClosesRing;
  };

  void ResetState() {
    FDepth = 0;
    FMatched.Fill(0);
    FStackQuery.fill(0);
    FStackTarget.fill(0);
    FQueryMark.fill(0);
    FTargetMark.fill(0);
  }

  /// Whether query atom `s` (reached from `ps`) may stand for target atom `b`
  /// (reached from `pb`), and whether `s` closes a ring with the current path.
  TestResult AtomTest(int32_t pb, int32_t ps, int32_t b, int32_t s) const {
    TestResult result{false, false};
    if (!FQuery.Valid(s) || !FTarget.Valid(b)) return result;
    const CTElem& queryAtom = FQuery.At(s);
    const CTElem& targetAtom = FTarget.At(b);
    if (queryAtom.AtNum != targetAtom.AtNum) return result;
    if ((queryAtom.Attrib & ~targetAtom.Attrib) != 0) return result;
    if (FQuery.NBonds[s] > FTarget.NBonds[b]) return result;
    if (FCompareBonds && ps != 0 && FQuery.BondType(ps, s) != FTarget.BondType(pb, b))
      return result;
    // A target atom already on the current path cannot stand for a second query
    // atom: the match would use one atom twice.
    if (FTargetMark[b] != 0) return result;

    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t x = queryAtom.ConnTo[k];
      if (x == 0 || x == ps || !FQuery.Valid(x) || FQueryMark[x] == 0) continue;
      result.ClosesRing = true;
      const int32_t paired = PairedTargetOf(x);
      if (paired == 0 || !IsNeighbour(b, paired)) return result;
    }
    result.Fits = true;
    return result;
  }

  int32_t PairedTargetOf(int32_t QueryAtom) const {
    for (int32_t d = 1; d <= FDepth; ++d)
      if (FStackQuery[d] == QueryAtom) return FStackTarget[d];
    return 0;
  }

  bool IsNeighbour(int32_t TargetAtom, int32_t Other) const {
    const CTElem& atom = FTarget.At(TargetAtom);
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (atom.ConnTo[k] == Other) return true;
    return false;
  }

  bool PairStep(int32_t pb, int32_t ps, int32_t b, int32_t s) {
    TraceEntry(pb, ps, b, s);
    const bool attempt = pb == 0 && ps == 0;
    if (attempt) ResetState();

    const TestResult test = AtomTest(pb, ps, b, s);
    TraceTest(test);
    if (!test.Fits) {
      TraceFinal(false);
      return false;
    }

    // Push the pair.
    FQueryMark[s] = 1;
    FTargetMark[b] = 1;
    ++FDepth;
    FStackQuery[FDepth] = s;
    FStackTarget[FDepth] = b;
    FMatched[b] = 1;

    bool result = true;
    const NeighbourList queryNext = NeighboursBesides(FQuery.At(s), ps);
    if (queryNext.Count > 0 && !test.ClosesRing) {
      const NeighbourList targetNext = NeighboursBesides(FTarget.At(b), pb);
      result = PlaceNeighbours(b, s, queryNext, targetNext);
    }

    // Pop the pair.
    FQueryMark[s] = 0;
    FTargetMark[b] = 0;
    if (!result) FMatched[b] = 0;
    FStackQuery[FDepth] = 0;
    FStackTarget[FDepth] = 0;
    --FDepth;

    TraceFinal(result);
    return result;
  }

  /// Tries the arrangements of the query neighbours over the target neighbours
  /// until one pairs every query neighbour.
  bool PlaceNeighbours(int32_t b, int32_t s, const NeighbourList& QueryNext,
                       const NeighbourList& TargetNext) {
    const int32_t k = QueryNext.Count;
    const int32_t n = TargetNext.Count;
    Arrangement arrangement(k, n);
    const int32_t count = ArrangementCount(n, k);
    for (int32_t tried = 0; tried < count; ++tried) {
      arrangement.Advance();
      bool all = true;
      for (int32_t i = 1; i <= k && all; ++i)
        all = PairStep(b, s, TargetNext.Items[arrangement[i]], QueryNext.Items[i]);
      if (all) return true;
    }
    return false;
  }

  // --- Trace ----------------------------------------------------------------

  void AppendNumber(int32_t Value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
    FTraceText.append(digits, end);
  }

  void TraceEntry(int32_t pb, int32_t ps, int32_t b, int32_t s) {
    if (!FTrace) return;
    FTraceText.append("level=");
    AppendNumber(FDepth);
    FTraceText.append("  ");
    AppendNumber(pb);
    FTraceText.push_back(' ');
    AppendNumber(ps);
    FTraceText.push_back(' ');
    AppendNumber(b);
    FTraceText.push_back(' ');
    AppendNumber(s);
    FTraceText.push_back('\n');
  }

  void TraceTest(const TestResult& Test) {
    if (!FTrace) return;
    FTraceText.append(BoolToStr(Test.Fits, 1));
    FTraceText.push_back(' ');
    FTraceText.append(BoolToStr(Test.ClosesRing, 1));
    FTraceText.push_back('\n');
  }

  void TraceFinal(bool Result) {
    if (!FTrace) return;
    FTraceText.append("final: ");
    FTraceText.append(BoolToStr(Result, 1));
    FTraceText.append("\n--------------\n");
    if (FTraceText.size() >= TraceFlushSize) FlushTrace();
  }

  /// Appends the collected lines to the trace file. A failed write ends the
  /// trace of this search (so the file never holds a trace with a gap) and
  /// leaves the search itself alone.
  void FlushTrace() {
    if (!FTrace || FTraceText.empty()) return;
    if (!AppendTextToFile(TraceFileName, FTraceText)) FTrace = false;
    FTraceText.clear();
  }

  const TableView& FTarget;
  const TableView& FQuery;
  AtFlagType& FMatched;
  const bool FCompareBonds;
  bool FTrace;
  std::string FTraceText;

  int32_t FDepth = 0;
  std::array<int32_t, MaxAtoms + 1> FStackQuery{};  ///< [1..FDepth]
  std::array<int32_t, MaxAtoms + 1> FStackTarget{}; ///< [1..FDepth]
  std::array<uint8_t, MaxAtoms + 1> FQueryMark{};
  std::array<uint8_t, MaxAtoms + 1> FTargetMark{};
};

} // namespace

bool TCTab::SumForContained(const TCTab& CTabSmall) const {
  if (CTabSmall.FNumValidAtoms > FNumValidAtoms) return false;
  struct Tally {
    uint8_t Element;
    int32_t Count;
  };
  std::array<Tally, TalliedElements> tally{};
  int32_t used = 0;
  // Slots are taken in order of first appearance; an element that finds no slot
  // is not counted. Taken slots are counted apart from the element value, so an
  // atom without element (0) cannot make a slot look free to the next element.
  const auto count = [&](uint8_t Element, int32_t Delta) {
    for (int32_t i = 0; i < used; ++i)
      if (tally[i].Element == Element) {
        tally[i].Count += Delta;
        return;
      }
    if (used == TalliedElements) return;
    tally[used++] = {Element, Delta};
  };
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    count(Atom(i).AtNum, 1);
  for (int32_t i = 1; i <= CTabSmall.FNumValidAtoms; ++i)
    count(CTabSmall.Atom(i).AtNum, -1);
  return std::none_of(tally.begin(), tally.begin() + used,
                      [](const Tally& t) { return t.Count < 0; });
}

bool TCTab::SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                           bool CompareBonds) const {
  const int32_t queryAtoms = CTabSmall.FNumValidAtoms;
  if (queryAtoms == 0) return false; // an empty query has no atom to start from
  if (!SumForContained(CTabSmall)) return false;
  if (RingsInMolecule() < CTabSmall.RingsInMolecule()) return false;

  // Start at the first atom that is not carbon, as it narrows the target atoms
  // to try; the last atom is never looked at and is the fall-back.
  int32_t start = queryAtoms;
  for (int32_t i = 1; i < queryAtoms; ++i)
    if (CTabSmall.Atom(i).AtNum != Carbon) {
      start = i;
      break;
    }
  const uint8_t startElement = CTabSmall.Atom(start).AtNum;

  const TableView target = ViewOf(&Atom(1), FNumValidAtoms);
  const TableView query = ViewOf(&CTabSmall.Atom(1), queryAtoms);
  SubstructureSearch search(target, query, MatchedAtoms, CompareBonds, FSearchTrace);
  bool found = false;
  if (startElement == Carbon) {
    // An all-carbon query: start at its atom 1 on every target atom in turn.
    for (int32_t j = 1; j <= FNumValidAtoms && !found; ++j)
      found = search.Attempt(j, 1);
  } else {
    for (int32_t j = 1; j <= FNumValidAtoms && !found; ++j)
      if (Atom(j).AtNum == startElement) found = search.Attempt(j, start);
  }
  return found;
}

void TCTab::MatchAtomTemplate(int8_t An, int8_t Nb, const BondListType& TypB,
                              AtListType& AtomsMatched) const {
  AtomsMatched.AtList.Fill(0);
  AtomsMatched.NrAtoms = 0;
  const int32_t element = An;
  const int32_t partners = Nb;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = Atom(i);
    if (element > 0 && atom.AtNum != element) continue;
    if (element < 0 && atom.AtNum == -element) continue;
    const int32_t n = GetNBonds(i);
    if (partners > 0 && n != partners) continue;
    if (partners < 0 && n == -partners) continue;
    const bool bondsFit = std::all_of(TypB.begin(), TypB.end(), [&](uint8_t type) {
      if (type == 0) return true;
      for (int32_t k = 1; k <= MaxBonds; ++k)
        if (atom.ConnTo[k] != 0 && atom.TypConn[k] == type) return true;
      return false;
    });
    if (!bondsFit) continue;
    AtomsMatched.AtList[++AtomsMatched.NrAtoms] = i;
  }
}

} // namespace vormi
