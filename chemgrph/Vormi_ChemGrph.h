// The structure view: a light-weight control that owns one connection table and
// draws it as a 2-D structure diagram, fitted into its area with an optional 3-D
// frame, in four display modes; it tells the host which atom is under the pointer,
// finds the ring or chain nearest to a point, and can relax a drawing by a random
// layout search.
//
// Structure coordinates map to pixels through the transform of the last drawing:
// pixel = Round(coordinate x scale + offset), the same scale on both axes, y not
// flipped (a larger y is drawn lower), z not drawn. Round goes half to even.
// Nothing here raises an error: bad atom indices are ignored by setters and read as
// 0, and no input makes a drawing or a search read or write outside its data.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Export.h"
#include "sibling/Vormi_types.h"

namespace vormi {

/// Which atoms get labels and what a label shows.
enum class TCGDispMode : uint8_t {
  dmSkeleton,   ///< labels only on atoms without bonds and charged atoms
  dmHeteroOnly, ///< labels on every atom that is not carbon, plus as in skeleton mode
  dmAllAtoms,   ///< labels on every atom
  dmNumbers     ///< every atom labelled with its index
};

/// Side of the clip rectangle.
enum class TDirection : uint8_t { diLeft, diTop, diRight, diBottom };

/// Raised on every pointer move: the closest atom (0 for an empty table), its
/// distance and the pointer position, both in structure units, and the keys held.
using TMoveOverStructEvent =
    std::function<void(TObject* Sender, int32_t ClosestAtom, double Dist, TShiftState Shift,
                       double rMousePosX, double rMousePosY)>;

/// The world-to-screen transform of a drawing.
struct TTransForm {
  double Scale; ///< pixels per structure unit; 0 when the drawing collapsed
  double XOffs; ///< pixel x of the structure point x = 0
  double YOffs; ///< pixel y of the structure point y = 0
};

/// Moves the end (X1, Y1) along the line to the border of a box of half width W1
/// and half height H1 centred on it, and (X2, Y2) to the border of a box of W2, H2;
/// a box of size 0 leaves its end where it is. The ends move by the full box also
/// when the boxes overlap (the ends then cross). Safe for any input: intermediate
/// values are 64-bit and the results are held within the int32 range.
VORMI_API void ClipLineAtLabels(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, int32_t W1,
                                int32_t H1, int32_t W2, int32_t H2);

/// How `TChemGraph::DrawPicture` draws: the look of picture files.
struct TPictureStyle {
  bool Transparent = false;    ///< leave the background as it is
  TColor Background = clWhite; ///< filled behind the molecule unless `Transparent`
  TColor BondColor = clBlack;  ///< bonds, and labels when `ElementColors` is off
  bool ElementColors = true;   ///< labels in `ElementColor` of their element
};

/// The colour of an element's label in pictures: H grey, B orange-brown, N blue,
/// O red, F and Cl green, Br dark red, I purple, S yellow-brown, P and Se orange,
/// Si ochre, Na and K violet, Mg and Ca dark green, Fe rust, Cu copper, Zn slate,
/// Pt and Hg grey-blue, Au gold; every other element (carbon included) black.
VORMI_API TColor ElementColor(int32_t AtNum);

/// The structure view control.
///
/// Paint draws everything into an off-screen bitmap of the control's size (through
/// `PaintOffScreen`) and copies it onto `Canvas()` in one `Draw`. Every change that
/// `Structure` notifies repaints at once, unless `SuppressPaint` is set.
class VORMI_API TChemGraph : public TGraphicControl {
public:
  /// A 300 x 200 control: skeleton mode, maroon structure on the button face,
  /// raised frame (ordinal 3), mean bond at most 30 pixels, clip rectangle
  /// (0, 0, 800, 600), empty `Structure`. Does not paint.
  explicit TChemGraph(TComponent* AOwner);
  /// Frees `Structure`.
  ~TChemGraph() override;

  std::string ClassName() const override { return "TChemGraph"; }

  /// The displayed molecule, created and owned by the control (never free it; a
  /// handler of your own on its `OnChange` cuts the automatic repaint).
  TCTab* Structure = nullptr;

  // --- Properties: a setter given the value the property has does nothing; -------
  // --- a new value is stored and the control paints at once. ------------------------

  /// Background colour (initially the button face, 0xFF00000F).
  TColor ColorBkg() const { return FColorBakG; }
  void SetColorBakG(TColor Value);
  /// Frame colours: ordinal 0 fixed gray and white lines, any other ordinal the
  /// system's button shadow and highlight colours.
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  /// Colour of bonds and of the labels of atoms without a colour of their own
  /// (initially maroon, 0x000080).
  TColor ColorStructure() const { return FMolColor; }
  void SetMolColor(TColor Value);
  TCGDispMode DisplayMode() const { return FDispMode; }
  void SetDispMode(TCGDispMode Value);
  /// Frame by ordinal: 0 none, 1 gray outline, 2 sunken, 3 raised, 4 and 5 double
  /// lines, 6 and above a plain outline.
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  /// Upper limit of the mean bond length on screen in pixels (initially 30); 0 or
  /// less: no limit.
  int32_t MaxBondLeng() const { return FMaxBondLeng; }
  void SetMaxbondleng(int32_t Value);
  /// Draw coordinates as pixels (scale 1, no offsets) instead of fitting them.
  bool DrawUnscaled() const { return FDrawAsIs; }
  void SetDrawAsIs(bool Value);
  /// While true, `Paint` does nothing; setting it back to false paints once.
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);

  const TMoveOverStructEvent& OnMoveOverStruct() const { return FOnMMvInChart; }
  void SetOnMoveOverStruct(TMoveOverStructEvent Handler) { FOnMMvInChart = std::move(Handler); }

  // --- Per-atom display attributes (atoms 1 to Structure->NAtoms()) ------------------

  /// The atom's own colour (the low 26 bits of its display word), also while the
  /// atom is drawn in `ColorStructure`; 0 for a bad index.
  TColor GetAtColor(int32_t AtIx) const;
  /// Gives the atom a colour of its own (only the low 26 bits are kept, so a system
  /// colour cannot be given to one atom); keeps its label style; paints. A bad
  /// index does nothing.
  void SetAtColor(int32_t AtIx, TColor Value);
  /// Label style, 0 to 7: 1 bold, 2 inverse (background colour on a box of the
  /// label colour), 4 italic; 0 for a bad index.
  uint8_t GetVisAttrib(int32_t AtIx) const;
  /// Stores `Value` shifted into bits 28 and up of the display word (a value of 8 or
  /// more also sets bit 31, the atom falls back to `ColorStructure`); paints. A bad
  /// index does nothing.
  void SetVisAttrib(int32_t AtIx, uint8_t Value);

  /// Clip rectangle in pixels, used only by drawings made with clipping on. No
  /// repaint. An index outside the four sides reads 0 and is not stored.
  int32_t GetClipBoundary(TDirection ix) const;
  void SetClipBoundary(TDirection ix, int32_t ClipVal);

  /// The transform of the last drawing (initially scale 1, offsets 0). Every
  /// drawing replaces it, `ShowMoleculeInABox` into a foreign box included; the
  /// pointer handling maps pixels back through it.
  const TTransForm& TransForm() const { return FTransForm; }

  // --- Drawing ------------------------------------------------------------------------

  /// Draws the control (nothing while `SuppressPaint` is set, or while the control
  /// is hidden outside a form designer). Without a host canvas nothing is drawn and
  /// the transform stays: the paint becomes a repaint request (to the host's
  /// handler, or remembered in `PaintPending`).
  void Paint() override;

  /// Draws the structure fitted into the box (`llx`, `lly`)-(`urx`, `ury`) of any
  /// canvas, edge to edge, with no background and no frame; the mean bond is at
  /// most `MaxBondLeng` units long when that is above 0. The canvas keeps the font
  /// "Courier New" at the computed size. A reversed box turns the picture by half a
  /// circle; an empty box (scale 0) draws nothing and records the collapse.
  void ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode DispMode, int32_t llx, int32_t lly,
                          int32_t urx, int32_t ury, int32_t MaxBondLeng);

  /// Draws the structure as picture files show it into the box of `Width` x
  /// `Height` pixels at (`Left`, `Top`) of a Cairo canvas (a bitmap's, a page's or a
  /// window's): the background unless transparent; labels on every atom that is not
  /// carbon and on carbons that need one (charged, isotopic, radical, alone, the
  /// centre of an allene or ketene), in element colours, with their hydrogens on
  /// the side away from the bonds (H3N-, -NH3), mass numbers as superscripts before
  /// the symbol and charges and radicals after it; wedge, hash and wavy bonds from
  /// the kept stereo marks (`GetBondStereo`), narrow at the atom the mark is drawn
  /// from; antialiased lines and a font (at least half a bond high) that scale with
  /// the bond, the molecule and its labels filling the box less a margin of 4% of
  /// its smaller side, one bond at most half that side long. Stores the transform
  /// for the pointer handling. Coordinates are drawn as they are (y downward); a
  /// canvas without Cairo gets `ShowMoleculeInABox` in hetero mode.
  void DrawPicture(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                   const TPictureStyle& Style = {});

  /// The label boxes of the last drawing in pixels, entry i - 1 for atom i (an
  /// empty rectangle for an atom without a label): filled by `DrawPicture`, emptied
  /// by the classic drawing. Labels that would overlap are drawn smaller until no two
  /// boxes overlap (down to a quarter of their size, for atoms almost at one point).
  const std::vector<TRect>& LabelBoxes() const { return FLabelBoxes; }

  // --- Pointer --------------------------------------------------------------------------

  /// A pointer move in pixels: raises `OnMouseMove` first, then `OnMoveOverStruct`
  /// with the closest atom to the position mapped back through `TransForm()`; a
  /// position inside a label box of the last drawing (`LabelBoxes`) reports that
  /// label's atom, so the hydrogens of H3N- belong to their nitrogen.
  /// While the last drawing collapsed (scale 0), no position maps back: the event
  /// reports atom 0, distance `uc_MaxDouble` and the position (0, 0).
  void PointerMove(uint32_t Keys, int16_t XPos, int16_t YPos) override;

  /// The ring nearest to (x, y), in structure units, into `Ring`: the only smallest
  /// ring of the nearest atom, or, when two or more smallest rings pass through it,
  /// the ring with the smallest city-block distance sum among the smallest rings of
  /// the six nearest atoms (the first collected on a tie; at most 100 candidates).
  /// `Ring.RingSize` is 0 when the nearest atom is in no ring or the table is
  /// empty. Resets every atom's `AtFlag`.
  void FindRingNextToCursor(float x, float y, RingType& Ring);
  /// The unbranched chain through the atom with at most two bonds nearest to
  /// (x, y), into `ChainAtoms`, from the end with the smaller x to the end with the
  /// larger x; each end is a chain end or the first branch atom. A closed ring with
  /// no end is returned once around, starting and ending with the nearest atom.
  /// Returns the number of atoms (at most 63). An empty table, or one without
  /// atoms of at most two bonds, gives 1 with the entry 0.
  int32_t FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms);

  // --- Layout ---------------------------------------------------------------------------

  /// Moves atoms at random in the drawing plane, 100 x NAtoms attempts, keeping a
  /// move whenever the layout score (bonds near `IdealDist`, 1-3 pairs near
  /// 1.732 x `IdealDist`, other pairs far apart) does not get worse. Uses the
  /// platform's `Random`, so `RandSeed` fixes the result. An empty table or a
  /// negative `IdealDist` changes nothing and draws no random numbers. Set
  /// `SuppressPaint` around the call: every accepted move repaints.
  void OptimizeMolShape(int32_t IdealDist);

protected:
  /// The handler of `Structure`'s change event: paints.
  void StructureHasChanged(TObject* Sender);
  /// Calls `OnMoveOverStruct` when a handler is set.
  void MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX,
                      double rMousePosY);

  /// What `Paint` draws into its off-screen bitmap, onto any canvas of W x H
  /// pixels: background, frame, then the "no structure loaded" message or the
  /// structure (as it is, or fitted into the area less an 8-pixel margin).
  void PaintOffScreen(TCanvas& Canvas, int32_t W, int32_t H);
  /// The frame by `FrameStyle` on a W x H canvas.
  void DrawFrame(TCanvas& Canvas, int32_t W, int32_t H);

  /// Draws bonds and labels with the given transform, which it stores as
  /// `TransForm()`; `ClipIt` keeps bonds and labels inside the clip rectangle.
  /// Restores brush style and colour, pen colour and mode and font colour.
  void DrawMolRaw(TCGDispMode DispMode, double ScaleFact, double XOffs, double YOffs, bool ClipIt,
                  TCanvas& Canvas);
  /// The bonds of atom `AtIx` (with `OnceOnly` only those to higher-numbered
  /// partners), each shortened at the label boxes that `DispMode` gives its ends.
  void DrawConnections(int32_t AtIx, bool OnceOnly, TCGDispMode DispMode, double ScaleFact,
                       double XOffs, double YOffs, bool ClipIt, TCanvas& Canvas);
  /// One bond from (X1, Y1) to (X2, Y2) of `BondType` (1 to 4; others draw
  /// nothing), ended at label boxes of `LabelLen` characters of `HalfHeight`
  /// pixels half width each (no box for length 0).
  void DrawBond(TCanvas& Canvas, int32_t HalfHeight, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                int32_t BondType, int32_t LabelLen1, int32_t LabelLen2, bool ClipIt);
  /// The label of one atom centred on its screen point, in its colour and style.
  void DispElemSymb(int32_t AtIx, TCGDispMode DispMode, double ScaleFact, double XOffs,
                    double YOffs, bool ClipIt, TCanvas& Canvas);
  /// The label text of an atom: its symbol, the hydrogens nitrogen, phosphorus,
  /// oxygen and sulfur carry, and the charge sign, into `Symb`; returns its length
  /// in characters. A bad index gives "" and 0.
  int32_t ConstructElemSymb(int32_t AtIx, std::string& Symb) const;

private:
  /// The transform that fits the structure's extents into a box of `BoxW` x `BoxH`
  /// pixels centred on (`MidX`, `MidY`), its mean bond at most `MaxBond` pixels
  /// when that is above 0; `FontSize` gets the label size that goes with it (8 to
  /// 20). The scale is 0 when the structure collapses to a point (an empty box, or
  /// extents that are not finite); the offsets are then `MidX` and `MidY`.
  TTransForm FitIntoBox(double BoxW, double BoxH, double MidX, double MidY, int32_t MaxBond,
                        int32_t& FontSize) const;

  TColor FColorBakG;
  TColor FMolColor;
  TColor FColBlackLine;
  TColor FColGrayLine;
  TColor FColWhiteLine;
  TColorScheme FColorScheme;
  TTransForm FTransForm;
  int32_t FMaxBondLeng;
  TMoveOverStructEvent FOnMMvInChart;
  TFrameStyle FFrameStyle;
  std::array<int32_t, 4> FClipBounds; // indexed by TDirection
  TCGDispMode FDispMode;
  bool FSuppressPaint;
  bool FDrawAsIs;
  std::vector<TRect> FLabelBoxes;
};

} // namespace vormi
