// Molecular formulas: the formula record that the units exchange, and the class TMolForm,
// which holds one formula, reads and writes it as text, weighs and compares it, searches the
// formulas that fit a mass, and is a small control that draws the formula.
//
// A formula is a list of at most 20 entries, each an element (atomic number 1 to 103), a mass
// number and a count, kept in the order they were read or set; one element may occupy several
// entries. Mass numbers and counts are bytes: larger values are stored as their low 8 bits.
// Nothing here raises an error: bad indices and values are ignored by setters, read as 0 by
// getters, and parsers stop silently at the first part they cannot read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cform/Vormi_formula.h"
#include "platform/Array1.h"
#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Export.h"
#include "platform/Graphics.h"

namespace vormi {

namespace formula_search {
struct SearchBlock; // what the formula search keeps between find calls
} // namespace formula_search

/// Most entries a formula holds.
constexpr int32_t MaxFormulaEntries = 20;

/// A formula as a plain record: entries 1 to `FLeng` are valid, the rest has no meaning.
struct TFormulaRec {
  int32_t FLeng;             ///< number of valid entries, 0 to 20
  Array1<uint8_t, 20> AtNum; ///< atomic number of entry i (1 to 103)
  Array1<uint8_t, 20> AtWgt; ///< mass number of entry i (the element's nominal weight
                             ///< for its ordinary isotope)
  Array1<uint8_t, 20> AtCnt; ///< number of atoms of entry i
};

/// A formula record as one word, for tables and messages: per entry the symbol, then the
/// count when above 1 ("C2H6O"); a mass number other than the element's nominal weight is
/// written before the symbol in brackets ("C[2H]Cl3"). Entries with count 0 or a bad atomic
/// number are left out; an empty record gives "".
VORMI_API std::string CompactFormula(const TFormulaRec& Formula);

/// When the drawing shows mass numbers.
enum class TIsotVisib : uint8_t {
  ivNone,    ///< never
  ivSpecial, ///< only where the mass number differs from the element's nominal weight
  ivAlways   ///< always
};

/// One molecular formula, with its text forms, weights, comparison and the search for the
/// formulas that fit a mass; also a light-weight control that draws the formula.
///
/// The repaint step that several operations end with calls `Invalidate` when `Transparent`
/// is set and `Paint` at once otherwise.
class VORMI_API TMolForm : public TGraphicControl {
public:
  /// A 120 x 28 control, centred, black text on the button face, showing water ("H2O":
  /// entries (1, 1, 2) and (8, 16, 1)), mass numbers where special, deuterium drawn as "D",
  /// no search set up (target mass 0, tolerance 0.05). Does not paint.
  explicit TMolForm(TComponent* AOwner);
  ~TMolForm() override;

  std::string ClassName() const override { return "TMolForm"; }

  // --- Entries ----------------------------------------------------------------------------

  /// Number of entries, 0 to 20.
  int32_t NumAtoms() const { return FBFLeng; }
  /// Sets the number of entries; only 1 to 20 are accepted (use `Clear` to empty the
  /// formula). The entries themselves are left as they are. Does not repaint.
  void SetNumAtoms(int32_t Value);

  /// Atomic number, mass number and count of entry `idx`; 0 unless 1 <= idx <= NumAtoms().
  int32_t GetAtNum(int32_t idx) const;
  int32_t GetAtWgt(int32_t idx) const;
  int32_t GetAtCnt(int32_t idx) const;
  /// Stores `value` as the atomic number of entry `idx` when 1 <= idx <= NumAtoms() and
  /// 1 <= value <= 103; otherwise nothing happens. Does not repaint.
  void SetAtNum(int32_t idx, int32_t value);
  /// Store the low byte of `value` as mass number or count of entry `idx` when
  /// 1 <= idx <= NumAtoms(); otherwise nothing happens. Do not repaint.
  void SetAtWgt(int32_t idx, int32_t value);
  void SetAtCnt(int32_t idx, int32_t value);

  // --- Formula text -----------------------------------------------------------------------

  /// The formula with mass numbers, `AsString(1)` ("1H2 16O " for water); reading it back
  /// with `SetMolFormula` gives the same entries.
  std::string GetMolFormula() const;
  /// Keeps `Value` word for word as the text shown by `ShowAsText`, parses it with
  /// `ScanMolFormula` (the entries found before the first unreadable part stay) and repaints.
  void SetMolFormula(const std::string& Value);

  /// Replaces the entries by those of `mform`, brackets included: "(C H3)2 O" gives C2 H6 O.
  /// Brackets do not nest; a closing bracket without a number, or with 0, multiplies by 1.
  /// Parsing stops at the first unreadable part, and after 20 entries. Repaints.
  /// Returns the 1-based character position where the text stopped being read as written:
  /// the first non-blank character of the first part that names no element or is no part,
  /// of a part that would be entry 21, or of a part whose count (times its bracket's number)
  /// or mass number exceeds 255 and so is stored as its low 8 bits. The text's length + 1
  /// when every part was read as written (blanks after the last part count as read).
  int32_t ScanMolFormula(std::string_view mform);

  /// Reads one formula part (optional mass number, element symbol, optional count) of
  /// `Instring` from the 1-based character position `index`, which is left on the character
  /// that ended the part (one past the end at the end of the text; a position below 1 reads
  /// from 1). Case does not matter and letters in a row form one symbol: "C H4" and "C1H4"
  /// are methane, "CH4" reads the symbol "CH" and fails, "CO2" is cobalt. "D" is hydrogen of
  /// mass 2. On success returns true with the atomic number in `AtNr`, the mass number in
  /// `AtWt` (the element's nominal weight when none is written) and the count in `AtNum`
  /// (1 when none or 0 is written; numbers saturate at 2147483647). On failure (no symbol, or
  /// not an element) returns false, sets `AtNr` to 0 and leaves `AtWt` and `AtNum` alone.
  bool ScanNextFormPart(std::string_view Instring, int32_t& index, int32_t& AtNr, int32_t& AtWt,
                        int32_t& AtNum) const;

  /// Replaces the entries by the parts of `Instring`, without brackets (the first bracket
  /// ends the parse); stops at the first unreadable part and after 20 entries. Leaves the
  /// `MolFormula` text alone. Repaints.
  void ReadFromString(std::string_view Instring);

  /// The formula as text, each entry followed by one blank: symbol and count ("H2 O ") for
  /// any `fmt` but 1, mass number, symbol and count ("1H2 16O ") for `fmt` 1. Hydrogen of
  /// mass 2 prints as "D"; an entry with count 0 or a bad atomic number prints as nothing.
  /// Empty when the formula has no entries.
  std::string AsString(int32_t fmt) const;

  /// Empties the formula: no entries, all 20 cleared, empty `MolFormula` text. Repaints.
  void Clear();

  /// The entries as a formula value.
  Formula Value() const;
  /// Replaces the entries by those of `Value` and repaints; refused (false, the reason in
  /// `Why`, nothing changed) when it does not fit the 20-entry byte record (see
  /// `Formula::ToRecord`). Leaves the `MolFormula` text alone.
  bool SetValue(const Formula& Value, std::string* Why = nullptr);

  // --- Comparison and weights -------------------------------------------------------------

  /// Compares the compositions, counting each (atomic number, mass number) pair over all
  /// entries: 0 the same, 1 this formula has more and nowhere less, 2 the other has more and
  /// nowhere less, -1 each has more of something, -2 when either formula has no entries.
  int32_t CompareTo(const TMolForm& OtherFormula) const;

  /// Average molecular weight: per entry the element's average weight, or the isotope's exact
  /// mass (`IsotopeMass`) where the mass number differs from the element's nominal weight,
  /// times the count; elements without an average weight add nothing (see
  /// `ChemMolWgtComplete`). 0 for no entries.
  double ChemMolWgt() const;
  /// True when every element of the formula with a count has an average weight (or is an
  /// isotope entry), so that `ChemMolWgt` is the whole weight.
  bool ChemMolWgtComplete() const;
  /// Exact molecular weight: per entry the exact mass of its isotope (`IsotopeMass`: the
  /// element's nominal isotope for its nominal weight) times the count. 0 for no entries.
  double ExactMolWgt() const;
  /// Nominal molecular weight from the entries' own mass numbers. 0 for no entries.
  int32_t NominalMolWgt() const;

  // --- Formula search by mass -------------------------------------------------------------

  /// Sets up a search: target `mass`, tolerance `tol` of the exact test, and the bounds.
  /// Entry i of the search is `HighF`'s element and mass number with the count running from
  /// `HighF.AtCnt[i]` down to `LowF.AtCnt[i]` (bounds match by position; only the counts of
  /// `LowF` are used; a lower count above the upper one gives the upper count only).
  /// The current formula is left alone. Always returns true; an upper bound with no entries
  /// or more than 20 leaves a search that finds nothing.
  bool InitFindFormula(double mass, double tol, const TFormulaRec& LowF, const TFormulaRec& HighF);

  /// Finds the next combination of counts, in the search order, whose nominal mass (sum of
  /// mass number times count) equals the target rounded to the nearest integer (halves to
  /// even) and, with `CheckPlausibility`, that passes the plausibility rule
  /// H + F + Cl + Br + I <= 2 C + N + 2. On success the combination becomes the current
  /// formula (all entries of the upper bound, zero counts included) and true is returned.
  /// Each call resumes after the combination the last one delivered. False when no
  /// combination is left (also right after the very last combination was delivered), with
  /// the formula left as it was; the call after a False starts the search again from the
  /// beginning. False at once, touching nothing, when no search is set up. Repaints after
  /// a search.
  bool FindFormulaNominalMass(bool CheckPlausibility);
  /// As `FindFormulaNominalMass`, with the exact test: |exact mass - target| < tolerance,
  /// the exact mass summed from each entry's isotope mass (`IsotopeMass` of its element and
  /// mass number).
  bool FindFormulaExactMass(bool CheckPlausibility);

  // --- Display ----------------------------------------------------------------------------

  /// Horizontal placement of the drawing. Setting a new value runs the repaint step.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  /// Background colour when not transparent. Setting a new value paints at once.
  TColor ColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor Value);
  /// The same setter under its other spelling, for hosts written against it.
  void SetColorBakG(TColor Value) { SetColorBkg(Value); }
  /// Text colour. Setting a new value paints at once.
  TColor ColorTxt() const { return FColorTxt; }
  void SetColorTxt(TColor Value);
  /// When mass numbers are drawn. Setting a new value runs the repaint step.
  TIsotVisib IsotopeVis() const { return FIsotVis; }
  void SetIsotVis(TIsotVisib Value);
  /// Draw the `MolFormula` text as given instead of the formula. Setting a new value runs
  /// the repaint step.
  bool ShowAsText() const { return FShowAsText; }
  void SetShowAsText(bool Value);
  /// Leave the background untouched. Setting True invalidates, setting False paints.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  /// Draw hydrogen of mass 2 as "D". Setting a new value runs the repaint step.
  bool UseDeuterium() const { return FUseDeuterium; }
  void SetUseDeuter(bool Value);

  /// The repaint step.
  void ShowIt();

  /// From another `TMolForm`: copies the formula, the `MolFormula` text, the search state,
  /// the colours and the display flags (not position, size, font or events), then runs the
  /// repaint step. Any other source is left to the inherited `Assign`, which refuses it.
  void Assign(const TPersistent* Source) override;

  /// Sets the control's height to the one `Paint` gives it, twice the height of "M" in the
  /// small size of `Font`, measured with the real fonts; draws nothing and asks for no
  /// repaint. For a host that sizes its picture before the control first paints.
  void FitHeight();

  /// Draws the formula onto `Canvas()`, unless the control is hidden outside a designer.
  /// Without a host canvas nothing is drawn: the paint becomes a repaint request (to the
  /// host's handler, or remembered in `PaintPending`), and the height waits for the first
  /// paint on a canvas (or `FitHeight`). On a canvas:
  /// element symbols in the font's size N, counts as subscripts and mass numbers (by
  /// `IsotopeVis`; never for a "D") as superscripts in the size Round(N x 0.8) + 1, or the
  /// `MolFormula` text as given when `ShowAsText` is set. First sets the control's height to
  /// twice the height of "M" in the small size (without asking for another repaint). Placed by
  /// `Alignment`: a formula wider than the control is cut at the right when left-justified,
  /// keeps its right end when right-justified and its middle when centred. An opaque control
  /// fills its area with `ColorBkg`; a transparent one changes only the text's pixels, which
  /// take `ColorTxt`. Leaves the canvas's copy mode at `cmSrcCopy` and its font at `Font`.
  void Paint() override;

protected:
  /// Into a `TMolForm`: `Dest->Assign(this)`; any other destination is refused.
  void AssignTo(TPersistent* Dest) const override;

  /// Text of one entry: for 1 <= `AtNum` <= 103 and `AtCnt` >= 1, the symbol ("D" for
  /// hydrogen of mass 2) and the count when above 1, preceded by the mass number when
  /// `Fmt` is 1 ("13C", "2D2", "H4"); empty otherwise.
  std::string ChemElem(int32_t AtNum, int32_t AtWgt, int32_t AtCnt, uint8_t Fmt) const;

  /// One find call: the nominal test when `NominalMass` is true, else the exact test.
  bool FindFormulaIntern(bool NominalMass, bool CheckPlausibility);

  /// Most fits the search keeps for one block of combinations (those sharing the count of the
  /// first entry) before it walks that block combination by combination instead; 262144
  /// unless set. Changes the speed and memory of the search, never its results.
  void LimitSearchBlock(size_t MaxFits);

  /// Count of entry `idx` in the combination the next find call starts from; 0 outside
  /// 1 to the number of search entries.
  int32_t PermutCnt(int32_t idx) const;

  /// An off-screen picture that `Paint` draws on.
  class TPaintSurface {
  public:
    virtual ~TPaintSurface() = default;
    virtual TCanvas& Canvas() = 0;
  };
  /// Makes an off-screen picture of `Width` x `Height` pixels for `Paint`: a white `TBitmap`.
  /// `Paint` asks for the background picture first, then the text picture and its mask. A
  /// subclass may hand out other surfaces, such as canvases that record the drawing.
  virtual std::unique_ptr<TPaintSurface> CreatePaintSurface(int32_t Width, int32_t Height);

private:
  /// `Invalidate` when transparent, `Paint` at once otherwise.
  void RepaintStep();
  /// Moves the search counts to the next fitting combination; false with the counts back at
  /// the upper bounds when there is none. The mass test can be met.
  bool SeekWithBlocks(bool NominalMass, bool CheckPlausibility);
  /// Appends an entry unless the formula is full; false when it is.
  bool AppendEntry(int32_t AtNum, int32_t AtWgt, int32_t AtCnt);

  TAlignment FAlignment;
  TColor FColorBkg;
  TColor FColorTxt;
  int32_t FBFLeng;
  Array1<int32_t, 20> FPermutCnt;
  double FMassBForm;
  double FTolBForm;
  bool FUseDeuterium;
  bool FShowAsText;
  bool FTransparent;
  std::string FFormulStr;
  Array1<uint8_t, 20> FAtNum;
  Array1<uint8_t, 20> FAtWgt;
  Array1<uint8_t, 20> FAtCnt;
  TIsotVisib FIsotVis;
  TFormulaRec FLowBForm;
  TFormulaRec FHighBForm;
  /// Set when a find call delivered the last combination of the search: the next call
  /// reports the end instead of starting over.
  bool FSearchEnded;
  /// What the search found in its current block, kept between find calls (derived from the
  /// fields above and rebuilt when they change).
  std::unique_ptr<formula_search::SearchBlock> FSearchBlock;
};

} // namespace vormi
