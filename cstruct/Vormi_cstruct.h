// Connection tables: one molecule of at most 63 atoms with at most 10 bonds per
// atom, the records that describe it, and everything computed from it or read
// into it.
//
// Atom indices run 1 to NAtoms(), bond slots 1 to 10, coordinate indices 1 to 3.
// No operation raises an error: a getter with a bad index answers 0, a setter
// with a bad index does nothing, functions answer with a neutral value.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Array1.h"
#include "platform/Classes.h"
#include "platform/Export.h"

namespace vormi {

struct TFormulaRec;
struct KeptFileLines;
class TextFile;
class TStream;

/// Most atoms a table holds.
constexpr int32_t MaxAtoms = 63;
/// Bond slots per atom.
constexpr int32_t MaxBonds = 10;
/// Most rings a `RingListType` holds.
constexpr int32_t MaxRings = 100;

/// Partner indices or bond types of one atom, slots 1 to 10.
using BondListType = Array1<uint8_t, 10>;

/// What the coordinates are measured in; a label only, nothing converts.
enum class CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

/// `AtDispAtb` bit 31: the atom has no colour of its own (drawn in the structure's colour).
constexpr int32_t AtDispNoOwnColor = static_cast<int32_t>(0x80000000u);
// The other fields of `AtDispAtb`, as masks on the word read as unsigned.
/// Bits 0-25: the atom's colour.
constexpr uint32_t AtDispColorMask = 0x03FFFFFFu;
/// Bits 28-30: the label style, a value 0 to 7 shifted by `AtDispStyleShift`.
constexpr uint32_t AtDispStyleMask = 0x70000000u;
constexpr int32_t AtDispStyleShift = 28;
/// The label style bits one by one: bold, inverse (background colour on a box
/// of the label colour), italic.
constexpr uint32_t AtDispBold = 0x10000000u;
constexpr uint32_t AtDispInverse = 0x20000000u;
constexpr uint32_t AtDispItalic = 0x40000000u;

// The topology bits of `CTElem::Attrib`, as `CalcAttributes` writes them.
constexpr uint8_t AttribChain = 0x01;     ///< in no ring
constexpr uint8_t AttribOtherRing = 0x02; ///< in a ring of 3, 4, or 7 or more atoms
constexpr uint8_t AttribRing5 = 0x04;     ///< in a ring of 5 atoms
constexpr uint8_t AttribRing6 = 0x08;     ///< in a ring of 6 atoms
constexpr uint8_t AttribBranch = 0x10;    ///< more than two partners
constexpr uint8_t AttribInRing = 0x20;    ///< in a ring of any size
constexpr uint8_t AttribTerminal = 0x40;  ///< in no ring, one partner
constexpr uint8_t AttribMultiRing = 0x80; ///< in two or more rings

/// The bond length of the drawings `TCTab::Compute2DCoords` makes, in table units.
constexpr double LayoutBondLength = 1.5;

/// One atom.
struct CTElem {
  uint8_t AtNum;           ///< atomic number 1 to 103; 0 in an empty slot
  uint8_t AtWeight;        ///< mass number (nominal mass of this atom's isotope); 0 when not set
  uint8_t AtFlag;          ///< free tag: ring searches use it as a mark, joining as a join tag
  uint8_t Attrib;          ///< topology bits (`AttribChain` ...) written by `CalcAttributes`;
                           ///< 0 = none computed
  int8_t Charge;           ///< formal charge
  BondListType ConnTo;     ///< partner indices, packed from slot 1; 0 marks a free slot
  BondListType TypConn;    ///< bond type per slot: 1 single, 2 double, 3 triple, 4 aromatic
  Array1<float, 3> Coords; ///< X, Y, Z in the unit `CoordUnits` names
  /// Display attributes: bits 0-25 colour (`AtDispColorMask`), 28-30 label style
  /// (`AtDispStyleMask`: 1 bold, 2 inverse, 4 italic), bit 31 set = no colour of its
  /// own (`AtDispNoOwnColor`). Nothing in this unit reads them.
  int32_t AtDispAtb;
};

/// Clears an atom record: every field 0 except `AtDispAtb`, which becomes 0x80000000.
VORMI_API void ClearCTElem(CTElem& AtomRec);

// The bits `TCTab::CompareWith` sets for the items that differ: first of the
// table, then of any atom.
constexpr uint16_t DiffCount = 0x0001;    ///< the number of atoms
constexpr uint16_t DiffName = 0x0002;     ///< the name, ASCII case ignored
constexpr uint16_t DiffUnit = 0x0004;     ///< the coordinate unit
constexpr uint16_t DiffCASNr = 0x0008;    ///< the CAS number
constexpr uint16_t DiffAtNum = 0x0010;    ///< an atomic number
constexpr uint16_t DiffAtWeight = 0x0020; ///< a mass number
constexpr uint16_t DiffAtFlag = 0x0040;   ///< an `AtFlag`
constexpr uint16_t DiffAttrib = 0x0080;   ///< an `Attrib`
constexpr uint16_t DiffCharge = 0x0100;   ///< a charge
constexpr uint16_t DiffX = 0x0200;        ///< an X coordinate
constexpr uint16_t DiffY = 0x0400;        ///< a Y coordinate
constexpr uint16_t DiffZ = 0x0800;        ///< a Z coordinate
constexpr uint16_t DiffConnTo = 0x1000;   ///< a bond list's partners
constexpr uint16_t DiffTypConn = 0x2000;  ///< a bond list's types

/// One bond of a table, as `TCTab::Bonds` lists it.
struct TBond {
  int32_t At1;  ///< the atom whose list gives the bond: the lower-numbered one when it lists it
  int32_t At2;  ///< the other atom
  uint8_t Type; ///< the type `At1` lists
};

/// An atom bonded to another, as `TCTab::ForEachNeighbor` gives it.
struct TNeighbor {
  int32_t AtIx; ///< the partner
  uint8_t Type; ///< the bond's type, as `TCTab::Bonds` gives it
};

/// A list of atom indices; entries 1 to `NrAtoms` are valid.
struct AtListType {
  int32_t NrAtoms;
  Array1<int32_t, 63> AtList;
};

/// One ring: atom indices in ring order, entry 1 the atom it was found from, each
/// entry bonded to the one before, the last bonded to the first.
struct RingType {
  uint8_t RingSize;
  Array1<uint8_t, 64> AtList;
};

/// A list of at most 100 rings, in the order they were found.
struct RingListType {
  int32_t NrOfRings;
  Array1<RingType, 100> RList;
};

/// One flag per atom index (1 set, 0 clear).
using AtFlagType = Array1<uint8_t, 63>;

/// Kinds of substructure comparison. The overloads of `SearchSubStruc` that
/// take a mode compare elements always and bonds as follows: `smAtoms` not at
/// all (as `CompareBonds` false), `smAtomAndBonds` by their stored types (as
/// `CompareBonds` true), `smAromaticBonds` by type with aromatic rings
/// perceived in query and target, so that an aromatic ring matches the same
/// ring however either table wrote it (either Kekulé form or type 4) and a
/// ring bond of an aromatic ring matches no plain single or double bond.
/// `smSkeleton` is read as `smAtoms` and `smBonds` as `smAtomAndBonds`
/// (elements are always compared).
enum class SSSMode : uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds, smAromaticBonds };

/// How `SearchSubStrucWithin` ended.
enum class SubStrucOutcome : uint8_t {
  soFound,    ///< the query occurs; the flags show one match
  soNotFound, ///< the query does not occur
  soGaveUp    ///< the steps allowed ran out before the search was decided
};
/// Steps (atom tests and arrangements tried) `SearchSubStruc` allows itself:
/// far above what real molecules need, and a bound on the searches that no
/// exact method decides quickly (see docs/design.md).
constexpr int64_t SubStrucStepLimit = int64_t{1} << 22;

class TCTab;

/// The bonds of a table's aromatic rings as the aromatic-aware search
/// (`SSSMode::smAromaticBonds`) perceives them, kept beside the table so that a
/// table searched many times (a query against many tables, a table against many
/// queries) is perceived once, not on every call (`TCTab::SearchSubStrucWithin`
/// with caches). The cache keeps the elements, charges, valence fields and bond
/// lists it perceived and perceives again whenever the table's differ, so a
/// table edited between two searches is searched as it stands. It holds no
/// pointer to the table; one cache per table, used by one thread at a time.
class VORMI_API TAromaticBondCache {
public:
  /// Brings the cache up to `Tab` as it stands; true when that took a perception.
  bool Update(const TCTab& Tab);
  /// Whether bond slot `Slot` (1 to 10) of atom `AtIx` lies in an aromatic ring
  /// of the table last given to `Update`; False outside its atoms and slots.
  bool Aromatic(int32_t AtIx, int32_t Slot) const {
    return AtIx >= 1 && AtIx <= static_cast<int32_t>(FPerceivedFrom.size()) && Slot >= 1 &&
           Slot <= MaxBonds && ((FSlots[static_cast<size_t>(AtIx)] >> (Slot - 1)) & 1u) != 0;
  }

private:
  /// What perception reads of one atom: no padding, so that keys compare as bytes.
  struct AtomKey {
    uint8_t AtNum;
    int8_t Charge;
    uint8_t Valence;
    BondListType ConnTo;
    BondListType TypConn;
  };

  bool FPerceived = false;
  std::vector<AtomKey> FPerceivedFrom;         ///< atom i at [i - 1]
  std::array<uint16_t, MaxAtoms + 1> FSlots{}; ///< per atom: bit k-1 for aromatic slot k
};

/// The fragment kinds `FragmentCount` counts.
enum class FrgType : uint8_t {
  NSglBnd,  ///< single bonds
  NCCSgl,   ///< single bonds between two carbons
  NDblBnd,  ///< double bonds
  NCCDbl,   ///< double bonds between two carbons
  NTrplBnd, ///< triple bonds
  NCCTrpl,  ///< triple bonds between two carbons
  NAroBnd,  ///< aromatic bonds
  NBranch,  ///< atoms with more than two neighbours
  XCnt,     ///< chlorine and bromine atoms
  COOH,     ///< carboxylic acids
  COO,      ///< esters and carboxylates with a substituted oxygen
  NO2,      ///< nitro groups
  AnyCO,    ///< carbonyl carbons
  AroCl,    ///< chlorine on an aromatic atom
  AroBr,    ///< bromine on an aromatic atom
  AnyOH,    ///< hydroxyl oxygens
  PhOH,     ///< phenolic hydroxyls
  NH2,      ///< primary amines
  NHR,      ///< secondary amines
  NR2,      ///< tertiary amines
  NCON,     ///< ureas
  CN,       ///< nitriles
  CONR2,    ///< amides
  CHO,      ///< aldehydes
  COX,      ///< acid halides
  AnySO,    ///< sulfur-oxygen double bonds
  OCH3,     ///< methoxy groups
  NO,       ///< nitroso groups
  NNH2      ///< hydrazines
};
/// Number of fragment kinds.
constexpr int32_t FrgTypeCount = 29;

/// True when some ring of `RingList` contains every atom of `Ring` (a subset test
/// on atom sets; sizes and order are not compared). False for an empty list.
VORMI_API bool RingInRingList(const RingType& Ring, const RingListType& RingList);

/// The text of a fragment code: the central atom's symbol, then a bond character
/// ("1", "2", "3", "4" for aromatic) and a symbol per neighbour. "ERROR" for a
/// negative code, "" for 0.
VORMI_API std::string FragmentStr(int32_t Code);

/// One numeric property of an SD record: its ID (at most 15 characters, empty
/// for a free slot) and the value read for it.
struct TPropRec {
  std::string ID;
  double Par;
};
/// The property values of one SD record, slots 1 to 20, filled from slot 1 upwards.
using TProps = Array1<TPropRec, 20>;

/// The longest SD record the readers take (256 MiB, data items included); a
/// longer one raises `EInOutError` (code 107) naming the limit. No line of any
/// text file is longer than `MaxTextLineBytes` (64 MiB).
constexpr size_t MaxSDRecordBytes = size_t{256} << 20;

/// Number of property IDs that `ReadFromMDLSDFile` recognises.
constexpr int32_t NumPropertyIDs = 20;
/// The property ID at `Position` in the order `ReadFromMDLSDFile` tries them
/// (1 "MELTP" to 20 "POLAR"); position 0 is the placeholder "NULL", which is never
/// tried; any other position gives "".
VORMI_API std::string_view PropertyID(int32_t Position);

/// How a reader of connection tables (MDL, SD, clear text; a SMILES record of a
/// host) ended: read in full, read with damage (the record is in the table and
/// the reader returns False), or refused (the reader returns False and the table
/// keeps its atoms, bonds and name). A damaged MDL line refuses its record: only
/// a bond type outside 1 to 4 is read with damage. The clear-text readers keep
/// what they could read: past their keyword and counts, every problem is damage.
enum class TMDLReadCode : uint8_t {
  rcOK,
  // Read with damage.
  rcBondType, ///< a bond type outside 1 to 4, entered as a single bond
  // Refused.
  rcBondAtoms,      ///< a bond line naming atom 0, an atom beyond the count, or one atom twice
  rcNoCountsLine,   ///< the counts line is missing or does not hold numbers
  rcNoRecord,       ///< only blank lines before the end of the input (trailing lines of a file)
  rcV3000,          ///< a V3000 record (only V2000 is read)
  rcNoAtoms,        ///< a counts line of 0 atoms or of a negative bond count
  rcTooManyAtoms,   ///< more than 63 atoms (after folding hydrogens, when asked)
  rcEndInHeader,    ///< the input or the SD record ends inside the header block (a clear-text
                    ///< file: before its counts)
  rcEndInAtomBlock, ///< ... inside the atom block
  rcEndInBondBlock, ///< ... inside the bond block
  rcNoEndLine,      ///< ... before the "M  END" line
  rcTooManyBonds,   ///< an atom with more than 10 bonds
  rcChargeCode,     ///< a charge code outside 0 to 7 in the atom block
  rcBadNumber,      ///< an SD atom or bond value that is not a number
  rcDoubleBond,     ///< a second bond line between the same two atoms (same type or not)
  rcBadCoordinate,  ///< a coordinate that is no number, not finite or beyond single precision
  rcPropertyLine,   ///< an "M  CHG", "M  RAD" or "M  ISO" line naming an atom beyond the count,
                    ///< a value outside its range, or not 1 to 8 entries
  rcCutValue,       ///< the input ends without a line end inside a data value
  rcSmiles,         ///< a SMILES record (a line of a SMILES file) the SMILES reader refused
  // Refused, clear text.
  rcNoKeyword, ///< a clear-text file without its keyword ("/CONTAB", "/CTABG")
  rcNoLines,   ///< clear-text counts giving fewer than 1 line
  // Read with damage, clear text.
  rcBondCount,        ///< an atom record listing other than 0 to 10 bonds: the first 10 kept
                      ///< (none for fewer than 0)
  rcEndInAtomRecords, ///< the file ends inside the atom records: the atoms begun are kept
  rcAtomsDropped,     ///< more than 63 atom records: the first 63 kept
  rcPartnerDropped    ///< a bond partner that is no other atom of the table: removed
};

/// True for the codes that refuse a record; false for `rcOK` and the codes of
/// damage (`rcBondType`, `rcBondCount`, `rcEndInAtomRecords`, `rcAtomsDropped`,
/// `rcPartnerDropped`).
constexpr bool IsRefusal(TMDLReadCode Code) {
  switch (Code) {
  case TMDLReadCode::rcOK:
  case TMDLReadCode::rcBondType:
  case TMDLReadCode::rcBondCount:
  case TMDLReadCode::rcEndInAtomRecords:
  case TMDLReadCode::rcAtomsDropped:
  case TMDLReadCode::rcPartnerDropped:
    return false;
  default:
    return true;
  }
}

/// An atom whose symbol names no element: it is in the table with atomic
/// number 0, and the formula and weight leave it out.
struct TUnknownSymbol {
  int32_t AtIx;       ///< the atom's index in the record (before any folding)
  std::string Symbol; ///< the symbol as written, blanks trimmed ("" for a blank one)
};

/// The sentence for an atom of no element: "atom N: 'Xx' is no element; the
/// formula and weight leave it out", with the symbol's bytes as they are (a
/// host that needs valid UTF-8 mends `Symbol` first).
VORMI_API std::string DescribeUnknownSymbol(const TUnknownSymbol& Unknown);

/// The data items of an SD record ("> <NAME>" header, value lines, a blank
/// line), in the order of the file. Items are views into storage the object
/// keeps and reuses: they stay valid until the next change of the object.
class VORMI_API TSDDataItems {
public:
  struct Item {
    std::string_view Name;       ///< the text between "<" and ">" of the header; "" for none
    std::string_view HeaderRest; ///< the header after the name's ">" (or after the leading
                                 ///< ">" when there is no name), as written
    std::string_view Value;      ///< the value lines as written, joined by "\n" (no final line end)
  };

  /// Number of items.
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  /// Item `Index`, 0 to Count() - 1; an empty item for any other index.
  Item operator[](int32_t Index) const;
  /// The value of the first item named `Name` (ASCII case ignored); false when none is.
  bool Find(std::string_view Name, std::string_view& Value) const;
  /// Removes every item (storage is kept for reuse).
  void Clear();
  /// Appends an item; `Value` holds its lines joined by "\n".
  void Add(std::string_view Name, std::string_view HeaderRest, std::string_view Value);
  /// Appends a line to the value of the last item (no item: nothing happens).
  void AddValueLine(std::string_view Line);

private:
  struct Span {
    uint32_t NameAt, NameLen, RestAt, RestLen, ValueAt, ValueLen;
  };
  std::string FText;
  std::vector<Span> FItems;
};

/// Choices of the MDL and SD readers.
struct TMDLReadOptions {
  /// A record of more than 63 atoms is read when it fits once its hydrogen
  /// atoms are folded into the implicit counts: every hydrogen atom of mass
  /// number 1 (or none), without charge or radical, with one single bond to an
  /// atom of another element, without radical, whose hydrogen count the folding
  /// leaves the same.
  bool FoldHydrogens = false;
};

/// What a reader tells about the record it read, beyond the table.
struct TMDLRecordInfo {
  TMDLReadCode Code = TMDLReadCode::rcOK;
  /// Why the record was refused or read with damage, for people ("66 atoms (a
  /// table holds at most 63)", "file ends inside the bond block (12 of 14 bond
  /// lines)"); "" for a record read in full. The first problem found.
  std::string Message;
  /// The line of the record the problem is on (1 = the record's first line); 0 when none.
  int32_t Line = 0;
  /// Atoms whose symbol names no element, in atom order.
  std::vector<TUnknownSymbol> UnknownSymbols;
  /// Hydrogen atoms folded into implicit counts (`TMDLReadOptions::FoldHydrogens`).
  int32_t FoldedHydrogens = 0;
  /// Stereocentres (atom numbers of the record) whose wedge or hash mark was on
  /// a folded hydrogen and could not be moved to another of their bonds.
  std::vector<int32_t> StereoCentresLost;
  /// Header lines 2 and 3 (program line, comment line) as read; "" for a bare table.
  std::string ProgramLine, CommentLine;
  /// Every data item of an SD record, in order (empty for a molfile).
  TSDDataItems DataItems;

  /// True when the record was refused.
  bool Refused() const { return IsRefusal(Code); }
  /// The line of the file the problem is on, for a record that starts on line
  /// `RecordFirstLine` of its file (1 for a file of one table): that line plus
  /// `Line` - 1, or the record's first line when the problem has no line (`Line` 0).
  int64_t LineInFile(int64_t RecordFirstLine) const {
    return Line > 0 ? RecordFirstLine + Line - 1 : RecordFirstLine;
  }
};

/// How `TCTab::InChI` and `TCTab::InChIKey` ended.
enum class TInChICode : uint8_t {
  icOK,      ///< made, the library remarked nothing
  icWarning, ///< made; `Message` holds the library's warning ("Omitted undefined stereo")
  icRefused, ///< not made: the table holds what no identifier can say (`Message` names it);
             ///< the library was not asked
  icFailed   ///< not made: the library gave none; `Message` holds its error
};

/// What `TCTab::InChI` and `TCTab::InChIKey` tell beside the identifier.
struct TInChIInfo {
  TInChICode Code = TInChICode::icOK;
  /// The library's warning or error, or why the table was refused ("the table has
  /// no atoms", "atom 3 has no element"); "" when there is nothing to say.
  std::string Message;
  /// True when the stereo came from the drawing (the coordinates of the file the
  /// table was read from, with its wedge and hash marks); false when it came from
  /// the atom parities and double-bond geometries the table keeps.
  bool StereoFromDrawing = false;

  /// True when an identifier was made.
  bool Made() const { return Code == TInChICode::icOK || Code == TInChICode::icWarning; }
};

/// A molecule as a connection table.
///
/// Change notification: `Changed` (which calls `OnChange`) is called by `Clear`,
/// `CopyFrom`, every indexed setter with valid indices, `SetCASNr`,
/// `SetCoordsPresent(false)` and, at the end of a read, the SD and clear-text
/// readers. Structural edits (`AddAtom`, `DeleteAtom`, `EnterConn`,
/// `MakeConnection`, `MakeSymmetricConnections`), the direct properties and the
/// computations do not notify: call `Changed` after such edits.
///
/// Threads: different tables may be used on different threads at once; a table
/// is changed by one thread at a time. `const` members never write, so several
/// threads may read one table while none changes it (a query shared by searches
/// on their own targets). `FindShortestRings`, `FindSSSR` and `CalcAttributes`
/// write atom flags. The search trace file is shared by every table: switch it
/// off for searches that run at once.
class VORMI_API TCTab : public TComponent {
public:
  /// An empty table; `AOwner` destroys it with itself (`nullptr`: no owner).
  explicit TCTab(TComponent* AOwner = nullptr);
  ~TCTab() override;

  std::string ClassName() const override { return "TCTab"; }

  // --- Table properties -----------------------------------------------------

  /// Number of atoms in use, 0 to 63. Writing does not notify and does not clear
  /// slots; a value outside 0 to 63 is clamped into that range.
  int32_t NAtoms() const { return FNumValidAtoms; }
  void SetNAtoms(int32_t Value);
  /// CAS number as an integer (check digit last), 0 = none. Direct, no check.
  int64_t BinCASNr() const { return FCASNr; }
  void SetBinCASNr(int64_t Value) { FCASNr = Value; }
  /// For hosts built against the 32-bit number: the same store.
  void SetBinCASNr(int32_t Value) { FCASNr = Value; }
  /// CAS number as text ("7732-18-5"; a new table reads "0-00-0").
  std::string GetCASNr() const;
  /// Stores the number of a well-formed CAS text with a right check digit (blanks
  /// around it are stripped); any other text keeps the number. Notifies always.
  void SetCASNr(const std::string& Text);
  const std::string& StrucName() const { return FStrucName; }
  void SetStrucName(const std::string& Value) { FStrucName = Value; }
  CoordUnitType CoordUnits() const { return FCoordUnit; }
  void SetCoordUnits(CoordUnitType Value) { FCoordUnit = Value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }

  // --- Atom properties (index checked: bad index reads 0, writes nothing) -----

  uint8_t GetAtNum(int32_t AtIx) const;
  /// Stores only atomic numbers 1 to 103.
  void SetAtNum(int32_t AtIx, uint8_t Value);
  uint8_t GetAtWeight(int32_t AtIx) const;
  void SetAtWeight(int32_t AtIx, uint8_t Value);
  uint8_t GetAtFlag(int32_t AtIx) const;
  void SetAtFlag(int32_t AtIx, uint8_t Value);
  uint8_t GetAttrib(int32_t AtIx) const;
  void SetAttrib(int32_t AtIx, uint8_t Value);
  int8_t GetCharge(int32_t AtIx) const;
  void SetCharge(int32_t AtIx, int8_t Value);
  /// Partner in bond slot `ConnIx` (1 to 10); writing changes this side only.
  /// A partner above 63 is never stored (ignored like a bad index).
  uint8_t GetConnTo(int32_t AtIx, int32_t ConnIx) const;
  void SetConnTo(int32_t AtIx, int32_t ConnIx, uint8_t Value);
  /// Bond type in slot `ConnIx`; writing changes this side only.
  uint8_t GetTypConn(int32_t AtIx, int32_t ConnIx) const;
  void SetTypConn(int32_t AtIx, int32_t ConnIx, uint8_t Value);
  /// Coordinate `DimIx` (1 X, 2 Y, 3 Z).
  float GetCoords(int32_t AtIx, int32_t DimIx) const;
  void SetCoords(int32_t AtIx, int32_t DimIx, float Value);
  /// The whole atom record; a cleared record (`ClearCTElem`) for a bad index.
  CTElem GetAtomEntries(int32_t AtIx) const;
  /// Copies every field of `AE`, display attributes and bond lists included
  /// (bond slots naming a partner above 63 are stored as free).
  void SetAtomEntries(int32_t AtIx, const CTElem& AE);
  /// Number of partners of the atom (non-zero slots); 0 for a bad index.
  int32_t GetNBonds(int32_t AtIx) const;
  /// Number of bonds of the table. Two atoms are bonded when either lists the
  /// other: a bond listed on one side only is one bond, like one listed on both
  /// sides; a partner listed twice is one bond; a slot naming the atom itself or
  /// no atom of the table is no bond.
  int32_t BondCount() const;
  /// Every bond once, read as for `BondCount`, in the order of `At1` and then
  /// of its slots; its type is the one the lower-numbered atom lists (the other
  /// atom's when that one does not list it). The MDL and MolConnX writers
  /// write these bonds.
  std::vector<TBond> Bonds() const;
  /// Calls `Visit(Partner, Type)` once for each atom bonded to `AtIx`, read as for
  /// `BondCount` (a bond listed on one side only counts, a partner listed twice counts once,
  /// a slot naming the atom itself or no atom of the table is no bond), with the bond's type
  /// as `Bonds` gives it. First the partners of the atom's own list in slot order, then the
  /// atoms that list it without being listed back, in index order. Nothing for an index
  /// outside 1 to `NAtoms`. Allocates nothing.
  template <class Visitor>
  void ForEachNeighbor(int32_t AtIx, Visitor&& Visit) const {
    std::array<TNeighbor, MaxAtoms> neighbors;
    const int32_t count = ListNeighbors(AtIx, neighbors);
    for (int32_t i = 0; i < count; ++i)
      Visit(neighbors[i].AtIx, neighbors[i].Type);
  }
  /// The stereo field of the bond from `At1` to `At2` as an MDL bond block holds
  /// it, drawn from `At1` (1 wedge, 6 hash, 4 either; 3 cis/trans either on a
  /// double bond); 0 when none is set or the bond is kept from `At2`'s side.
  /// The readers fill it, the MDL writers write it; deleting an atom or breaking
  /// the bond drops it.
  uint8_t GetBondStereo(int32_t At1, int32_t At2) const;
  /// Sets it (0 removes it); atoms outside 1 to NAtoms, or one atom twice, do nothing.
  void SetBondStereo(int32_t At1, int32_t At2, uint8_t Value);
  /// The radical of atom `AtIx` as an MDL "M  RAD" line gives it: 0 none, 1
  /// singlet, 2 doublet, 3 triplet. The MDL readers fill it and the MDL writers
  /// write it; `NrHAtoms` counts one hydrogen fewer on a doublet and two fewer
  /// on a singlet or triplet. Deleting the atom drops it; 0 for a bad index.
  uint8_t GetRadical(int32_t AtIx) const;
  /// Sets it (0 removes it); an atom outside 1 to NAtoms or a value above 3 does nothing.
  void SetRadical(int32_t AtIx, uint8_t Value);
  /// The valence field of atom `AtIx` in an MDL atom block: 0 when none is given,
  /// 1 to 14 the atom's valence (bond orders and hydrogens), 15 valence 0. The
  /// MDL readers fill it and the MDL writers write it; where it is given,
  /// `NrHAtoms` gives the atom the hydrogens it leaves after the bonds (none
  /// below 0; charge and radical are in it already). Open Babel marks radicals
  /// so (a methyl radical: carbon of valence 3). Deleting the atom drops it; 0
  /// for a bad index.
  uint8_t GetValence(int32_t AtIx) const;
  /// Sets it (0 removes it); an atom outside 1 to NAtoms or a value above 15 does nothing.
  void SetValence(int32_t AtIx, uint8_t Value);
  /// The atom-atom map number of an atom line (reaction mapping); 0 when none
  /// is given or for a bad index. The MDL readers fill it, the MDL writers write it.
  int32_t GetAtomMap(int32_t AtIx) const;
  /// What the MDL writers cannot give back of the file the table was read from,
  /// for people, one entry per kind ("2 S-group lines", "1 alias"): kept lines
  /// that name atoms or bonds deleted since, or of a kind whose atom numbers the
  /// writers cannot renumber after a deletion. Empty when everything is written.
  std::vector<std::string> FileLinesNotWritten() const;

  /// Tetrahedral parity of atom `AtIx`, in the MDL convention (the atom block's
  /// parity field): number the atom's neighbours by their atom index, an implicit
  /// hydrogen or lone pair (an atom of three neighbours) after all of them; look
  /// at the atom with the last of them pointing away from the viewer: the others,
  /// in rising order, run clockwise (1, odd) or anticlockwise (2, even); 3 marks
  /// a centre whose parity is unknown; 0 none. The SMILES reader fills it from
  /// `@` and `@@`, the SMILES writer writes it. It follows the atoms through
  /// `DeleteAtom` (the parity is recomputed for the renumbered neighbour; an
  /// atom that loses a neighbour loses it, except a hydrogen neighbour deleted
  /// on its own, which becomes the implicit one) and is dropped when a bond of
  /// the atom is broken. 0 for a bad index.
  uint8_t GetAtomParity(int32_t AtIx) const;
  /// Sets it (0 removes it); an atom outside 1 to NAtoms or a value above 3 does nothing.
  void SetAtomParity(int32_t AtIx, uint8_t Value);
  /// The parity (1 or 2, as `GetAtomParity`) that the drawing shows for atom
  /// `AtIx`: from the wedge (1, toward the viewer) and hash (6, away) marks of the
  /// bonds drawn from it and the X-Y coordinates of its neighbours. 0 when no such
  /// mark starts at the atom, when it has other than 3 or 4 neighbours, when its
  /// marks contradict each other or the drawing leaves the arrangement open (the
  /// neighbours on one line), and for a bad index.
  uint8_t DrawnParity(int32_t AtIx) const;
  /// Draws the parities as marks: removes every wedge and hash mark, then gives
  /// each atom of parity 1 or 2 (with 3 or 4 neighbours) a wedge or hash on one of
  /// its single bonds, from the atom, so that `DrawnParity` gives its parity in
  /// the current coordinates. The bond goes preferably to a neighbour that is no
  /// centre itself and has the fewest neighbours; a centre that no bond can show
  /// (its neighbours on one line) gets no mark. Either marks (4) and double-bond
  /// marks stay. `Compute2DCoords` calls it; a host that sets coordinates of its
  /// own may call it too.
  void WedgeParities();
  /// Double-bond geometry kept for the double bond `At1`=`At2`: `Ref1`, a
  /// neighbour of `At1`, and `Ref2`, a neighbour of `At2`, lie on the same side
  /// (`DoubleBondCis`) or on opposite sides (`DoubleBondTrans`). The SMILES
  /// reader fills it from `/` and `\`, the SMILES writer writes it. Atom
  /// indices follow `DeleteAtom`; deleting one of the four atoms or breaking
  /// one of the three bonds drops the entry.
  struct DoubleBondStereo {
    int32_t At1, At2, Ref1, Ref2;
    uint8_t Config; ///< `DoubleBondCis` or `DoubleBondTrans`
  };
  static constexpr uint8_t DoubleBondCis = 1;
  static constexpr uint8_t DoubleBondTrans = 2;
  /// Every double-bond geometry kept, in the order set.
  std::vector<DoubleBondStereo> DoubleBondStereos() const;
  /// The geometry of the double bond `At1`=`At2` (either order) seen from the
  /// reference neighbours `Ref1` of `At1` and `Ref2` of `At2`: `DoubleBondCis`,
  /// `DoubleBondTrans`, or 0 when none is kept (or a reference is no neighbour
  /// other than the partner). An atom has at most two neighbours besides the
  /// partner, so another reference than the kept one flips the answer.
  uint8_t GetDoubleBondStereo(int32_t At1, int32_t At2, int32_t Ref1, int32_t Ref2) const;
  /// Keeps it (replacing any entry of that bond); `Config` 0 removes it. Does
  /// nothing unless `At1` and `At2` are bonded and the references are
  /// neighbours of their atoms other than the partner.
  void SetDoubleBondStereo(int32_t At1, int32_t At2, int32_t Ref1, int32_t Ref2, uint8_t Config);

  // --- Editing --------------------------------------------------------------

  /// Calls `OnChange(this)` when a handler is set.
  void Changed();
  /// Empties the table (count, name, CAS number, unit, all 63 slots); notifies.
  void Clear();
  /// Sets `Attrib` of atoms 1 to NAtoms to 0. No notification.
  void ClearAttributes();
  /// Appends an atom: element, coordinates, charge, mass number, tag and
  /// attributes are copied, the display attributes of the free slot stay, and
  /// the record's bonds are entered on the new atom's side only. False when the
  /// table already holds 63 atoms. No notification.
  bool AddAtom(const CTElem& AtomRec);
  /// Removes an atom, joins its neighbours to one another, and moves the last
  /// atom into its slot. An index outside 1 to NAtoms does nothing. No notification.
  void DeleteAtom(int32_t AtomNr);
  /// `CType` 1 to 4 makes or retypes the bond on both sides (true; a partner that
  /// does not fit into a full list is dropped). `CType` 0 breaks it (true when a
  /// slot was removed). False for an atom index outside 1 to NAtoms. No notification.
  bool MakeConnection(int32_t At1, int32_t At2, uint8_t CType);
  /// Enters one side of a bond: retypes an existing entry of `Connto` or fills the
  /// first free slot of atom `AtIx` (1 to 63); a full list drops it silently.
  /// `Connto` must be 1 to 63; anything else is ignored.
  void EnterConn(int32_t AtIx, int32_t Connto, int32_t TypConn);
  /// Enters every bond on both sides (the lower-indexed atom's type wins).
  void MakeSymmetricConnections();
  /// Type of the bond from `At1` to `At2` as `At1`'s list holds it; 0 for none.
  uint8_t CheckConnect(int32_t At1, int32_t At2) const;
  /// Copies another table (all 63 slots), except display attributes and the
  /// change handler; notifies.
  void CopyFrom(const TCTab& CTabSource);

  /// The coordinates of an atom in the frame and unit of the MDL or SD file the
  /// table was read from. The readers normalise coordinates (see below) and keep
  /// the values read and the normalisation's scale and offset beside the table:
  /// an atom whose normalised coordinates are as read gives the values read;
  /// one moved or added since gives its coordinates taken back through scale
  /// and offset (editing works in the normalised frame, so the frame stays
  /// valid). False, `XYZ` untouched, when the table was not read from an MDL or
  /// SD file (`Clear` and the other readers drop the frame) or for a bad index.
  bool GetFileCoords(int32_t AtIx, double (&XYZ)[3]) const;

  // --- Hydrogens, formula and weight -----------------------------------------

  /// Hydrogens on an atom: explicit hydrogen neighbours plus those its valence implies; a charge
  /// gives the valence of the isoelectronic element (N+ 4, O- 1, C+ and C- 3, B- 4), a radical
  /// takes one, a singlet or triplet two, down to 0; a given valence field wins over both.
  /// A hydrogen bonded to another element or a bad index gives 0 (a lone H 1, H+ and H- 0);
  /// -1 for an uncharged isocyanide nitrogen (one with another partner besides the carbon)
  /// whose terminal carbon received an implicit hydrogen, cancelling it;
  /// a phosphorus with bond-order sum 4 and no positive charge gets one more.
  int32_t NrHAtoms(int32_t AtIx) const;
  /// Sum of `NrHAtoms` over all atoms (not the lone hydrogen atoms themselves).
  int32_t CalcMissingH() const;
  /// The molecular formula, implicit hydrogens included, in the order C, H, N, O,
  /// S, P, F, Cl, Br, I, then by first appearance; isotopes are separate entries.
  /// Hydrogen atoms of a mass number other than 0 or 1 (deuterium, tritium) are
  /// entries of their own, one per atom, and not counted with their neighbours'
  /// hydrogens: chloroform-d gives C 1, H(2) 1, Cl 3. A lone H atom counts: H2 (H+ is H).
  /// False, with `BForm` untouched, when it needs more than 20 entries.
  bool CalcMolecularFormula(TFormulaRec& BForm) const;
  /// Average molecular weight, implicit hydrogens included (a negative hydrogen
  /// sum counts as none); 0 for an empty table. An atom whose mass number is set
  /// and differs from its element's nominal weight (a labelled atom) weighs the
  /// exact mass of its isotope (`IsotopeMass`), the others the element's average
  /// weight; hydrogen isotope atoms count as in `CalcMolecularFormula`. An element without an
  /// average weight adds nothing: see `ElementWithoutAverageWeight`.
  double CalcChemMolWeight() const;
  /// The first atom's element that has no average weight (43, 61, 84 to 89, 91, 93 to 103)
  /// and is not labelled with a mass number; 0 when `CalcChemMolWeight` is the whole weight.
  int32_t ElementWithoutAverageWeight() const;
  /// Number of atoms with this atomic number (explicit atoms only).
  int32_t AtomCount(uint8_t AtNum) const;
  /// Largest partner count of any atom; `AtIx` gets the first atom with it
  /// (unchanged when no atom has a partner, and the result is 0).
  int32_t MaxNBonds(int32_t& AtIx) const;
  /// True when some atom has no partner.
  bool ContainsUnconnectedAtom() const;
  /// Deletes every hydrogen atom (deuterium and tritium too). No notification.
  void RemoveHydrogen();

  // --- Geometry ---------------------------------------------------------------

  /// True when some coordinate of some atom is not 0.
  bool GetCoordsPresent() const;
  /// `false` sets every coordinate to 0 and notifies; `true` does nothing.
  void SetCoordsPresent(bool Value);
  /// Mean X, Y and Z of the atoms; (0, 0, 0) for an empty table.
  void CalcMolCenter(double& spx, double& spy, double& spz) const;
  /// 2-D extents and centroid; returns the mean 2-D bond length (0 without bonds).
  /// Fewer than two atoms give the fixed frame 1..10000 x 1..7000 centred at
  /// (5000, 3500). The extents start from MinX 10000, MaxX 0, MinY 7000, MaxY 0.
  double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                        double& CentY) const;
  /// The last atom inside the box of half-widths `XRange`, `YRange`, `ZRange`
  /// around (x, y, z) (bounds inclusive), or -1.
  int32_t FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                        double ZRange) const;
  /// The atom nearest to (x, y, z) (lowest index on ties) and its distance;
  /// 0 and `uc_MaxDouble` for an empty table.
  void FindClosestAtom(double x, double y, double z, int32_t& ClosestAtom, double& Dist) const;
  /// Gives every atom new X and Y coordinates drawn from the bonds alone (Z
  /// becomes 0): ring systems first (a single ring as a regular polygon, fused
  /// rings kept regular on their shared bonds, spiro rings turned away from each
  /// other, bridges laid across), chains in zig-zag, the substituents of an atom
  /// spread evenly over its free side, bonds `LayoutBondLength` long where the
  /// rings allow; then overlaps are removed by mirroring or turning parts of the
  /// molecule about bonds in no ring. Separate components stand side by side from
  /// left to right in the order of their lowest atom. Y points up, as in MDL files.
  /// Deterministic: the same table gives the same coordinates. Changes the
  /// coordinates (atom tags are kept) and forgets the frame of the file the table
  /// was read from, so writers write the new drawing. The configuration of every
  /// stereocentre is kept: an atom without a parity whose old drawing showed one
  /// (`DrawnParity`) gets it, and the wedge and hash marks are drawn anew for the
  /// new coordinates (`WedgeParities`). Double bonds are drawn with the geometry the
  /// table keeps (`DoubleBondStereos`, or for a table drawn in a file the one its
  /// drawing showed); the MDL writers mark one that may have a geometry but keeps
  /// none "either" (bond stereo 3), so the file does not read as cis or trans.
  /// Notifies once. An empty table is left as it is.
  void Compute2DCoords();
  /// True when the X-Y coordinates cannot be drawn as they are: two or more atoms
  /// of which two share one point of the drawing plane (all at one point included),
  /// or a coordinate that is not finite. Such a table wants `Compute2DCoords`.
  bool NeedsLayout() const;
  /// Rotates the drawing onto the principal axes of its X-Y coordinates; the new
  /// coordinates are rounded to whole numbers. No notification.
  void RotateWithPCA();
  /// Mirrors the drawing top to bottom within its own Y range (Y := lowest Y +
  /// highest Y - Y over the atoms), so it keeps its place and size; twice gives the
  /// drawing back (exactly for whole-number coordinates, which the readers give).
  /// Structure files store a drawing with Y growing upward and the structure view
  /// draws Y growing downward: a program calls this on the table it shows, so the
  /// molecule looks as its file draws it. Non-finite Y values stay as they are and
  /// set no bound. No notification.
  void MirrorY();

  // --- Rings ------------------------------------------------------------------

  /// Bonds minus atoms plus one: the ring count of one connected piece (a salt
  /// or a mixture of n pieces comes out n - 1 too low; an empty table gives 1).
  int32_t RingsInMolecule() const;
  /// Bonds minus atoms plus connected pieces: the ring count of any table, never
  /// negative; 0 for an empty table. Two atoms are bonded when either lists the
  /// other (a bond listed on one side counts once, as one listed on both); a
  /// slot naming the atom itself or no atom of the table is no bond. For a
  /// one-piece table whose bonds are listed on both sides this is
  /// `RingsInMolecule`.
  int32_t RingsInComponents() const;
  /// Number of connected pieces (bonds read as for `RingsInComponents`); a lone
  /// atom is a piece of its own; 0 for an empty table.
  int32_t ComponentCount() const;
  /// All smallest rings through `AtomIx`, into `RingList`; returns their number.
  /// Resets `AtFlag` of every atom to 0 (for a valid `AtomIx`). At most 100 rings
  /// are listed; later ones are dropped.
  int32_t FindShortestRings(uint16_t AtomIx, RingListType& RingList);
  /// The smallest rings through every start atom; returns their number. Resets
  /// every `AtFlag` to 0. At most 100 rings are listed.
  int32_t FindSSSR(RingListType& RingList);
  /// Writes the topology bits into every atom's `Attrib` (`AttribChain` 0x01 chain,
  /// `AttribOtherRing` 0x02 ring of 3, 4 or 7+, `AttribRing5` 0x04 5-ring,
  /// `AttribRing6` 0x08 6-ring, `AttribBranch` 0x10 branch, `AttribInRing` 0x20
  /// ring, `AttribTerminal` 0x40 terminal, `AttribMultiRing` 0x80 in two or more
  /// rings); returns the number of rings found.
  int32_t CalcAttributes();

  // --- Fragments ----------------------------------------------------------------

  /// Atom-centred fragment code of an atom and its neighbours (independent of
  /// the neighbours' order); `NOuterBonds` gets the neighbours' other bonds.
  /// -1 for an element outside the fragment table (or an index outside 1 to
  /// NAtoms), -2 for more than four neighbours.
  int32_t FragmentCode(int32_t AtIx, int32_t& NOuterBonds) const;
  /// Number of bonds, branch atoms or functional groups of one kind.
  int32_t FragmentCount(FrgType FrgCode) const;

  // --- Substructure search ----------------------------------------------------

  /// True when this table holds at least as many atoms of each element as
  /// `CTabSmall` (at most 30 elements are tallied).
  bool SumForContained(const TCTab& CTabSmall) const;
  /// True when the query `CTabSmall` occurs in this table: every query atom, in
  /// every piece of the query, is paired with a target atom of its own, of the
  /// same element, with at least as many bond slots in use and every `Attrib`
  /// bit of the query atom, and every query bond with a target bond between the
  /// paired atoms (of the same type when `CompareBonds`). `MatchedAtoms` is
  /// cleared first; after a match it flags the target atoms of that match. An
  /// empty query gives False. Appends a trace to "substrct.txt" in the current
  /// directory (collected in memory and written in one go when the search ends; a
  /// failed write stops the trace, not the search) unless the trace is switched
  /// off (`SetSearchTraceEnabled(false)`). A search that needs more than
  /// `SubStrucStepLimit` steps gives False (`SearchSubStrucWithin` tells this
  /// apart). Allocates nothing when the trace is off.
  bool SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds) const;
  /// As `SearchSubStruc`, allowing at most `MaxSteps` steps (an atom test, a
  /// trace entry each, or an arrangement of neighbours looked at); says whether
  /// the search found the query, did not, or gave up (then `MatchedAtoms` is
  /// all 0).
  SubStrucOutcome SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                       bool CompareBonds, int64_t MaxSteps) const;
  /// As `SearchSubStruc` with bonds compared as `Mode` says.
  bool SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms, SSSMode Mode) const;
  /// As `SearchSubStrucWithin` with bonds compared as `Mode` says.
  SubStrucOutcome SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                       SSSMode Mode, int64_t MaxSteps) const;
  /// As `SearchSubStrucWithin` with `SSSMode::smAromaticBonds`, the aromatic
  /// bonds of this table and of the query taken from `Bonds` and `QueryBonds`,
  /// each brought up to date first (`TAromaticBondCache::Update`, only when the
  /// element counts let the search go on): the same outcome and flags, without
  /// perceiving a table that did not change since its cache last saw it. A
  /// search of a table in itself may pass one cache twice. A cache that perceives
  /// keeps what it read (one allocation); the search itself allocates as above.
  SubStrucOutcome SearchSubStrucWithin(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                                       TAromaticBondCache& Bonds, TAromaticBondCache& QueryBonds,
                                       int64_t MaxSteps) const;
  /// Lists the atoms that fit a template: element `An` (>0 this element, <0 any
  /// but -An, 0 any), neighbour count `Nb` (likewise), and every non-zero bond
  /// type of `TypB` present among the atom's bonds.
  void MatchAtomTemplate(int8_t An, int8_t Nb, const BondListType& TypB,
                         AtListType& AtomsMatched) const;
  /// Whether `SearchSubStruc` writes its trace file (default true).
  bool SearchTraceEnabled() const { return FSearchTrace; }
  void SetSearchTraceEnabled(bool Value) { FSearchTrace = Value; }

  // --- Comparison and joining --------------------------------------------------

  /// Bits of the items that differ from `CTabSource` (the `Diff...` constants
  /// below); 0 when equal.
  uint16_t CompareWith(const TCTab& CTabSource) const;
  /// Merges `CTabSource` into this table, fusing atoms that carry equal non-zero
  /// `AtFlag` tags; untagged atoms, and tagged ones whose tag occurs nowhere in
  /// this table, are appended. A merge that would pass 63 atoms changes nothing.
  /// No notification.
  void JoinFragment(const TCTab& CTabSource);
  /// Appends `CtabSource` and bonds every pair of equally tagged atoms of the two
  /// parts with a single bond; nothing happens beyond 63 atoms. No notification.
  void LinkFragment(const TCTab& CtabSource);
  /// Removes end atoms until only ring systems and the paths between them remain;
  /// returns the number of atoms left.
  int32_t StripfromChains();
  /// The first atom from `AtIx` on (from 1 when `AtIx` is below 1) with exactly
  /// one partner, or 0.
  int32_t FindNextEndAtom(int32_t AtIx) const;

  // --- File formats -------------------------------------------------------------
  //
  // MDL connection tables and molfiles (V2000). A reader takes at most 63 atoms
  // (element, mass number, charge, coordinates), bonds of types 1 to 4 with
  // their stereo field, and from the properties block the "M  CHG" lines (the
  // first one of a record sets every charge of the atom block to 0, then each
  // sets the charges of the atoms it lists) and "M  ISO" lines (mass numbers of
  // the atoms they list); it reads through the "M  END" line. Symbols "D" and
  // "T" are hydrogen with mass numbers 2 and 3; a symbol that names no element
  // gives atomic number 0. Fields that are blank or not a number in full read
  // as 0. A byte-order mark before the first line is dropped. What the table
  // has no place for is kept beside it and written back by the MDL writers
  // where it stood: the counts line's chiral flag and atom-list count, the
  // symbol as written of an atom that names no element ("L", "R#", "A", "Q",
  // "*"), the other fields of atom and bond lines (atom maps and query fields),
  // every properties-block line not interpreted (aliases, S-groups, atom lists,
  // R-groups), and a name line longer than 80 bytes; atom and bond numbers in
  // kept lines follow deletions (`FileLinesNotWritten` names what cannot).
  //
  // Refused (False, and the table keeps its atoms, bonds and name; the molfile
  // readers still store the first header line as the name): counts outside 1 to
  // 63 atoms (a V3000 file gives 0), input that ends before the connection table
  // is complete (fewer atom or bond lines than the counts line gives, or no
  // "M  END" line), an atom with more than 10 bonds, a charge code outside 0 to
  // 7, a coordinate that is no number, not finite or beyond single precision, a
  // bond line naming atom 0, an atom beyond the count or the atom itself, a
  // second bond line between the same two atoms (the same type or not), an
  // "M  CHG", "M  RAD" or "M  ISO" line with other than 1 to 8 entries, naming an
  // atom beyond the count or giving a value outside its range (charges -15 to
  // 15, radicals 0 to 3, mass numbers 1 to 255). Read with damage (False, the
  // table read): a bond line with a type outside 1 to 4 (entered as a single
  // bond). The overloads with a `TMDLRecordInfo` tell which, on which line and
  // why. After a read the bonds are entered on both sides and the
  // coordinates normalised: moved to the origin and scaled so the x extent
  // becomes 800 or the y extent 600 (the larger factor), no coordinate above
  // 32767, rounded half to even; the values read stay available
  // (`GetFileCoords`). Notifies only through `Clear`. A read failure of the file
  // or stream raises `EInOutError`, and so does a line longer than
  // `MaxTextLineBytes` (64 MiB; code 107).

  /// Reads a connection table (counts line, atoms, bonds, properties block) from
  /// the current line of `InFile`; leaves the file after the last line read
  /// (the "M  END" line of a complete table).
  bool ReadFromMDLCTabFile(TextFile& InFile);
  /// As `ReadFromMDLCTabFile`, telling what happened in `Info` and reading with
  /// `Options`.
  bool ReadFromMDLCTabFile(TextFile& InFile, TMDLRecordInfo& Info,
                           const TMDLReadOptions& Options = {});
  /// As `ReadFromMDLCTabFile`, from the position of `InStream`.
  bool ReadFromMDLCTabStream(TStream& InStream);
  /// Reads a molfile: three header lines (line 1 becomes `StrucName`, also when
  /// the table part is refused), then a connection table.
  bool ReadFromMDLMolFile(TextFile& InFile);
  /// As `ReadFromMDLMolFile`, telling what happened in `Info` (header lines 2 and
  /// 3 included) and reading with `Options`.
  bool ReadFromMDLMolFile(TextFile& InFile, TMDLRecordInfo& Info,
                          const TMDLReadOptions& Options = {});
  /// As `ReadFromMDLMolFile`, from the position of `InStream`.
  bool ReadFromMDLMolStream(TStream& InStream);
  /// Writes the table as a V2000 connection table: counts line, atom block, bond
  /// block (each bond once, with its stereo field), charge and isotope lines,
  /// "M  END". A table read from an MDL or SD file is written with the
  /// coordinates of that file (`GetFileCoords`); any other is written in
  /// Angstrom (converted from nm or pm; tables of unknown or pixel units are
  /// scaled to a mean bond length of 1.5) within the field widths.
  void WriteToMDLCTabFile(TextFile& OutFile) const;
  void WriteToMDLCTabStream(TStream& OutStream) const;
  /// Writes a V2000 molfile: `StrucName` on line 1; `User` (2 characters),
  /// `ProgName` (8) and `Regnum` (6 digits, blank when it does not fit) in their
  /// fields of line 2; `comment` on line 3; then the connection table. Header
  /// texts are cut to 80 bytes (a name read from a file as it was, whatever
  /// its length) and their control characters written as blanks.
  void WriteToMDLMolFile(TextFile& OutFile, const std::string& User, const std::string& ProgName,
                         int32_t Regnum, const std::string& comment) const;
  void WriteToMDLMolStream(TStream& OutStream, const std::string& User, const std::string& ProgName,
                           int32_t Regnum, const std::string& comment) const;

  /// Reads one record of an SD file, through its "$$$$" line (or to the end of
  /// the file): the molfile part as `ReadFromMDLMolFile` would (but reading the
  /// atom and bond lines as blank-separated values), the CAS items ("> <CAS_RN>",
  /// "> <CASREGNR>") through `SetCASNr`, and the recognised property items
  /// (`PropertyID`) into `Props` (every ID emptied first; items beyond 20
  /// dropped). A refused record (the rules above; a "$$$$" line inside the
  /// connection table ends the record there) returns False and keeps the
  /// table's atoms, bonds and name, but its data items are still read; the file
  /// is left after the record's "$$$$" line all the same, so the next call
  /// reads the next record. A last record whose "$$$$" line is missing is read
  /// to the end of the file; one whose file ends without a line end inside a
  /// data value is refused (`rcCutValue`). A value that is not a number raises
  /// `EInOutError` (code 106); a record longer than `MaxSDRecordBytes` (256 MiB)
  /// raises `EInOutError` (code 107) naming the limit, and the file cannot be
  /// read on. Notifies at the end.
  bool ReadFromMDLSDFile(TextFile& InFile, TProps& Props);
  /// As `ReadFromMDLSDFile`, telling what happened in `Info` (every data item
  /// included) and reading with `Options`. An atom or bond value that is not a
  /// number refuses the record (`rcBadNumber`) instead of raising.
  bool ReadFromMDLSDFile(TextFile& InFile, TProps& Props, TMDLRecordInfo& Info,
                         const TMDLReadOptions& Options = {});
  /// Writes one SD record: the molfile as `WriteToMDLMolFile` (with `ProgName`
  /// and `Comment`), each data item of `Items` in order (its header "> <NAME>"
  /// and rest, its value lines, a blank line), the table's CAS number as
  /// "> <CAS_RN>" when it has one and `Items` holds no CAS item, then "$$$$".
  void WriteToMDLSDFile(TextFile& OutFile, const TSDDataItems& Items, const std::string& ProgName,
                        const std::string& Comment) const;

  /// Finds the keyword "CONTAB" (a "/" and up to 8 characters before a blank)
  /// and reads the table after it; see `ReadConnTabBody`. Notifies at the end.
  bool ReadFromClearTextFile(TextFile& InFile);
  /// As `ReadFromClearTextFile`, telling what happened in `Info`: the code, the
  /// line of the file (1 = its first line) and the sentence. Refused, the table
  /// untouched: no keyword (`rcNoKeyword`), a file that ends before the counts
  /// (`rcEndInHeader`), L <= 0 (`rcNoLines`). Read with damage: the first of
  /// `rcBondCount`, `rcEndInAtomRecords`, `rcAtomsDropped`, `rcPartnerDropped`.
  /// A number that is not one raises `EInOutError` (code 106), as `ReadConnTabBody` does.
  bool ReadFromClearTextFile(TextFile& InFile, TMDLRecordInfo& Info);
  /// Reads a "CONTAB" body: counts L and A, L - 2A name lines (first character
  /// dropped), A atom records (index, atomic number, mass number, attribute,
  /// charge, x, y, z, n, n partners, n bond types). False for L <= 0 (table
  /// untouched), for more than 63 records (the first 63 kept), for a record of
  /// more than 10 bonds (cut to 10), for input that ends before the last record
  /// or inside one (the atoms begun are kept), and when a partner does not name
  /// another atom of the table (that entry is removed). A number that is not one
  /// raises `EInOutError` (code 106). Notifies at the end.
  bool ReadConnTabBody(TextFile& InFile);
  /// Finds the keyword "CTABG" and reads its table: counts L and A, L - A name
  /// lines, A records (atomic number, mass number, attribute, charge, x, y, 8
  /// partners, 8 bond types); failures as `ReadConnTabBody`.
  bool ReadFromClearTextFileCTABG(TextFile& InFile);
  /// As `ReadFromClearTextFileCTABG`, telling what happened in `Info` as
  /// `ReadFromClearTextFile` does ("CTABG" records have no bond count, so no
  /// `rcBondCount`).
  bool ReadFromClearTextFileCTABG(TextFile& InFile, TMDLRecordInfo& Info);
  /// Writes the table in the "CONTAB" layout that `ReadFromClearTextFile` reads
  /// back into the same table.
  void WriteToClearTextFile(TextFile& OutFile) const;
  /// Writes the table as one structure of a MolConnX input file, labelled with
  /// the compound number `CompoundNr` (layout in docs/design.md).
  void WriteToMolConnXFile(int32_t CompoundNr, TextFile& OutFile) const;

  // --- SMILES -------------------------------------------------------------------
  //
  // SMILES (OpenSMILES) in and out; the rules and what the table cannot hold
  // are in docs/design.md ("SMILES").

  /// Reads one SMILES: the text up to the first blank is the SMILES, the rest
  /// (blanks trimmed) becomes `StrucName`. Aromatic atoms are kekulized;
  /// atoms written without brackets get the table's implicit hydrogens,
  /// bracket atoms keep their written count (as their valence field); `@`/`@@`
  /// become atom parities and `/`/`\` double-bond geometries. False when the
  /// text is refused: the table is unchanged and `Message` says why, at
  /// `Position` (1 = the first byte). Coordinates are all 0. Notifies on success.
  struct SmilesReadInfo {
    std::string Message; ///< "" when read
    int32_t Position = 0;
    std::vector<std::string> Notes; ///< what was read but not kept (`@SP1` and kin)

    /// Where and why the text was refused: "position P: why"; "" when it was read.
    VORMI_API std::string Refusal() const;
    /// The sentence for a refused text: "SMILES refused at position P: why"; ""
    /// when it was read.
    VORMI_API std::string Sentence() const;
  };
  bool ReadFromSmiles(std::string_view Text, SmilesReadInfo& Info);
  bool ReadFromSmiles(std::string_view Text);
  /// The canonical SMILES of the table: the same text for every numbering of
  /// the same atoms and bonds. Kekulé bonds as stored unless `Aromatic`, which
  /// writes perceived aromatic rings in lower case; atom parities and
  /// double-bond geometries are written unless `Stereo` is false. Atoms of no
  /// element are `*`. "" for an empty table.
  std::string SmilesString(bool Aromatic = false, bool Stereo = true) const;
  /// Flags the atoms of perceived aromatic rings (model in docs/design.md);
  /// returns their number. Type 4 bonds are kekulized on a copy first.
  int32_t AromaticAtoms(AtFlagType& Flags) const;

  // --- Standard identifiers -----------------------------------------------------
  //
  // Standard InChI and InChIKey, made by the InChI library (libinchi) from the
  // table as it stands; details in docs/design.md ("Standard InChI").
  //
  // What the library gets: every atom with its element, charge, radical, mass
  // number (where it differs from the element's nominal weight) and its implicit
  // hydrogens as `NrHAtoms` counts them (hydrogen atoms of the table stay atoms);
  // every bond (type 4 kekulized on a copy; where no Kekulé form fits the
  // hydrogens, the library gets alternating bonds and refuses them).
  // Stereo: a table that keeps the coordinates of the MDL or SD file it was read
  // from (`GetFileCoords`), not all 0, gives its drawing, 2-D or 3-D, with the
  // bonds' wedge, hash and either marks; any other table (read from SMILES, laid
  // out by `Compute2DCoords`, built by a host) gives no coordinates, and the
  // library sees its stereo only through the atom parities and double-bond
  // geometries it keeps. Those are passed in either case: where the drawing
  // leaves a centre flat and unmarked, its parity decides.
  //
  // Refused (`icRefused`, ""): an empty table, an atom of no element (atomic
  // number 0), a mass number more than 100 from the element's nominal weight
  // (the identifier holds no more: the library would wrap it round), a bond of
  // a type outside 1 to 4. The library's own errors give `icFailed` and "".
  // Safe from several threads: the calls into the library, which keeps global
  // working state, take one lock in turn.

  /// The standard InChI ("InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3"), or "" when none
  /// can be made; `Info` says why and carries the library's warnings.
  std::string InChI(TInChIInfo& Info) const;
  std::string InChI() const;
  /// The standard InChIKey of `InChI` ("LFQSCWFLJHTTHZ-UHFFFAOYSA-N", 27
  /// characters), or "" when none can be made; `Info` as for `InChI`.
  std::string InChIKey(TInChIInfo& Info) const;
  std::string InChIKey() const;

protected:
  /// The file readers fill atom slots without notifying.
  friend struct CTabFileAccess;
  /// The substructure screen reads the atom slots of every table it checks.
  friend class TSubstructureScreen;
  /// The aromatic bond cache compares the atom slots with those it perceived.
  friend class TAromaticBondCache;

  /// The CAS check-digit rule.
  static bool CheckCASNr(int64_t Number);

  /// The atom slot (1 to 63), unchecked.
  CTElem& Atom(int32_t AtIx) { return FAtomEntries[AtIx]; }
  const CTElem& Atom(int32_t AtIx) const { return FAtomEntries[AtIx]; }
  /// True for 1 <= AtIx <= NAtoms.
  bool ValidAtom(int32_t AtIx) const { return AtIx >= 1 && AtIx <= FNumValidAtoms; }
  /// Forgets the stereo field of the bond between two atoms, either direction.
  void DropBondStereo(int32_t At1, int32_t At2);
  /// Deleting atom `Deleted` moves atom `Last` into its slot: drops the stereo
  /// fields of `Deleted`'s bonds and carries `Last`'s stereo fields, radical,
  /// valence field, file coordinates and kept file fields to the new index.
  void MoveKeptFileData(int32_t Deleted, int32_t Last);
  /// The same for the atom parities and double-bond geometries (before the
  /// bonds change).
  void MoveStereo(int32_t Deleted, int32_t Last);
  /// Breaking the bond `At1`-`At2` drops the parities and geometries that use it.
  void DropStereoOfBond(int32_t At1, int32_t At2);
  /// Takes over the kept file lines of another table.
  void CopyKeptFileLines(const TCTab& Source);

private:
  /// The neighbours `ForEachNeighbor` visits, in its order; returns their number.
  int32_t ListNeighbors(int32_t AtIx, std::array<TNeighbor, MaxAtoms>& Out) const;

  TNotifyEvent FOnChange;
  int32_t FNumValidAtoms = 0;
  std::string FStrucName;
  int64_t FCASNr = 0;
  CoordUnitType FCoordUnit = CoordUnitType::cuUnknown;
  Array1<CTElem, 63> FAtomEntries;
  /// Bond stereo fields, `FStereoCount` entries (at most one per bond).
  struct StereoEntry {
    uint8_t From, To, Value;
  };
  std::array<StereoEntry, MaxAtoms * MaxBonds / 2> FStereo{};
  int32_t FStereoCount = 0;
  /// Radicals and valence fields per atom slot (`GetRadical`, `GetValence`);
  /// index 0 unused.
  std::array<uint8_t, MaxAtoms + 1> FRadical{}, FValence{};
  /// Tetrahedral parities per atom slot (`GetAtomParity`); index 0 unused.
  std::array<uint8_t, MaxAtoms + 1> FParity{};
  /// Double-bond geometries, `FDoubleBondCount` entries.
  struct DoubleBondEntry {
    uint8_t At1, At2, Ref1, Ref2, Config;
  };
  std::array<DoubleBondEntry, MaxAtoms> FDoubleBonds{};
  int32_t FDoubleBondCount = 0;
  /// The frame of the file the table was read from (see `GetFileCoords`).
  struct FileFrame {
    bool Valid = false;
    double Scale = 0.0;
    std::array<double, 3> Origin{};
    Array1<std::array<double, 3>, 63> Read{};
  };
  FileFrame FFrame;
  /// The rest of the file's record (`KeptFileLines`), made on first use and
  /// reused; inactive after `Clear`.
  std::unique_ptr<KeptFileLines> FKept;
  bool FSearchTrace = true;
};

} // namespace vormi
