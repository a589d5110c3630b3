// Substructure search: the element-count and ring-count pre-filters, the
// depth-first pairing of query atoms with target atoms, and the per-atom
// template match.
//
// The search pairs a query atom with a target atom, then tries the arrangements
// of the query atom's unpaired neighbours over the target atom's other
// neighbours, depth first, one-to-one over the whole query (every piece of it).
// Each pair step leaves four trace lines; they are collected in memory and
// appended to the trace file in large writes, so the search does not open the
// file per step. Without the trace a search allocates nothing: its state is a
// few arrays of 64 bytes and one frame per pairing on the stack.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

#include "cdata/element_numbers.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/atom_sets.h"
#include "cstruct/bond_lists.h"
#include "cstruct/kekule.h"
#include "sibling/Vormi_filesys.h"
#include "sibling/Vormi_stringl.h"

namespace vormi {

namespace {

/// The file every search appends its trace to, in the current directory.
constexpr const char* kTraceFileName = "substrct.txt";
/// Trace text kept in memory before it is appended to the file, so that a very
/// long search cannot hold an unbounded buffer.
constexpr std::size_t kTraceFlushSize = std::size_t{1} << 20;
/// Elements `SumForContained` tallies; atoms of further elements are not counted.
constexpr int32_t kTalliedElements = 30;
using atom_sets::AtomSet;

/// The atoms of one table as the search reads them: records, slots in use and
/// partner sets.
struct TableView {
  const CTElem* Atoms; ///< Atoms[0] is atom 1
  int32_t Count;
  const atom_sets::SlotCounts& NBonds;
  const atom_sets::AtomSets* Partners; ///< read for the query only

  bool Valid(int32_t AtIx) const { return AtIx >= 1 && AtIx <= Count; }
  const CTElem& At(int32_t AtIx) const { return Atoms[AtIx - 1]; }

  /// The first bond slot of `From` that names `To`, or 0.
  int32_t SlotOf(int32_t From, int32_t To) const { return bond_lists::SlotOf(At(From), To); }
  /// Type of the bond from `From` to `To` as `From`'s list holds it; 0 for none.
  uint8_t BondType(int32_t From, int32_t To) const {
    const int32_t slot = SlotOf(From, To);
    return slot == 0 ? 0 : At(From).TypConn[slot];
  }
};

/// Neighbours of an atom in slot order, at most ten (an atom with every slot in
/// use still fits).
struct NeighbourList {
  std::array<uint8_t, MaxBonds + 1> Items{}; ///< Items[1..Count]; partners are bytes
  int32_t Count = 0;

  void Append(int32_t Atom) { Items[++Count] = static_cast<uint8_t>(Atom); }
};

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
    for (int32_t i = 1; i <= FK; ++i)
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

  /// Moves to the last arrangement that agrees with this one in positions 1 to
  /// `Position` (the later positions take the largest values still free, in
  /// decreasing order), so that the next `Advance` changes one of those.
  void SkipRest(int32_t Position) {
    int32_t value = FN;
    for (int32_t q = Position + 1; q <= FK; ++q) {
      while (value >= 1 && std::find(FValue.begin() + 1, FValue.begin() + 1 + Position, value) !=
                               FValue.begin() + 1 + Position)
        --value;
      FValue[q] = static_cast<uint8_t>(value--);
    }
  }

  /// True for the first arrangement, 1, 2, ..., k (which `Advance` reaches last).
  bool IsFirst() const {
    for (int32_t i = 1; i <= FK; ++i)
      if (FValue[i] != i) return false;
    return true;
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

/// One search: both tables, the pairs made so far, the step budget and the trace.
///
/// Each pairing stays made until the whole match is decided. A pair step that
/// fits goes on to place the query atom's unpaired neighbours; once its last
/// neighbour is placed, the walk continues with the next neighbour of the atom
/// it came from, then with that atom's predecessor's, and so on up; when the
/// whole piece is paired it starts the next piece of the query; when no query
/// atom is left the match is complete. A step returns only when everything
/// after it is decided, so a branch that finds its target atoms taken sends the
/// walk back into the branches before it, which try their next arrangements.
class SubstructureSearch {
public:
  SubstructureSearch(const TableView& Target, const TableView& Query, bool CompareBonds, bool Trace,
                     int64_t StepLimit)
      : FTarget(Target), FQuery(Query), FCompareBonds(CompareBonds), FTrace(Trace),
        FStepsLeft(StepLimit) {}

  ~SubstructureSearch() { FlushTrace(); }

  /// Runs the search; on a match `Matched` flags the target atoms paired (it is
  /// all 0 otherwise).
  SubStrucOutcome Run(AtFlagType& Matched) {
    Matched.Fill(0);
    FMatched = &Matched;
    if (StartPiece()) return SubStrucOutcome::soFound;
    return FGaveUp ? SubStrucOutcome::soGaveUp : SubStrucOutcome::soNotFound;
  }

private:
  struct TestResult {
    bool Fits;
    bool ClosesRing;
  };

  /// A paired query atom whose unpaired neighbours are being placed on the
  /// target atom's neighbours, and the arrangement on trial.
  struct Placement {
    Placement* Parent;      ///< the placement this atom was reached from; null at a start
    int32_t ParentPosition; ///< this atom's position in the parent's arrangement
    int32_t TargetAtom;
    int32_t QueryAtom;
    NeighbourList QueryNext;  ///< the query atom's neighbours not paired when it was
    NeighbourList TargetNext; ///< the target atom's neighbours besides its predecessor
    /// Per position: the target atom the arrangement on trial gives it.
    std::array<uint8_t, MaxBonds + 1> Chosen{};
  };

  bool Paired(int32_t QueryAtom) const {
    return FQuery.Valid(QueryAtom) && (FPairedQuery >> QueryAtom & 1) != 0;
  }

  /// Pairs the next piece of the query: its first atom that is not carbon
  /// (else its first atom) with each target atom in turn, only those of the
  /// same element when it is not carbon. The first piece is the one of the
  /// whole query's start atom; later ones go largest first, so that lone atoms,
  /// which fit nearly anywhere, come last. True once every query atom is paired;
  /// then the pairs are copied into the caller's flags, before the steps return
  /// and take them back.
  bool StartPiece() {
    if (FPairs == FQuery.Count) {
      for (int32_t b = 1; b <= FTarget.Count; ++b)
        (*FMatched)[b] = FQueryOf[b] != 0 ? 1 : 0;
      return true;
    }
    const AtomSet piece = FPairs == 0 ? atom_sets::AtomsUpTo(FQuery.Count) : LargestPieceLeft();
    int32_t start = 0;
    for (AtomSet rest = piece; rest != 0 && start == 0; rest &= rest - 1)
      if (FQuery.At(std::countr_zero(rest)).AtNum != elements::kCarbon)
        start = std::countr_zero(rest);
    if (start == 0) start = std::countr_zero(piece);
    const uint8_t element = FQuery.At(start).AtNum;
    const int32_t first = IsLone(start) ? FirstForLoneAtom(start) : 1;
    for (int32_t b = first; b <= FTarget.Count && !FGaveUp; ++b) {
      if (element != elements::kCarbon && FTarget.At(b).AtNum != element) continue;
      if (PairStep(0, 0, b, start, nullptr, 0)) return true;
    }
    return false;
  }

  /// The unpaired query atoms of the largest piece left (the one of the lowest
  /// atom among equally large ones). A piece is paired whole unless some of its
  /// bonds are listed on one side only; then its atoms left form a piece here.
  AtomSet LargestPieceLeft() const {
    const AtomSet unpaired = atom_sets::AtomsUpTo(FQuery.Count) & ~FPairedQuery;
    AtomSet largest = 0;
    for (AtomSet left = unpaired; left != 0;) {
      const AtomSet piece = atom_sets::PieceOf(*FQuery.Partners, left & (~left + 1)) & unpaired;
      if (std::popcount(piece) > std::popcount(largest)) largest = piece;
      left &= ~piece;
    }
    return largest;
  }

  /// A query atom without any bond.
  bool IsLone(int32_t QueryAtom) const {
    return FQuery.NBonds[QueryAtom] == 0 && (*FQuery.Partners)[QueryAtom] == 0;
  }

  /// Lone query atoms of equal element and `Attrib` bits are interchangeable:
  /// they take target atoms in increasing order, so the first target atom to
  /// try for `QueryAtom` follows the last one such an atom holds. Gives one past
  /// the end when fewer target atoms are free for them than they are.
  int32_t FirstForLoneAtom(int32_t QueryAtom) {
    const CTElem& atom = FQuery.At(QueryAtom);
    int32_t first = 1, waiting = 0;
    for (int32_t i = 1; i <= FQuery.Count; ++i) {
      const CTElem& other = FQuery.At(i);
      if (other.AtNum != atom.AtNum || other.Attrib != atom.Attrib || !IsLone(i)) continue;
      if (Paired(i))
        first = std::max(first, FTargetOf[i] + 1);
      else
        ++waiting;
    }
    int32_t free = 0;
    for (int32_t b = first; b <= FTarget.Count; ++b)
      free += AtomFits(0, 0, b, QueryAtom) ? 1 : 0;
    return free >= waiting ? first : FTarget.Count + 1;
  }

  /// The atom test without its ring closures: both atoms exist, the elements
  /// are equal, the target atom has every `Attrib` bit of the query atom and at
  /// least as many bond slots in use, the bonds they are reached over have the
  /// same type (when bonds are compared), the target atom is not taken, and
  /// neither atom is promised to another.
  bool AtomFits(int32_t pb, int32_t ps, int32_t b, int32_t s) const {
    if (!FQuery.Valid(s) || !FTarget.Valid(b)) return false;
    const CTElem& queryAtom = FQuery.At(s);
    const CTElem& targetAtom = FTarget.At(b);
    if (queryAtom.AtNum != targetAtom.AtNum) return false;
    if ((queryAtom.Attrib & ~targetAtom.Attrib) != 0) return false;
    if (FQuery.NBonds[s] > FTarget.NBonds[b]) return false;
    if (FCompareBonds && ps != 0 && FQuery.BondType(ps, s) != FTarget.BondType(pb, b)) return false;
    // One target atom stands for one query atom in the whole match.
    if (FQueryOf[b] != 0) return false;
    // An arrangement on trial has promised its target atoms to its query atoms;
    // a ring can reach a promised query atom early, but only on its own atom.
    return (FPromisedTarget[s] == 0 || FPromisedTarget[s] == b) &&
           (FPromisedQuery[b] == 0 || FPromisedQuery[b] == s);
  }

  /// Whether query atom `s` (reached from `ps`) may stand for target atom `b`
  /// (reached from `pb`), and whether `s` closes a ring with the atoms paired
  /// before it: each paired neighbour of `s` must be paired with a neighbour of
  /// `b`, over a bond of the same type when bonds are compared.
  TestResult AtomTest(int32_t pb, int32_t ps, int32_t b, int32_t s) const {
    TestResult result{false, false};
    if (!AtomFits(pb, ps, b, s)) return result;
    // Most atoms close no ring: none of their partners is paired but the one
    // they are reached from.
    if (((*FQuery.Partners)[s] & FPairedQuery & ~(AtomSet{1} << ps)) == 0) {
      result.Fits = true;
      return result;
    }
    // A ring closure fails when the target lacks the bond, or its type differs.
    const bool closureFails = bond_lists::AnyPartner(FQuery.At(s), [&](int32_t x, uint8_t) {
      if (x == ps || !Paired(x)) return false;
      result.ClosesRing = true;
      const int32_t paired = FTargetOf[x];
      return FTarget.SlotOf(b, paired) == 0 ||
             (FCompareBonds && FQuery.BondType(s, x) != FTarget.BondType(b, paired));
    });
    result.Fits = !closureFails;
    return result;
  }

  /// Pairs query atom `s` with target atom `b` (reached from `pb` and `ps`,
  /// both 0 at the start of a piece) and decides everything after it: true when
  /// the match is complete, false when nothing after it can be paired.
  bool PairStep(int32_t pb, int32_t ps, int32_t b, int32_t s, Placement* Parent, int32_t Position) {
    if (!Spend()) return false;
    TraceEntry(pb, ps, b, s);
    const TestResult test = AtomTest(pb, ps, b, s);
    TraceTest(test);
    if (!test.Fits) {
      TraceFinal(false);
      return false;
    }

    FTargetOf[s] = static_cast<uint8_t>(b);
    FPairedQuery |= AtomSet{1} << s;
    FQueryOf[b] = static_cast<uint8_t>(s);
    ++FPairs;
    // The unpaired partners in slot order (a partner listed twice is one
    // neighbour; a slot naming the atom itself or no query atom is no bond).
    AtomSet unpaired = (*FQuery.Partners)[s] & ~FPairedQuery;
    bool result;
    if (unpaired == 0) {
      result = Continue(Parent, Position);
    } else {
      Placement here{Parent, Position, b, s, {}, {}, {}};
      bond_lists::ForEachPartner(FQuery.At(s), [&](int32_t x, uint8_t) {
        if (x > MaxAtoms || (unpaired >> x & 1) == 0) return;
        here.QueryNext.Append(x);
        unpaired &= ~(AtomSet{1} << x);
      });
      result = here.QueryNext.Count == 0 ? Continue(Parent, Position) : Place(here, pb);
    }

    FTargetOf[s] = 0;
    FPairedQuery &= ~(AtomSet{1} << s);
    FQueryOf[b] = 0;
    --FPairs;
    TraceFinal(result);
    return result;
  }

  /// Whether query atoms `c` and `d`, both neighbours of `s`, are end atoms
  /// that no match can tell apart: each has `s` as its one partner, and they
  /// agree in element, `Attrib` bits and (when bonds are compared) bond type.
  bool Interchangeable(int32_t s, int32_t c, int32_t d) const {
    if (!FQuery.Valid(c) || !FQuery.Valid(d)) return false;
    const CTElem& first = FQuery.At(c);
    const CTElem& second = FQuery.At(d);
    return FQuery.NBonds[c] == 1 && FQuery.NBonds[d] == 1 && FQuery.SlotOf(c, s) != 0 &&
           FQuery.SlotOf(d, s) != 0 && first.AtNum == second.AtNum &&
           first.Attrib == second.Attrib &&
           (!FCompareBonds || FQuery.BondType(s, c) == FQuery.BondType(s, d));
  }

  /// Tries the arrangements of the query atom's unpaired neighbours over the
  /// target atom's neighbours, in their order, until one leads to a complete
  /// match. While an arrangement is tried its target atoms are promised to its
  /// query atoms (see `AtomFits`). With two or more neighbours, arrangements
  /// that cannot lead anywhere an earlier one did not are passed over without a
  /// trace: one that puts a neighbour on a target atom it cannot stand for even
  /// now (`AtomFits`: nothing paired later makes it fit), and one that puts two
  /// interchangeable end atoms on target atoms in decreasing order (the swapped
  /// arrangement leads to the same matches).
  bool Place(Placement& Here, int32_t pb) {
    bond_lists::ForEachPartner(FTarget.At(Here.TargetAtom), [&](int32_t p, uint8_t) {
      if (p != pb) Here.TargetNext.Append(p);
    });
    const int32_t k = Here.QueryNext.Count;
    const int32_t n = Here.TargetNext.Count;
    if (k == 1) return PlaceOne(Here);
    // Per position: the target neighbours (bit v for TargetNext[v]) its query
    // atom fits now, and the last earlier position holding an interchangeable one.
    std::array<uint16_t, MaxBonds + 1> fits{};
    std::array<uint8_t, MaxBonds + 1> twin{};
    for (int32_t p = 1; p <= k; ++p) {
      const int32_t c = Here.QueryNext.Items[p];
      for (int32_t v = 1; v <= n; ++v)
        if (AtomFits(Here.TargetAtom, Here.QueryAtom, Here.TargetNext.Items[v], c))
          fits[p] |= static_cast<uint16_t>(1u << v);
      if (fits[p] == 0) return false; // no arrangement can place it
      for (int32_t q = p - 1; q >= 1 && twin[p] == 0; --q)
        if (Interchangeable(Here.QueryAtom, Here.QueryNext.Items[q], c))
          twin[p] = static_cast<uint8_t>(q);
    }
    // The first position an arrangement cannot have as it is, or 0.
    const auto misfit = [&](const Arrangement& Order) {
      for (int32_t p = 1; p <= k; ++p)
        if ((fits[p] >> Order[p] & 1) == 0 || (twin[p] != 0 && Order[twin[p]] > Order[p])) return p;
      return 0;
    };

    if (ArrangementCount(n, k) == 0) return false;
    Arrangement order(k, n);
    // Every arrangement that agrees with a misfit in the positions up to it is
    // passed over in one move; the walk ends with the first arrangement.
    while (Spend()) {
      order.Advance();
      const bool last = order.IsFirst();
      if (const int32_t p = misfit(order); p != 0) {
        if (!last) order.SkipRest(p);
      } else {
        for (int32_t q = 1; q <= k; ++q)
          Here.Chosen[q] = Here.TargetNext.Items[order[q]];
        if (TryChosen(Here)) return true;
      }
      if (last) break;
    }
    return false;
  }

  /// `Place` for a single neighbour: the arrangements are the target neighbours
  /// 2 to n, then 1, as `Arrangement` steps through them. Each is walked at
  /// once, so it needs no promise, and a target atom it cannot stand for is
  /// refused by the step's own atom test.
  bool PlaceOne(Placement& Here) {
    const int32_t n = Here.TargetNext.Count;
    for (int32_t i = 0; i < n && !FGaveUp; ++i) { // each try is a step of its own
      Here.Chosen[1] = Here.TargetNext.Items[i + 2 <= n ? i + 2 : 1];
      if (Continue(&Here, 0)) return true;
    }
    return false;
  }

  /// Walks on with the arrangement in `Here.Chosen`, its target atoms promised
  /// to its query atoms while it is tried.
  bool TryChosen(Placement& Here) {
    const uint16_t promised = Promise(Here);
    if (promised == kNoPromise) return false;
    if (Continue(&Here, 0)) return true;
    Withdraw(Here, promised);
    return false;
  }

  static constexpr uint16_t kNoPromise = 0xFFFF;

  /// Promises the target atoms of the arrangement on trial to its query atoms;
  /// returns the positions whose promises it made (the others were made by an
  /// arrangement further up, to the same atoms), or `kNoPromise` when a target
  /// atom is listed twice and would be promised to two query atoms.
  uint16_t Promise(const Placement& Here) {
    uint16_t made = 0;
    for (int32_t p = 1; p <= Here.QueryNext.Count; ++p) {
      const int32_t c = Here.QueryNext.Items[p];
      const int32_t t = Here.Chosen[p];
      if (FPromisedTarget[c] != 0) continue;
      if (FPromisedQuery[t] != 0) {
        Withdraw(Here, made);
        return kNoPromise;
      }
      FPromisedTarget[c] = static_cast<uint8_t>(t);
      FPromisedQuery[t] = static_cast<uint8_t>(c);
      made |= static_cast<uint16_t>(1u << p);
    }
    return made;
  }

  /// Takes back the promises `Promise` made for the positions in `Made`.
  void Withdraw(const Placement& Here, uint16_t Made) {
    for (int32_t p = 1; p <= Here.QueryNext.Count; ++p)
      if ((Made >> p & 1) != 0) {
        const int32_t c = Here.QueryNext.Items[p];
        FPromisedQuery[FPromisedTarget[c]] = 0;
        FPromisedTarget[c] = 0;
      }
  }

  /// Takes one step of the budget; false (and the search gives up) when none is left.
  bool Spend() {
    if (!FGaveUp && FStepsLeft-- <= 0) FGaveUp = true;
    return !FGaveUp;
  }

  /// Goes on after position `Position` of `Here` is paired, with everything
  /// under it: pairs the next position, or, past the last, the next position of
  /// the placement it came from; past the start of the piece, the next piece.
  bool Continue(Placement* Here, int32_t Position) {
    for (; Here != nullptr; Position = Here->ParentPosition, Here = Here->Parent) {
      for (int32_t p = Position + 1; p <= Here->QueryNext.Count; ++p) {
        const int32_t queryAtom = Here->QueryNext.Items[p];
        const int32_t targetAtom = Here->Chosen[p];
        // Paired meanwhile through a ring closure: only the same target atom agrees.
        if (Paired(queryAtom)) {
          if (FTargetOf[queryAtom] != targetAtom) return false;
          continue;
        }
        return PairStep(Here->TargetAtom, Here->QueryAtom, targetAtom, queryAtom, Here, p);
      }
    }
    return StartPiece();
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
    AppendNumber(FPairs);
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
    if (FTraceText.size() >= kTraceFlushSize) FlushTrace();
  }

  /// Appends the collected lines to the trace file. A failed write ends the
  /// trace of this search (so the file never holds a trace with a gap) and
  /// leaves the search itself alone.
  void FlushTrace() {
    if (!FTrace || FTraceText.empty()) return;
    if (!AppendTextToFile(kTraceFileName, FTraceText)) FTrace = false;
    FTraceText.clear();
  }

  const TableView& FTarget;
  const TableView& FQuery;
  const bool FCompareBonds;
  AtFlagType* FMatched = nullptr;
  bool FTrace;
  std::string FTraceText;
  int64_t FStepsLeft; ///< atom tests and arrangements the search may still make
  bool FGaveUp = false;

  int32_t FPairs = 0;                            ///< query atoms paired so far
  AtomSet FPairedQuery = 0;                      ///< the query atoms paired so far
  std::array<uint8_t, MaxAtoms + 1> FTargetOf{}; ///< per query atom: its target atom, or 0
  std::array<uint8_t, MaxAtoms + 1> FQueryOf{};  ///< per target atom: its query atom, or 0
  // While an arrangement is tried: the target atom promised to each query atom,
  // and the query atom each target atom is promised to.
  std::array<uint8_t, MaxAtoms + 1> FPromisedTarget{};
  std::array<uint8_t, MaxAtoms + 1> FPromisedQuery{};
};

/// `Into[0..]` becomes a copy of the atom records `Atoms[0..Count-1]` (atoms 1 to Count) whose
/// bonds in aromatic rings (`Aromatic(atom, slot)`) have type 4 and whose other bonds keep their
/// type (a type 4 bond that cannot be kekulized stays 4).
template <class IsAromatic>
void AromaticTypes(const CTElem* Atoms, int32_t Count, const IsAromatic& Aromatic,
                   std::array<CTElem, MaxAtoms>& Into) {
  for (int32_t i = 1; i <= Count; ++i) {
    CTElem& atom = Into[static_cast<size_t>(i - 1)];
    atom = Atoms[i - 1];
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (atom.ConnTo[k] != 0 && Aromatic(i, k)) atom.TypConn[k] = 4;
  }
}

/// `AromaticTypes` with the aromatic rings of `From` perceived now.
void PerceivedTypes(const TCTab& From, const CTElem* Atoms, std::array<CTElem, MaxAtoms>& Into) {
  const kekule::AromaticBonds aromatic = kekule::Perceive(From);
  AromaticTypes(
      Atoms, From.NAtoms(), [&](int32_t i, int32_t k) { return aromatic.Bond(i, k); }, Into);
}

/// `AromaticTypes` with the aromatic bonds a cache holds.
void CachedTypes(const TAromaticBondCache& Cache, const CTElem* Atoms, int32_t Count,
                 std::array<CTElem, MaxAtoms>& Into) {
  AromaticTypes(
      Atoms, Count, [&](int32_t i, int32_t k) { return Cache.Aromatic(i, k); }, Into);
}

/// The search of a query's atoms (`Query[0]` is atom 1) in a target's, once the element
/// counts allow it (`SumForContained`): the ring count check, then the search itself.
SubStrucOutcome SearchAtoms(const CTElem* Target, int32_t TargetCount, const CTElem* Query,
                            int32_t QueryCount, bool CompareBonds, bool Trace, int64_t MaxSteps,
                            AtFlagType& MatchedAtoms) {
  // A match pairs every query bond with a target bond, so the query cannot hold
  // more independent rings than the target, counted over all pieces (so that a
  // salt or a mixture is not refused). The target's count is read from its
  // bond slots first, bonds - atoms + 1, which is exact for one piece and lower
  // for several; only when that is too low are its pieces counted.
  const atom_sets::BondSets queryBonds = atom_sets::ReadBonds(Query, QueryCount);
  const int32_t queryRings = atom_sets::RingCount(queryBonds, QueryCount);
  atom_sets::SlotCounts querySlots, targetSlots;
  atom_sets::CountSlots(Query, QueryCount, querySlots);
  const int32_t slotsInUse = atom_sets::CountSlots(Target, TargetCount, targetSlots);
  if (queryRings > 0 && slotsInUse / 2 - TargetCount + 1 < queryRings &&
      atom_sets::RingCount(atom_sets::ReadBonds(Target, TargetCount), TargetCount) < queryRings)
    return SubStrucOutcome::soNotFound;

  const TableView target{Target, TargetCount, targetSlots, nullptr};
  const TableView query{Query, QueryCount, querySlots, &queryBonds.Partners};
  SubstructureSearch search(target, query, CompareBonds, Trace, MaxSteps);
  return search.Run(MatchedAtoms);
}

} // namespace

bool TCTab::SumForContained(const TCTab& CTabSmall) const {
  if (CTabSmall.FNumValidAtoms > FNumValidAtoms) return false;
  struct Tally {
    uint8_t Element;
    int32_t Count;
  };
  std::array<Tally, kTalliedElements> tally{};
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
    if (used == kTalliedElements) return;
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
  return SearchSubStrucWithin(CTabSmall, MatchedAtoms, CompareBonds, SubStrucStepLimit) ==
         SubStrucOutcome::soFound;
}

SubStrucOutcome TCTab::SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                            bool CompareBonds, int64_t MaxSteps) const {
  MatchedAtoms.Fill(0);
  const int32_t queryAtoms = CTabSmall.FNumValidAtoms;
  // An empty query has no atom to start from.
  if (queryAtoms == 0 || !SumForContained(CTabSmall)) return SubStrucOutcome::soNotFound;
  return SearchAtoms(&Atom(1), FNumValidAtoms, &CTabSmall.Atom(1), queryAtoms, CompareBonds,
                     FSearchTrace, MaxSteps, MatchedAtoms);
}

bool TCTab::SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms, SSSMode Mode) const {
  return SearchSubStrucWithin(CTabSmall, MatchedAtoms, Mode, SubStrucStepLimit) ==
         SubStrucOutcome::soFound;
}

SubStrucOutcome TCTab::SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                            SSSMode Mode, int64_t MaxSteps) const {
  if (Mode != SSSMode::smAromaticBonds)
    return SearchSubStrucWithin(CTabSmall, MatchedAtoms,
                                Mode == SSSMode::smAtomAndBonds || Mode == SSSMode::smBonds,
                                MaxSteps);
  MatchedAtoms.Fill(0);
  const int32_t queryAtoms = CTabSmall.FNumValidAtoms;
  // The element counts do not depend on the bond types: a table they rule out costs no
  // aromaticity perception.
  if (queryAtoms == 0 || !SumForContained(CTabSmall)) return SubStrucOutcome::soNotFound;
  // Both tables with the bonds of aromatic rings as type 4: then stored types
  // compare as the chemistry means them.
  std::array<CTElem, MaxAtoms> query, target;
  PerceivedTypes(CTabSmall, &CTabSmall.Atom(1), query);
  PerceivedTypes(*this, &Atom(1), target);
  return SearchAtoms(target.data(), FNumValidAtoms, query.data(), queryAtoms, true, FSearchTrace,
                     MaxSteps, MatchedAtoms);
}

SubStrucOutcome TCTab::SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                            TAromaticBondCache& Bonds,
                                            TAromaticBondCache& QueryBonds,
                                            int64_t MaxSteps) const {
  MatchedAtoms.Fill(0);
  const int32_t queryAtoms = CTabSmall.FNumValidAtoms;
  if (queryAtoms == 0 || !SumForContained(CTabSmall)) return SubStrucOutcome::soNotFound;
  QueryBonds.Update(CTabSmall);
  Bonds.Update(*this);
  std::array<CTElem, MaxAtoms> query, target;
  CachedTypes(QueryBonds, &CTabSmall.Atom(1), queryAtoms, query);
  CachedTypes(Bonds, &Atom(1), FNumValidAtoms, target);
  return SearchAtoms(target.data(), FNumValidAtoms, query.data(), queryAtoms, true, FSearchTrace,
                     MaxSteps, MatchedAtoms);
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
      return type == 0 ||
             bond_lists::AnyPartner(atom, [&](uint8_t, uint8_t listed) { return listed == type; });
    });
    if (!bondsFit) continue;
    AtomsMatched.AtList[++AtomsMatched.NrAtoms] = i;
  }
}

} // namespace vormi
