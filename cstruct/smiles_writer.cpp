// The canonical SMILES writer. Atoms are ranked by invariants (element, mass,
// charge, neighbours, hydrogens, ring membership) refined over their
// neighbours' ranks and bonds (aromatic rings as one bond class, whichever
// Kekulé form the table holds), then by their stereo seen from their ranked
// neighbours; ties left are symmetric atoms and are broken one at a time. The
// text is a depth-first walk from an end atom of lowest rank, branches in rank
// order.
#include <algorithm>
#include <array>
#include <string>

#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/kekule.h"
#include "cstruct/mass_numbers.h"
#include "cstruct/stereo_drawing.h"
#include "cstruct/stereo_order.h"

namespace vormi {

namespace {

using stereo_order::kImplicitNeighbour;
constexpr uint8_t kAromaticClass = 4;

/// Symbols written without brackets (their usual valences decide the hydrogens).
bool OrganicSubset(uint8_t AtNum) {
  switch (AtNum) {
  case 5:
  case 6:
  case 7:
  case 8:
  case 9:
  case 15:
  case 16:
  case 17:
  case 35:
  case 53:
    return true;
  default:
    return false;
  }
}

/// Elements SMILES writes in lower case when aromatic.
bool AromaticSymbol(uint8_t AtNum) {
  switch (AtNum) {
  case 5:
  case 6:
  case 7:
  case 8:
  case 15:
  case 16:
  case 33:
  case 34:
    return true;
  default:
    return false;
  }
}

class SmilesWriter {
public:
  SmilesWriter(const TCTab& Tab, bool Aromatic, bool Stereo)
      : FTab(Tab), FN(Tab.NAtoms()), FAromaticOut(Aromatic), FStereo(Stereo),
        FSpatial(Stereo && stereo_drawing::HasDepth(Tab)) {
    FAro = kekule::Perceive(Tab, &FType);
    for (int32_t i = 1; i <= FN; ++i) {
      const CTElem atom = Tab.GetAtomEntries(i); // one call per atom, not per slot
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const uint8_t p = atom.ConnTo[k];
        if (p == 0 || p > FN || p == i) continue;
        FPartner[i][FDegree[i]] = p;
        FSlot[i][FDegree[i]] = static_cast<uint8_t>(k);
        ++FDegree[i];
      }
    }
    for (int32_t i = 1; i <= FN; ++i)
      FImplicitH[i] = CountImplicitH(i);
  }

  std::string Write() {
    Rank();
    if (!FAromaticOut) CanonicalKekule();
    std::string out;
    std::array<bool, MaxAtoms + 1> done{};
    std::vector<int32_t> starts;
    while (true) {
      int32_t start = 0;
      for (int32_t i = 1; i <= FN; ++i)
        if (!done[i] && (start == 0 || StartsBefore(i, start))) start = i;
      if (start == 0) break;
      Walk(start, done);
      starts.push_back(start);
    }
    AssignDirections();
    for (const int32_t start : starts) {
      if (!out.empty()) out += '.';
      WriteAtom(start, out);
    }
    return out;
  }

private:
  const TCTab& FTab;
  int32_t FN;
  bool FAromaticOut, FStereo;
  bool FSpatial; ///< the table holds a structure in space: its centres show their parity
  kekule::AromaticBonds FAro;
  kekule::BondTypes FType{};
  std::array<std::array<uint8_t, MaxBonds>, MaxAtoms + 1> FPartner{}, FSlot{};
  std::array<int32_t, MaxAtoms + 1> FDegree{};
  std::array<int32_t, MaxAtoms + 1> FImplicitH{}; ///< hydrogens written in the atom's text
  std::array<int32_t, MaxAtoms + 1> FRank{};
  std::array<uint8_t, MaxAtoms + 1> FParity{};    ///< parities written (rank-checked)
  std::vector<TCTab::DoubleBondStereo> FGeometry; ///< geometries written
  // The walk: parent, children in order, ring bonds per atom.
  std::array<uint8_t, MaxAtoms + 1> FParent{};
  std::array<std::vector<uint8_t>, MaxAtoms + 1> FChildren;
  struct RingBond {
    uint8_t Open, Close;
    int32_t Digit = 0;
  };
  std::vector<RingBond> FRingBonds;
  std::array<int32_t, MaxAtoms + 1> FOrder{}; ///< position in the walk
  int32_t FWalked = 0;
  std::array<bool, 100> FDigitUsed{};
  /// Directions of single bonds around stereo double bonds: '/' or '\' and
  /// the atom the text writes first.
  struct Direction {
    uint8_t A, B, First;
    char Symbol;
  };
  std::vector<Direction> FDirections;

  uint8_t Class(int32_t AtIx, int32_t Index) const {
    return FAro.Bond(AtIx, FSlot[AtIx][Index]) ? kAromaticClass : FType[AtIx][FSlot[AtIx][Index]];
  }
  uint8_t ClassOf(int32_t A, int32_t B) const {
    for (int32_t j = 0; j < FDegree[A]; ++j)
      if (FPartner[A][j] == B) return Class(A, j);
    return 0;
  }
  uint8_t KekuleOf(int32_t A, int32_t B) const {
    for (int32_t j = 0; j < FDegree[A]; ++j)
      if (FPartner[A][j] == B) return FType[A][FSlot[A][j]];
    return 0;
  }

  int32_t ExplicitH(int32_t AtIx) const {
    int32_t n = 0;
    for (int32_t j = 0; j < FDegree[AtIx]; ++j)
      n += FTab.GetAtNum(FPartner[AtIx][j]) == 1;
    return n;
  }
  int32_t CountImplicitH(int32_t AtIx) const {
    if (FTab.GetAtNum(AtIx) == 1 || FTab.GetAtNum(AtIx) == 0) return 0;
    return std::max(0, FTab.NrHAtoms(AtIx) - ExplicitH(AtIx));
  }
  int32_t ImplicitH(int32_t AtIx) const { return FImplicitH[AtIx]; }
  bool Labelled(int32_t AtIx) const { return IsLabelled(FTab.GetAtomEntries(AtIx)); }

  /// Ranks by sorting on keys; equal keys share the rank of the first.
  template <class Key>
  int32_t RankBy(const std::array<Key, MaxAtoms + 1>& Keys) {
    std::array<uint8_t, MaxAtoms> order{};
    for (int32_t i = 0; i < FN; ++i)
      order[i] = static_cast<uint8_t>(i + 1);
    std::sort(order.begin(), order.begin() + FN,
              [&](uint8_t a, uint8_t b) { return Keys[a] < Keys[b]; });
    int32_t classes = 0;
    for (int32_t p = 0; p < FN; ++p) {
      if (p == 0 || Keys[order[p - 1]] < Keys[order[p]]) {
        FRank[order[p]] = p;
        ++classes;
      } else {
        FRank[order[p]] = FRank[order[p - 1]];
      }
    }
    return classes;
  }

  /// A refinement key: the atom's rank, its extra invariant, then one entry per
  /// neighbour, (rank + 1) << 3 | bond class, largest first and 0 after the last. An
  /// entry stays below 2^10 (rank + 1 at most 64, the class at most 255), so packed
  /// in fixed 10-bit fields, six to a word, the words compare in the order of the
  /// entries compared one by one.
  static constexpr int kEntryBits = 10;
  static constexpr int kEntriesPerWord = 6;
  using Signature = std::array<uint64_t, 1 + (MaxBonds + kEntriesPerWord - 1) / kEntriesPerWord>;
  static_assert((MaxAtoms + 1) << 3 < 1 << kEntryBits, "a neighbour entry outgrows its field");

  Signature SignatureOf(int32_t AtIx, uint64_t Extra) const {
    std::array<uint16_t, MaxBonds> entries{};
    const int32_t degree = FDegree[AtIx];
    // Insertion, largest first: at most ten entries.
    for (int32_t j = 0; j < degree; ++j) {
      const auto entry =
          static_cast<uint16_t>((FRank[FPartner[AtIx][j]] + 1) << 3 | Class(AtIx, j));
      int32_t k = j;
      for (; k > 0 && entries[k - 1] < entry; --k)
        entries[k] = entries[k - 1];
      entries[k] = entry;
    }
    Signature s{};
    s[0] = static_cast<uint64_t>(FRank[AtIx]) << 32 | static_cast<uint32_t>(Extra);
    for (int32_t j = 0; j < degree; ++j)
      s[1 + j / kEntriesPerWord] |= uint64_t{entries[j]}
                                    << (kEntryBits * (kEntriesPerWord - 1 - j % kEntriesPerWord));
    return s;
  }

  /// Refines ranks over neighbours until the number of classes stays. A rank is the
  /// number of atoms with a smaller key, and an atom's key begins with its rank, so an
  /// atom's class (the atoms of its rank) holds the positions from its rank on and only
  /// classes of two or more atoms can split: only their atoms are keyed and sorted.
  int32_t Refine(const std::array<uint64_t, MaxAtoms + 1>& Extra, int32_t Classes) {
    std::array<Signature, MaxAtoms + 1> keys;
    std::array<uint8_t, MaxAtoms> byRank{};
    while (true) {
      std::array<int32_t, MaxAtoms + 1> end{}; // past the last position of each class
      for (int32_t r = 0; r < FN; ++r)
        end[r] = r;
      for (int32_t i = 1; i <= FN; ++i)
        byRank[end[FRank[i]]++] = static_cast<uint8_t>(i);
      for (int32_t i = 1; i <= FN; ++i)
        if (end[FRank[i]] - FRank[i] > 1) keys[i] = SignatureOf(i, Extra[i]);
      int32_t classes = 0;
      for (int32_t first = 0; first < FN; first = end[first]) {
        const auto cell = byRank.begin();
        std::sort(cell + first, cell + end[first],
                  [&](uint8_t a, uint8_t b) { return keys[a] < keys[b]; });
        for (int32_t p = first; p < end[first]; ++p) {
          const uint8_t atom = byRank[p];
          if (p == first || keys[byRank[p - 1]] < keys[atom]) {
            FRank[atom] = p;
            ++classes;
          } else {
            FRank[atom] = FRank[byRank[p - 1]];
          }
        }
      }
      if (classes == Classes) return classes;
      Classes = classes;
    }
  }

  void Rank() {
    std::array<uint64_t, MaxAtoms + 1> inv{}, none{};
    for (int32_t i = 1; i <= FN; ++i) {
      const uint64_t z = FTab.GetAtNum(i);
      const uint64_t mass = Labelled(i) ? FTab.GetAtWeight(i) : 0;
      const uint64_t charge = static_cast<uint64_t>(FTab.GetCharge(i) + 64);
      inv[i] = (z << 48) | (mass << 36) | (charge << 28) | (uint64_t(FDegree[i]) << 20) |
               (uint64_t(ImplicitH(i)) << 12) | (uint64_t(FAro.Atom(i)) << 8) | FTab.GetRadical(i);
    }
    int32_t classes = RankBy(inv);
    classes = Refine(none, classes);
    if (FStereo) {
      std::array<uint64_t, MaxAtoms + 1> stereo{};
      if (StereoInvariants(stereo)) classes = Refine(stereo, classes);
    }
    // Ties left: the lowest tied class gives its first atom the lower rank. Its other
    // atoms move one rank up (one atom now ranks below them); no other rank changes.
    while (classes < FN) {
      std::array<int32_t, MaxAtoms + 1> count{};
      for (int32_t i = 1; i <= FN; ++i)
        ++count[FRank[i]];
      int32_t tied = 0;
      while (count[tied] < 2)
        ++tied;
      bool first = true;
      for (int32_t i = 1; i <= FN; ++i)
        if (FRank[i] == tied) {
          if (!first) FRank[i] = tied + 1;
          first = false;
        }
      classes = Refine(none, classes + 1);
    }
  }

  /// Writes aromatic rings with the double bonds a pairing in rank order gives,
  /// so that both Kekulé forms of a table give one text.
  void CanonicalKekule() {
    std::array<uint64_t, MaxAtoms + 1> adjacent{};
    uint64_t need = 0;
    for (int32_t i = 1; i <= FN; ++i)
      for (int32_t j = 0; j < FDegree[i]; ++j) {
        if (Class(i, j) != kAromaticClass || FType[i][FSlot[i][j]] == 4) continue;
        const int32_t p = FPartner[i][j];
        adjacent[FRank[i] + 1] |= uint64_t{1} << FRank[p];
        if (FType[i][FSlot[i][j]] == 2) need |= uint64_t{1} << FRank[i];
      }
    if (need == 0) return;
    for (auto& a : adjacent)
      a &= need;
    std::array<uint8_t, MaxAtoms + 1> mate{};
    if (!kekule::PairAtoms(adjacent, need, mate)) return; // the stored form stays
    for (int32_t i = 1; i <= FN; ++i)
      for (int32_t j = 0; j < FDegree[i]; ++j) {
        if (Class(i, j) != kAromaticClass || FType[i][FSlot[i][j]] == 4) continue;
        const int32_t p = FPartner[i][j];
        FType[i][FSlot[i][j]] = mate[FRank[i] + 1] == FRank[p] + 1 ? 2 : 1;
      }
  }

  /// The stereo of each centre and double bond seen from its neighbours' ranks,
  /// as invariants; marks on atoms with tied neighbours are not stereo and are
  /// not written. True when there is any.
  bool StereoInvariants(std::array<uint64_t, MaxAtoms + 1>& Stereo) {
    bool any = false;
    for (int32_t i = 1; i <= FN; ++i) {
      // Only a tetrahedral centre has a configuration to write: asked first, it spares the
      // geometry of every other atom.
      const int32_t implicit = ImplicitH(i);
      const bool tetrahedral =
          (FDegree[i] == 4 && implicit == 0) || (FDegree[i] == 3 && implicit <= 1);
      if (!tetrahedral) continue;
      // A table read from a file holds its configurations as wedges and hashes, or as a
      // structure in space.
      uint8_t parity = FTab.GetAtomParity(i);
      if (parity == 0) parity = FTab.DrawnParity(i);
      if (parity == 0 && FSpatial) parity = stereo_drawing::SpatialParity(FTab, i);
      if (parity != 1 && parity != 2) continue;
      std::array<uint8_t, 4> byIndex{kImplicitNeighbour, kImplicitNeighbour, kImplicitNeighbour,
                                     kImplicitNeighbour};
      for (int32_t j = 0; j < FDegree[i]; ++j)
        byIndex[j] = FPartner[i][j];
      std::sort(byIndex.begin(), byIndex.end());
      std::array<uint8_t, 4> byRank{};
      bool tie = false;
      for (int32_t j = 0; j < 4; ++j) {
        const uint8_t n = byIndex[j];
        byRank[j] = n == kImplicitNeighbour ? kImplicitNeighbour : static_cast<uint8_t>(FRank[n]);
        for (int32_t m = 0; m < j; ++m)
          tie = tie || (byRank[m] == byRank[j] && n != kImplicitNeighbour);
      }
      if (tie) continue;
      FParity[i] = parity;
      // The parity over neighbours by rank: flipped when rank order is an odd
      // permutation of index order.
      Stereo[i] = stereo_order::OddOrder(byRank) ? 3 - parity : parity;
      any = true;
    }
    for (const TCTab::DoubleBondStereo& d : FTab.DoubleBondStereos()) {
      if (KekuleOf(d.At1, d.At2) != 2 || FAro.Atom(d.At1) || FAro.Atom(d.At2)) continue;
      int32_t refs[2] = {0, 0};
      bool ok = true;
      for (int32_t side = 0; side < 2; ++side) {
        const int32_t a = side == 0 ? d.At1 : d.At2, b = side == 0 ? d.At2 : d.At1;
        int32_t others = 0;
        for (int32_t j = 0; j < FDegree[a]; ++j) {
          const int32_t p = FPartner[a][j];
          if (p == b) continue;
          ++others;
          if (refs[side] != 0 && FRank[p] == FRank[refs[side]]) ok = false;
          if (refs[side] == 0 || FRank[p] > FRank[refs[side]]) refs[side] = p;
        }
        ok = ok && others >= 1 && others <= 2 && ImplicitH(a) + others <= 2;
      }
      if (!ok) continue;
      const uint8_t config = FTab.GetDoubleBondStereo(d.At1, d.At2, refs[0], refs[1]);
      if (config == 0) continue;
      FGeometry.push_back({d.At1, d.At2, refs[0], refs[1], config});
      Stereo[d.At1] |= uint64_t(config) << 4;
      Stereo[d.At2] |= uint64_t(config) << 4;
      any = true;
    }
    return any;
  }

  /// A piece is written from an end atom where it has one: fewest neighbours
  /// first, then the lowest rank.
  bool StartsBefore(int32_t A, int32_t B) const {
    return FDegree[A] != FDegree[B] ? FDegree[A] < FDegree[B] : FRank[A] < FRank[B];
  }

  /// Neighbours of `AtIx` by rank.
  std::array<uint8_t, MaxBonds> Sorted(int32_t AtIx) const {
    std::array<uint8_t, MaxBonds> n{};
    std::copy_n(FPartner[AtIx].begin(), FDegree[AtIx], n.begin());
    std::sort(n.begin(), n.begin() + FDegree[AtIx],
              [&](uint8_t a, uint8_t b) { return FRank[a] < FRank[b]; });
    return n;
  }

  /// The spanning tree and ring bonds of the piece from `Root`.
  void Walk(int32_t Root, std::array<bool, MaxAtoms + 1>& Done) {
    std::array<uint8_t, MaxAtoms + 1> stack{};
    std::array<int32_t, MaxAtoms + 1> next{};
    int32_t depth = 0;
    stack[0] = static_cast<uint8_t>(Root);
    Done[Root] = true;
    FParent[Root] = 0;
    FOrder[Root] = FWalked++;
    std::array<std::array<uint8_t, MaxBonds>, MaxAtoms + 1> sorted{};
    sorted[Root] = Sorted(Root);
    while (depth >= 0) {
      const int32_t v = stack[depth];
      if (next[v] >= FDegree[v]) {
        --depth;
        continue;
      }
      const int32_t w = sorted[v][next[v]++];
      if (w == FParent[v]) continue;
      if (Done[w]) {
        // A bond to an atom already walked: a ring bond, once.
        const bool known =
            std::any_of(FRingBonds.begin(), FRingBonds.end(), [&](const RingBond& r) {
              return (r.Open == w && r.Close == v) || (r.Open == v && r.Close == w);
            });
        if (!known) FRingBonds.push_back({static_cast<uint8_t>(w), static_cast<uint8_t>(v)});
        continue;
      }
      Done[w] = true;
      FParent[w] = static_cast<uint8_t>(v);
      FOrder[w] = FWalked++;
      FChildren[v].push_back(static_cast<uint8_t>(w));
      sorted[w] = Sorted(w);
      stack[++depth] = static_cast<uint8_t>(w);
    }
  }

  /// Ring bonds at an atom in the order the text writes them: closings (by
  /// their opening's place in the text), then openings (by partner rank).
  std::vector<int32_t> RingBondsAt(int32_t AtIx) const {
    std::vector<int32_t> closing, opening;
    for (int32_t r = 0; r < static_cast<int32_t>(FRingBonds.size()); ++r) {
      if (FRingBonds[r].Close == AtIx) closing.push_back(r);
      if (FRingBonds[r].Open == AtIx) opening.push_back(r);
    }
    std::sort(closing.begin(), closing.end(), [&](int32_t a, int32_t b) {
      return FOrder[FRingBonds[a].Open] < FOrder[FRingBonds[b].Open];
    });
    std::sort(opening.begin(), opening.end(), [&](int32_t a, int32_t b) {
      return FOrder[FRingBonds[a].Close] < FOrder[FRingBonds[b].Close];
    });
    closing.insert(closing.end(), opening.begin(), opening.end());
    return closing;
  }

  bool WrittenAromatic(int32_t AtIx) const {
    return FAromaticOut && FAro.Atom(AtIx) && AromaticSymbol(FTab.GetAtNum(AtIx));
  }

  /// The bond symbol from `A` (written first) to `B`.
  std::string BondText(int32_t A, int32_t B) const {
    for (const Direction& d : FDirections)
      if ((d.A == A && d.B == B) || (d.A == B && d.B == A)) {
        const bool fromA = d.First == A;
        return std::string(1, fromA ? d.Symbol : (d.Symbol == '/' ? '\\' : '/'));
      }
    const uint8_t cls = ClassOf(A, B);
    const bool bothAromatic = WrittenAromatic(A) && WrittenAromatic(B);
    if (cls == kAromaticClass && FAromaticOut && bothAromatic) return "";
    switch (KekuleOf(A, B)) {
    case 2:
      return "=";
    case 3:
      return "#";
    case 4:
      return ":";
    default:
      return bothAromatic ? "-" : "";
    }
  }

  /// The order the text gives a centre's neighbours: the atom before it, the
  /// hydrogen or lone pair, ring bonds, branches and the next atom.
  std::array<uint8_t, 4> WrittenOrder(int32_t AtIx) const {
    std::array<uint8_t, 4> order{};
    int32_t n = 0;
    if (FParent[AtIx] != 0) order[n++] = FParent[AtIx];
    if (FDegree[AtIx] == 3) order[n++] = kImplicitNeighbour;
    for (const int32_t r : RingBondsAt(AtIx)) {
      const RingBond& ring = FRingBonds[static_cast<size_t>(r)];
      order[n++] = ring.Open == AtIx ? ring.Close : ring.Open;
    }
    for (const uint8_t c : FChildren[AtIx])
      order[n++] = c;
    return order;
  }

  /// Whether a reader, kekulizing an aromatic atom written without brackets,
  /// gives it a ring double bond exactly when the table does (a pyrrole-type
  /// nitrogen needs `[nH]`).
  bool ReadsBackAromatic(int32_t AtIx) const {
    int32_t sigma = 0;
    bool explicitDouble = false, ringDouble = false;
    for (int32_t j = 0; j < FDegree[AtIx]; ++j) {
      const uint8_t type = FType[AtIx][FSlot[AtIx][j]];
      const bool aromaticBond =
          Class(AtIx, j) == kAromaticClass && WrittenAromatic(FPartner[AtIx][j]);
      sigma += aromaticBond ? 1 : type;
      explicitDouble = explicitDouble || (!aromaticBond && type >= 2);
      ringDouble = ringDouble || (aromaticBond && type == 2);
    }
    const uint8_t z = FTab.GetAtNum(AtIx);
    const bool needs = !explicitDouble && kekule::LowestValence(z, 0, sigma) - sigma >= 1;
    return needs == ringDouble;
  }

  void AtomText(int32_t AtIx, std::string& Out) const {
    const uint8_t z = FTab.GetAtNum(AtIx);
    std::string symbol = z == 0 ? "*" : CElemSymb(z);
    const bool aromatic = WrittenAromatic(AtIx);
    if (aromatic) symbol[0] = static_cast<char>(symbol[0] - 'A' + 'a');
    const int32_t h = ImplicitH(AtIx);
    const int32_t charge = FTab.GetCharge(AtIx);
    const bool chiral = FParity[AtIx] != 0;
    int32_t sigma = 0;
    for (int32_t j = 0; j < FDegree[AtIx]; ++j)
      sigma += FType[AtIx][FSlot[AtIx][j]] == 4 ? 1 : FType[AtIx][FSlot[AtIx][j]];
    const bool plain =
        z == 0 ||
        (OrganicSubset(z) && charge == 0 && !Labelled(AtIx) && !chiral &&
         FTab.GetRadical(AtIx) == 0 && kekule::LowestValence(z, 0, sigma) >= sigma &&
         h == kekule::LowestValence(z, 0, sigma) - sigma && (!aromatic || ReadsBackAromatic(AtIx)));
    if (plain && !(z == 0 && h > 0)) {
      Out += symbol;
      return;
    }
    Out += '[';
    if (Labelled(AtIx)) Out += std::to_string(FTab.GetAtWeight(AtIx));
    Out += symbol;
    if (chiral)
      Out += stereo_order::MarkIsClockwise(FParity[AtIx], WrittenOrder(AtIx)) ? "@@" : "@";
    if (h > 0) {
      Out += 'H';
      if (h > 1) Out += std::to_string(h);
    }
    if (charge != 0) {
      Out += charge > 0 ? '+' : '-';
      if (std::abs(charge) > 1) Out += std::to_string(std::abs(charge));
    }
    Out += ']';
  }

  /// The atom the text writes first of the bonded pair `A`, `B`.
  int32_t WrittenFirst(int32_t A, int32_t B) const {
    if (FParent[B] == A) return A;
    if (FParent[A] == B) return B;
    for (const RingBond& r : FRingBonds)
      if ((r.Open == A && r.Close == B) || (r.Open == B && r.Close == A)) return r.Open;
    return A;
  }

  /// +1 when `Ref` lies above `Centre` by the direction given to their bond,
  /// -1 below, 0 when it has none.
  int32_t Up(int32_t Centre, int32_t Ref) const {
    for (const Direction& d : FDirections)
      if ((d.A == Centre && d.B == Ref) || (d.A == Ref && d.B == Centre)) {
        const int32_t up = d.Symbol == '/' ? 1 : -1;
        return d.First == Centre ? up : -up;
      }
    return 0;
  }

  void SetUp(int32_t Centre, int32_t Ref, int32_t Up) {
    const int32_t first = WrittenFirst(Centre, Ref);
    const bool slash = (first == Centre) == (Up > 0);
    FDirections.push_back({static_cast<uint8_t>(Centre), static_cast<uint8_t>(Ref),
                           static_cast<uint8_t>(first), slash ? '/' : '\\'});
  }

  /// A neighbour of `Centre` other than `Partner` whose bond may carry a
  /// direction: one that has one, else the first written.
  int32_t DirectionRef(int32_t Centre, int32_t Partner) const {
    int32_t best = 0;
    for (int32_t j = 0; j < FDegree[Centre]; ++j) {
      const int32_t p = FPartner[Centre][j];
      if (p == Partner || Class(Centre, j) != 1) continue;
      if (Up(Centre, p) != 0) return p;
      if (best == 0 || FOrder[p] < FOrder[best]) best = p;
    }
    return best;
  }

  /// Gives single bonds `/` and `\` for every double-bond geometry written.
  void AssignDirections() {
    std::sort(FGeometry.begin(), FGeometry.end(), [&](const auto& x, const auto& y) {
      return std::min(FOrder[x.At1], FOrder[x.At2]) < std::min(FOrder[y.At1], FOrder[y.At2]);
    });
    for (const TCTab::DoubleBondStereo& g : FGeometry) {
      const int32_t a = FOrder[g.At1] < FOrder[g.At2] ? g.At1 : g.At2;
      const int32_t b = a == g.At1 ? g.At2 : g.At1;
      const int32_t x = DirectionRef(a, b), y = DirectionRef(b, a);
      if (x == 0 || y == 0) continue;
      const bool cis = FTab.GetDoubleBondStereo(a, b, x, y) == TCTab::DoubleBondCis;
      int32_t upA = Up(a, x), upB = Up(b, y);
      if (upA == 0) {
        upA = upB == 0 ? 1 : (cis ? upB : -upB);
        SetUp(a, x, upA);
      }
      if (upB == 0) SetUp(b, y, cis ? upA : -upA);
    }
  }

  int32_t FreeDigit() {
    for (int32_t d = 1; d < 100; ++d)
      if (!FDigitUsed[d]) {
        FDigitUsed[d] = true;
        return d;
      }
    return 0;
  }
  static std::string DigitText(int32_t d) {
    return d < 10 ? std::to_string(d) : "%" + std::to_string(d);
  }

  void WriteAtom(int32_t AtIx, std::string& Out) {
    AtomText(AtIx, Out);
    for (const int32_t r : RingBondsAt(AtIx)) {
      RingBond& ring = FRingBonds[static_cast<size_t>(r)];
      if (ring.Open == AtIx) {
        ring.Digit = FreeDigit();
        Out += BondText(AtIx, ring.Close);
        Out += DigitText(ring.Digit);
      } else {
        Out += DigitText(ring.Digit);
        FDigitUsed[ring.Digit] = false;
      }
    }
    const auto& children = FChildren[AtIx];
    for (size_t c = 0; c < children.size(); ++c) {
      const bool branch = c + 1 < children.size();
      if (branch) Out += '(';
      Out += BondText(AtIx, children[c]);
      WriteAtom(children[c], Out);
      if (branch) Out += ')';
    }
  }
};

} // namespace

std::string TCTab::SmilesString(bool Aromatic, bool Stereo) const {
  if (NAtoms() == 0) return "";
  // A table drawn in a file shows the geometry of its double bonds in its coordinates only;
  // a copy keeps it for the writer. (A laid-out drawing shows nothing the table did not keep.)
  double xyz[3];
  if (Stereo && DoubleBondStereos().empty() && GetFileCoords(1, xyz)) {
    TCTab drawn(nullptr);
    drawn.CopyFrom(*this);
    stereo_drawing::KeepDrawnDoubleBonds(drawn);
    if (!drawn.DoubleBondStereos().empty()) {
      SmilesWriter writer(drawn, Aromatic, Stereo);
      return writer.Write();
    }
  }
  SmilesWriter writer(*this, Aromatic, Stereo);
  return writer.Write();
}

int32_t TCTab::AromaticAtoms(AtFlagType& Flags) const {
  const kekule::AromaticBonds aro = kekule::Perceive(*this);
  int32_t count = 0;
  for (int32_t i = 1; i <= MaxAtoms; ++i) {
    Flags[i] = i <= NAtoms() && aro.Atom(i) ? 1 : 0;
    count += Flags[i];
  }
  return count;
}

} // namespace vormi
