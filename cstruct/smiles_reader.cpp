// The SMILES reader: one pass over the text builds atoms, bonds, the written
// neighbour order of every atom (for `@` and `@@`) and the directional bonds
// (for `/` and `\`); then aromatic bonds are kekulized, bracket atoms get their
// hydrogen counts as valence fields, and the stereo marks become parities and
// double-bond geometries.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/kekule.h"
#include "cstruct/stereo_order.h"
#include "platform/TextNumbers.h"

namespace vormi {

namespace {

using stereo_order::kImplicitNeighbour;

// The bond type given to `:` bonds and to unmarked bonds between two aromatic atoms; Finish hands
// these bonds to kekule::Kekulize before valences and stereo are worked out.
constexpr uint8_t kAromaticBond = 4;
constexpr int32_t kMaxValenceField = 14; // 15 is the field's "valence 0"
// Covers the plain digits 0 to 9 and the `%` numbers 00 to 99, so a ring number indexes FRings
// directly.
constexpr int32_t kRingNumbers = 100;

/// A bond as written: its symbol ('\0' for none) and, for `/` and `\`, which
/// atom the text writes first.
struct WrittenBond {
  // `First` is the atom the text writes first and `Second` is the other atom; Side reads a `/` as
  // seen from `First`.
  uint8_t First, Second;
  char Symbol;
};

/// What the text says about one atom beyond its table record.
struct WrittenAtom {
  bool Bracket = false;
  bool Aromatic = false;
  bool HasFrom = false;  ///< written after an atom it is bonded to
  int32_t Hydrogens = 0; ///< bracket atoms: the written count
  int32_t Chirality = 0; ///< 0 none, 1 `@`, 2 `@@`
  // The 1-based text position of the atom's first character, used in notes and error messages
  // about this atom.
  int32_t Position = 0;
  // Open ring bonds reserve slots here, and so does the implicit hydrogen of a centre, so this
  // holds more than MaxBonds entries.
  std::array<uint8_t, MaxBonds + 2> Order{}; ///< neighbours as written (kImplicitNeighbour for H)
  int32_t OrderCount = 0;
};

// One entry per ring number: it holds the opening atom until the same number closes the ring bond,
// and is then reset so the number can be used again.
struct RingOpening {
  uint8_t Atom = 0; ///< 0: the number is free
  char Symbol = 0;
  // The partner is put into the slot reserved where the digit was written, not appended when the
  // ring closes, so `@` and `@@` see the written order.
  int32_t OrderSlot = 0; ///< the slot of `Atom`'s order the partner goes into
  int32_t Position = 0;
};

/// Element symbols written without brackets, longest first.
struct OrganicSymbol {
  std::string_view Text;
  uint8_t AtNum;
  bool Aromatic;
};
constexpr std::array<OrganicSymbol, 16> kOrganic{{
    {"Cl", 17, false},
    {"Br", 35, false},
    {"B", 5, false},
    {"C", 6, false},
    {"N", 7, false},
    {"O", 8, false},
    {"P", 15, false},
    {"S", 16, false},
    {"F", 9, false},
    {"I", 53, false},
    {"b", 5, true},
    {"c", 6, true},
    {"n", 7, true},
    {"o", 8, true},
    {"p", 15, true},
    {"s", 16, true},
}};

/// Aromatic symbols inside brackets.
constexpr std::array<OrganicSymbol, 9> kAromaticBracket{{
    {"se", 34, true},
    {"as", 33, true},
    {"te", 52, true},
    {"b", 5, true},
    {"c", 6, true},
    {"n", 7, true},
    {"o", 8, true},
    {"p", 15, true},
    {"s", 16, true},
}};

class SmilesParser {
public:
  SmilesParser(std::string_view Text, TCTab& Tab, TCTab::SmilesReadInfo& Info)
      : FText(Text), FTab(Tab), FInfo(Info) {}

  // Reads the text one token at a time. FPrev is the atom a bond or branch attaches to, FBond is a
  // pending bond symbol and FNeedAtom is set when an atom must follow.
  bool Run() {
    FTab.Clear();
    if (FText.empty()) return Fail("empty SMILES", 1);
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '(') {
        // `(` saves FPrev so that `)` returns to it: in "CC(O)N" the N bonds to atom 2, not to the
        // O.
        if (FPrev == 0) return Fail("branch without an atom before it", Here());
        if (FBond != 0) return Fail("bond symbol before a branch", Here());
        FBranches.push_back(FPrev);
        // Set so that an empty branch such as "C()" is refused at the `)`.
        FNeedAtom = true;
        ++FPos;
      } else if (c == ')') {
        if (FBranches.empty()) return Fail("')' without an open branch", Here());
        if (FNeedAtom || FBond != 0) return Fail("empty branch or bond without an atom", Here());
        FPrev = FBranches.back();
        FBranches.pop_back();
        ++FPos;
      } else if (c == '.') {
        if (FBond != 0) return Fail("bond symbol before '.'", Here());
        if (FPrev == 0) return Fail("'.' without an atom before it", Here());
        // With no previous atom, the next atom starts a new piece with no bond to the last one.
        FPrev = 0;
        FNeedAtom = true;
        ++FPos;
      } else if (IsBondSymbol(c)) {
        if (FPrev == 0)
          return Fail(std::string("bond '") + c + "' without an atom before it", Here());
        if (FBond != 0) return Fail("two bond symbols in a row", Here());
        if (c == '$')
          return Fail("quadruple bond '$' (the table holds bonds up to triple)", Here());
        FBond = c;
        // Kept so that errors about this bond, and the bond it makes, point at the symbol and not
        // at the atom after it.
        FBondPos = Here();
        ++FPos;
      } else if ((c >= '0' && c <= '9') || c == '%') {
        if (FPrev == 0) return Fail("ring bond number without an atom before it", Here());
        if (!RingBond()) return false;
      } else {
        if (!Atom()) return false;
      }
    }
    if (FBond != 0) return Fail("bond symbol at the end", FBondPos);
    if (!FBranches.empty()) return Fail("branch not closed", static_cast<int32_t>(FText.size()));
    if (FNeedAtom) return Fail("missing atom at the end", static_cast<int32_t>(FText.size()));
    // A ring number still open at the end is reported at the position where it was opened.
    for (const RingOpening& r : FRings)
      if (r.Atom != 0) return Fail("ring bond not closed", r.Position);
    return Finish();
  }

private:
  std::string_view FText;
  TCTab& FTab;
  TCTab::SmilesReadInfo& FInfo;
  size_t FPos = 0;
  // Table index of the atom last written; table atoms count from 1, so 0 means there is none.
  int32_t FPrev = 0;
  char FBond = 0;
  int32_t FBondPos = 0;
  bool FNeedAtom = true;
  std::vector<int32_t> FBranches;
  std::array<RingOpening, kRingNumbers> FRings{};
  // Indexed by table atom index; slot 0 is unused.
  std::array<WrittenAtom, MaxAtoms + 1> FAtoms{};
  // Every `/` and `\` bond with its first-written atom, filled in by Connect and read by Side.
  std::vector<WrittenBond> FDirectional;

  static bool IsBondSymbol(char c) {
    return c == '-' || c == '=' || c == '#' || c == '$' || c == ':' || c == '/' || c == '\\';
  }
  int32_t Here() const { return static_cast<int32_t>(FPos) + 1; }

  bool Fail(std::string Message, int32_t Position) {
    FInfo.Message = std::move(Message);
    FInfo.Position = Position;
    return false;
  }

  /// Bond type of a written symbol between atoms `A` and `B`.
  uint8_t BondType(char Symbol, int32_t A, int32_t B) const {
    switch (Symbol) {
    case '=':
      return 2;
    case '#':
      return 3;
    case ':':
      return kAromaticBond;
    case 0:
      // With no symbol, the bond is aromatic only between two aromatic atoms: "cc" gives type 4,
      // "cC" gives 1 and "c-c" gives 1 through the default case.
      return FAtoms[A].Aromatic && FAtoms[B].Aromatic ? kAromaticBond : 1;
    default:
      return 1; // '-', '/', '\'
    }
  }

  /// Bonds `A` to `B`; `SlotA` is the order slot of `A` kept for `B` (a ring
  /// bond's), or -1 to append. A `/` or `\` is written from `DirectionFrom`.
  bool Connect(int32_t A, int32_t B, char Symbol, int32_t SlotA, int32_t Position,
               int32_t DirectionFrom) {
    // Caught here for text such as "C11", where a ring number closes on the atom that opened it.
    if (A == B) return Fail("ring bond from an atom to itself", Position);
    if (FTab.CheckConnect(A, B) != 0) return Fail("two bonds between the same atoms", Position);
    if (FTab.GetNBonds(A) >= MaxBonds || FTab.GetNBonds(B) >= MaxBonds)
      return Fail("an atom with more than 10 bonds (the table holds 10)", Position);
    FTab.MakeConnection(A, B, BondType(Symbol, A, B));
    WrittenAtom& a = FAtoms[A];
    // Ring closures fill the slot reserved at the opening. Chain bonds append, so an atom's order
    // lists its neighbours in the order the text writes them.
    if (SlotA >= 0)
      a.Order[SlotA] = static_cast<uint8_t>(B);
    else
      a.Order[a.OrderCount++] = static_cast<uint8_t>(B);
    WrittenAtom& b = FAtoms[B];
    b.Order[b.OrderCount++] = static_cast<uint8_t>(A);
    // DirectionFrom decides which end counts as written first, because a ring bond's symbol can
    // stand at either end.
    if (Symbol == '/' || Symbol == '\\')
      FDirectional.push_back({static_cast<uint8_t>(DirectionFrom),
                              static_cast<uint8_t>(DirectionFrom == A ? B : A), Symbol});
    return true;
  }

  bool RingBond() {
    const int32_t start = Here();
    int32_t number = 0;
    // `%` takes exactly two digits: "%12" is ring number 12, while "12" is the two ring numbers 1
    // and 2.
    if (FText[FPos] == '%') {
      if (FPos + 2 >= FText.size() || !IsDigit(FText[FPos + 1]) || !IsDigit(FText[FPos + 2]))
        return Fail("'%' needs two digits", start);
      number = (FText[FPos + 1] - '0') * 10 + (FText[FPos + 2] - '0');
      FPos += 3;
    } else {
      number = FText[FPos] - '0';
      ++FPos;
    }
    RingOpening& ring = FRings[static_cast<size_t>(number)];
    // A bond symbol before a digit belongs to the ring bond; it is cleared here so it does not
    // also bond the next atom.
    const char symbol = FBond;
    FBond = 0;
    if (ring.Atom == 0) {
      WrittenAtom& atom = FAtoms[FPrev];
      // Keeps the slot index inside Order. Each open ring bond uses a slot of its atom.
      if (atom.OrderCount >= MaxBonds + 1) return Fail("too many ring bonds on one atom", start);
      ring = {static_cast<uint8_t>(FPrev), symbol, atom.OrderCount++, start};
      return true;
    }
    const char used = ring.Symbol;
    // Different symbols at the two ends are refused unless both are `/` or `\`; in that case, and
    // whenever the opening end has a symbol, the opening end's symbol and atom are used.
    if (symbol != 0 && used != 0 && symbol != used) {
      const bool bothDirections =
          (symbol == '/' || symbol == '\\') && (used == '/' || used == '\\');
      if (!bothDirections) return Fail("the two ends of a ring bond give different bonds", start);
    }
    // A symbol at the closing end is written from the closing atom.
    const RingOpening opened = ring;
    ring = {};
    const bool closingSymbol = used == 0 && symbol != 0;
    return Connect(opened.Atom, FPrev, closingSymbol ? symbol : used, opened.OrderSlot, start,
                   closingSymbol ? FPrev : opened.Atom);
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  /// Reads digits at the position; false when there are none.
  bool Number(int32_t& Value, int32_t MaxDigits) {
    int32_t digits = 0, value = 0;
    // Reads at most MaxDigits digits. When none are found Value keeps the caller's default, which
    // is how "H" gives 1 and "+" gives 1.
    while (FPos < FText.size() && IsDigit(FText[FPos]) && digits < MaxDigits) {
      value = value * 10 + (FText[FPos] - '0');
      ++FPos;
      ++digits;
    }
    if (digits > 0) Value = value;
    return digits > 0;
  }

  bool Atom() {
    const int32_t start = Here();
    // New atoms are refused once the table holds MaxAtoms.
    if (FTab.NAtoms() >= MaxAtoms)
      return Fail("more than 63 atoms (a table holds at most 63)", start);
    CTElem atom;
    ClearCTElem(atom);
    WrittenAtom written;
    written.Position = start;
    const char c = FText[FPos];
    if (c == '[') {
      if (!Bracket(atom, written)) return false;
    } else if (c == '*') {
      ++FPos;
    } else {
      const auto organic = std::find_if(kOrganic.begin(), kOrganic.end(), [&](const auto& o) {
        // kOrganic lists "Cl" and "Br" before "C" and "B", so "Cl" is read as chlorine and not as
        // carbon followed by a stray "l".
        return FText.substr(FPos, o.Text.size()) == o.Text;
      });
      if (organic == kOrganic.end())
        return Fail(std::string("unexpected character '") + c + "'", start);
      atom.AtNum = organic->AtNum;
      written.Aromatic = organic->Aromatic;
      FPos += organic->Text.size();
    }
    // A bracket mass is kept; otherwise the integer weight comes from the element. `*` (AtNum 0)
    // keeps 0.
    if (atom.AtWeight == 0 && atom.AtNum != 0)
      atom.AtWeight = static_cast<uint8_t>(IntAtWeight(atom.AtNum));
    FTab.AddAtom(atom);
    // AddAtom appends, so the atom count after it is the new atom's index.
    const int32_t index = FTab.NAtoms();
    FAtoms[index] = written;
    if (FPrev != 0) {
      FAtoms[index].HasFrom = true;
      // The bond's position is reported when a symbol was written, otherwise the atom's position.
      if (!Connect(FPrev, index, FBond, -1, FBond != 0 ? FBondPos : start, FPrev)) return false;
    }
    // The written hydrogen of a centre stands right after the atom it is seen
    // from, or first when the centre starts its chain.
    if (written.Chirality != 0 && written.Hydrogens == 1) {
      WrittenAtom& w = FAtoms[index];
      w.Order[w.OrderCount++] = kImplicitNeighbour;
    }
    FBond = 0;
    FPrev = index;
    FNeedAtom = false;
    return true;
  }

  bool Bracket(CTElem& Atom, WrittenAtom& Written) {
    const int32_t start = Here();
    // Everything inside the brackets must end exactly at this `]`; this is checked at the end of
    // the method.
    const size_t close = FText.find(']', FPos);
    if (close == std::string_view::npos) return Fail("'[' without ']'", start);
    Written.Bracket = true;
    ++FPos;
    int32_t mass = 0;
    // Up to four digits are read as the mass, so "[13CH4]" gives 13 and a mass above 255 is
    // refused.
    if (Number(mass, 4)) {
      if (mass > 255) return Fail("mass number above 255 (the table holds up to 255)", start);
      Atom.AtWeight = static_cast<uint8_t>(mass);
    }
    // The element: aromatic symbols, '*', then the longest element symbol.
    const std::string_view rest = FText.substr(FPos, close - FPos);
    const auto aromatic = std::find_if(kAromaticBracket.begin(), kAromaticBracket.end(),
                                       [&](const auto& o) { return rest.starts_with(o.Text); });
    // `*` is checked before the aromatic symbols and the element symbols are tried only after
    // both, so "[se]" is aromatic selenium.
    if (!rest.empty() && rest[0] == '*') {
      ++FPos;
    } else if (aromatic != kAromaticBracket.end()) {
      Atom.AtNum = aromatic->AtNum;
      Written.Aromatic = true;
      FPos += aromatic->Text.size();
    } else {
      int32_t z = 0;
      size_t length = 0;
      // The two-letter symbol is tried first, then one letter, so "[Cl-]" is chlorine; the
      // one-letter fallback is used when the first two letters return 0.
      if (rest.size() >= 2) z = AtomicNumber(rest.substr(0, 2)), length = 2;
      if (z == 0 && !rest.empty()) z = AtomicNumber(rest.substr(0, 1)), length = 1;
      if (z == 0) return Fail("no element symbol in the bracket atom", Here());
      if (z > 103) return Fail("element beyond 103 (the table holds 1 to 103)", Here());
      Atom.AtNum = static_cast<uint8_t>(z);
      FPos += length;
    }
    // Chirality.
    if (FPos < close && FText[FPos] == '@') {
      const int32_t markAt = Here();
      ++FPos;
      Written.Chirality = 1;
      if (FPos < close && FText[FPos] == '@') {
        Written.Chirality = 2;
        ++FPos;
      } else if (FPos + 1 < close && std::isupper(static_cast<unsigned char>(FText[FPos]))) {
        const std::string_view kind = FText.substr(FPos, 2);
        FPos += 2;
        int32_t n = 0;
        // The number is optional; if it is missing, n stays 0 and "@TH" takes the note path.
        Number(n, 2);
        if (kind == "TH" && (n == 1 || n == 2)) {
          Written.Chirality = n;
        } else if (kind == "TH" || kind == "AL" || kind == "SP" || kind == "TB" || kind == "OH") {
          Written.Chirality = 0;
          FInfo.Notes.push_back("@" + std::string(kind) + std::to_string(n) + " at " +
                                std::to_string(markAt) + " read as unspecified");
        } else {
          return Fail("unknown chirality mark", markAt);
        }
      }
    }
    // Hydrogens.
    if (FPos < close && FText[FPos] == 'H') {
      ++FPos;
      int32_t h = 1;
      // Only one digit is allowed: "H" gives 1, "H3" gives 3 and "H12" is refused.
      if (Number(h, 1) && FPos < close && IsDigit(FText[FPos]))
        return Fail("hydrogen count of more than one digit", Here());
      Written.Hydrogens = h;
    }
    // Charge.
    if (FPos < close && (FText[FPos] == '+' || FText[FPos] == '-')) {
      const char sign = FText[FPos++];
      int32_t q = 1;
      // "+2" and "++" both give 2, "+" gives 1, and "-3" gives -3.
      if (!Number(q, 2))
        while (FPos < close && FText[FPos] == sign) {
          ++q;
          ++FPos;
        }
      if (q > 15) return Fail("charge beyond 15", start);
      Atom.Charge = static_cast<int8_t>(sign == '-' ? -q : q);
    }
    // Atom class: read, not kept.
    if (FPos < close && FText[FPos] == ':') {
      ++FPos;
      int32_t ignored = 0;
      // The class number is consumed so that the `]` check passes; it is not stored.
      if (!Number(ignored, 9)) return Fail("atom class without a number", Here());
    }
    if (FPos != close) return Fail("unexpected text in the bracket atom", Here());
    ++FPos;
    return true;
  }

  /// Kekulé bonds, hydrogen counts and stereo once every atom and bond is known.
  bool Finish() {
    // Unbracketed atoms are marked -1 and bracket atoms keep their written hydrogen count, so the
    // Kekulé choice has to respect the hydrogens written in brackets.
    kekule::FixedHydrogens hydrogens;
    hydrogens.fill(-1);
    for (int32_t i = 1; i <= FTab.NAtoms(); ++i)
      if (FAtoms[i].Bracket) hydrogens[i] = static_cast<int8_t>(FAtoms[i].Hydrogens);
    std::string why;
    if (!kekule::Kekulize(FTab, hydrogens, why)) return Fail("cannot kekulize: " + why, 1);
    // Bracket atoms keep their written hydrogens as a valence field.
    for (int32_t i = 1; i <= FTab.NAtoms(); ++i) {
      const WrittenAtom& w = FAtoms[i];
      // Hydrogen and `*` atoms get no valence field.
      if (!w.Bracket || FTab.GetAtNum(i) == 1 || FTab.GetAtNum(i) == 0) continue;
      // The written hydrogens plus the bond orders after kekulization: in pyrrole, "[nH]" gives 1
      // + 1 + 1 = 3.
      int32_t valence = w.Hydrogens;
      for (int32_t k = 1; k <= MaxBonds; ++k)
        valence += FTab.GetConnTo(i, k) != 0 ? FTab.GetTypConn(i, k) : 0;
      if (valence > kMaxValenceField)
        return Fail("valence above 14 (the table holds up to 14)", w.Position);
      // A bracket atom with no hydrogens and no bonds, such as "[Xe]", has valence 0 and is stored
      // as 15.
      FTab.SetValence(i, static_cast<uint8_t>(valence == 0 ? 15 : valence));
    }
    for (int32_t i = 1; i <= FTab.NAtoms(); ++i) {
      const WrittenAtom& w = FAtoms[i];
      if (w.Chirality == 0) continue;
      std::array<uint8_t, 4> order{};
      // A centre written with one hydrogen already got its implicit entry in Atom, so it reaches
      // OrderCount 4; three entries and no hydrogen means a lone pair.
      if (w.OrderCount == 3 && w.Hydrogens == 0) {
        // A lone pair (sulfoxide, phosphine) takes the hydrogen's place.
        order =
            w.HasFrom
                ? std::array<uint8_t, 4>{w.Order[0], kImplicitNeighbour, w.Order[1], w.Order[2]}
                : std::array<uint8_t, 4>{kImplicitNeighbour, w.Order[0], w.Order[1], w.Order[2]};
      } else if (w.OrderCount == 4) {
        std::copy_n(w.Order.begin(), 4, order.begin());
      } else {
        FInfo.Notes.push_back("chirality mark at " + std::to_string(w.Position) +
                              " on an atom without four neighbours, read as unspecified");
        continue;
      }
      // The written order and the `@@` flag become the table's parity through
      // stereo_order::ParityFromMark.
      FTab.SetAtomParity(i, stereo_order::ParityFromMark(order, w.Chirality == 2));
    }
    DoubleBondGeometries();
    return true;
  }

  /// +1 when `Ref` lies above `Centre` by the directional bond between them,
  /// -1 below, 0 when that bond has no direction.
  int32_t Side(int32_t Centre, int32_t Ref) const {
    // In "F/C=C/F", bond F1 to C2 is stored as {1, 2, '/'}, so Side(2, 1) is -1, and bond C3 to F4
    // as {3, 4, '/'}, so Side(3, 4) is +1. The sides differ, which gives trans.
    for (const WrittenBond& b : FDirectional) {
      const int32_t up = b.Symbol == '/' ? 1 : -1;
      if (b.First == Centre && b.Second == Ref) return up;
      if (b.First == Ref && b.Second == Centre) return -up;
    }
    return 0;
  }

  void DoubleBondGeometries() {
    // Without `/` or `\`, no double bond gets a geometry.
    if (FDirectional.empty()) return;
    for (int32_t a = 1; a <= FTab.NAtoms(); ++a)
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const int32_t b = FTab.GetConnTo(a, k);
        // `b > a` visits each bond once. Double bonds on aromatic atoms get no geometry.
        if (b <= a || FTab.GetTypConn(a, k) != 2 || FAtoms[a].Aromatic) continue;
        int32_t refA = 0, sideA = 0, refB = 0, sideB = 0;
        // The first neighbour, in table slot order, whose bond carries a direction becomes that
        // end's reference.
        for (int32_t j = 1; j <= MaxBonds && sideA == 0; ++j) {
          const int32_t r = FTab.GetConnTo(a, j);
          if (r != 0 && r != b && (sideA = Side(a, r)) != 0) refA = r;
        }
        for (int32_t j = 1; j <= MaxBonds && sideB == 0; ++j) {
          const int32_t r = FTab.GetConnTo(b, j);
          if (r != 0 && r != a && (sideB = Side(b, r)) != 0) refB = r;
        }
        // The geometry is set only when both ends carry a direction; a double bond with a
        // direction on one side only stays unspecified.
        if (sideA == 0 || sideB == 0) continue;
        FTab.SetDoubleBondStereo(a, b, refA, refB,
                                 sideA == sideB ? TCTab::DoubleBondCis : TCTab::DoubleBondTrans);
      }
  }
};

} // namespace

bool TCTab::ReadFromSmiles(std::string_view Text, SmilesReadInfo& Info) {
  // Clears any message, position or notes left from an earlier read.
  Info = {};
  const std::string_view trimmed = text::TrimBlanks(Text);
  size_t end = 0;
  // The SMILES ends at the first blank, and the trimmed rest becomes the structure name: "CCO
  // ethanol" gives the SMILES "CCO" and the name "ethanol".
  while (end < trimmed.size() && !text::IsBlank(trimmed[end]))
    ++end;
  // The text is parsed into a separate table, so this table is changed only by CopyFrom after a
  // parse that succeeds.
  TCTab read;
  SmilesParser parser(trimmed.substr(0, end), read, Info);
  if (!parser.Run()) {
    // Positions count from the first byte of `Text`.
    Info.Position += static_cast<int32_t>(trimmed.data() - Text.data());
    return false;
  }
  read.SetStrucName(std::string(text::TrimBlanks(trimmed.substr(end))));
  CopyFrom(read);
  return true;
}

bool TCTab::ReadFromSmiles(std::string_view Text) {
  SmilesReadInfo info;
  // For callers that need only success or failure; the message and notes are dropped.
  return ReadFromSmiles(Text, info);
}

std::string TCTab::SmilesReadInfo::Refusal() const {
  // No message means the read was not refused, so Refusal and Sentence both return an empty
  // string.
  if (Message.empty()) return {};
  return "position " + std::to_string(Position) + ": " + Message;
}

std::string TCTab::SmilesReadInfo::Sentence() const {
  if (Message.empty()) return {};
  // Gives, for example, "SMILES refused at position 3: two bond symbols in a row".
  return "SMILES refused at " + Refusal();
}

} // namespace vormi
