// TMolForm as an object and a control: defaults, entry accessors, Clear, the display setters
// with their repaint rules, and Assign.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "molform_probe.h"
#include "platform/Graphics.h"

namespace vormi {
namespace {

using testing::EntriesOf;
using testing::Entry;
using testing::ProbeMolForm;

TEST(MolFormDefaults, WaterCentredOnButtonFace) {
  ProbeMolForm f;
  EXPECT_EQ(f.Width(), 120);
  EXPECT_EQ(f.Height(), 28);
  EXPECT_EQ(f.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(f.ColorTxt(), 0x000000u);
  EXPECT_EQ(f.ColorBkg(), 0xFF00000Fu);
  EXPECT_EQ(f.IsotopeVis(), TIsotVisib::ivSpecial);
  EXPECT_TRUE(f.UseDeuterium());
  EXPECT_FALSE(f.ShowAsText());
  EXPECT_FALSE(f.Transparent());
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{1, 1, 2}, {8, 16, 1}}));
  EXPECT_EQ(f.AsString(0), "H2 O ");
  EXPECT_EQ(f.ClassName(), "TMolForm");
  // The constructor does not paint.
  EXPECT_EQ(f.Paints, 0);
  // No search is set up: a find call finds nothing and leaves the water alone.
  EXPECT_FALSE(f.FindFormulaExactMass(false));
  EXPECT_FALSE(f.FindFormulaNominalMass(true));
  EXPECT_EQ(f.AsString(0), "H2 O ");
}

TEST(MolFormDefaults, OwnerFreesTheControl) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* f = new TMolForm(owner.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(f->Owner(), owner.get());
  owner.reset(); // the sanitizer build reports a leak or double free otherwise
}

TEST(EntryAccessors, IndicesAndValuesOutOfRangeChangeNothing) {
  ProbeMolForm f;
  const std::vector<Entry> water{{1, 1, 2}, {8, 16, 1}};
  f.SetAtNum(1, 104);
  f.SetAtNum(1, 0);
  f.SetAtNum(0, 6);
  f.SetAtNum(3, 6);
  f.SetAtWgt(3, 12);
  f.SetAtCnt(-1, 12);
  f.SetNumAtoms(0);
  f.SetNumAtoms(21);
  f.SetNumAtoms(-7);
  EXPECT_EQ(EntriesOf(f), water);
  for (int32_t idx : {0, -1, 3, 20, 21, 1000}) {
    SCOPED_TRACE(idx);
    EXPECT_EQ(f.GetAtNum(idx), 0);
    EXPECT_EQ(f.GetAtWgt(idx), 0);
    EXPECT_EQ(f.GetAtCnt(idx), 0);
  }
  EXPECT_EQ(f.Paints + f.Invalidates, 0) << "accessors do not repaint";
}

TEST(EntryAccessors, SettersStoreTheLowByte) {
  ProbeMolForm f;
  f.SetAtCnt(1, 300);
  f.SetAtWgt(2, 256 + 18);
  f.SetAtCnt(2, -1);
  f.SetAtNum(2, 103);
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{1, 1, 44}, {103, 18, 255}}));
}

// Growing the formula keeps whatever the entries beyond the old length held.
TEST(EntryAccessors, NumAtomsNeitherClearsNorInitialises) {
  ProbeMolForm f;
  f.SetMolFormula("C2 H6 O");
  f.SetNumAtoms(1);
  EXPECT_EQ(f.AsString(0), "C2 ");
  f.SetNumAtoms(3);
  EXPECT_EQ(f.AsString(0), "C2 H6 O ");
  f.Clear();
  f.SetNumAtoms(3);
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST(Clear, EmptiesFormulaAndTextAndRepaints) {
  ProbeMolForm f;
  f.SetShowAsText(true);
  f.ResetCounts();
  f.Clear();
  EXPECT_EQ(f.NumAtoms(), 0);
  EXPECT_EQ(f.AsString(1), "");
  EXPECT_EQ(f.Paints, 1);
  // MolFormula text is empty too: copying the control shows it.
  ProbeMolForm g;
  g.Assign(&f);
  EXPECT_EQ(g.GetMolFormula(), "");
}

// Which operations repaint, and how: Paint at once unless transparent, then Invalidate.
TEST(RepaintStep, FormulaOperationsFollowTransparency) {
  struct Case {
    const char* Name;
    void (*Run)(ProbeMolForm&);
  };
  const Case cases[] = {
      {"MolFormula", [](ProbeMolForm& f) { f.SetMolFormula("C H4"); }},
      {"ScanMolFormula", [](ProbeMolForm& f) { f.ScanMolFormula("C H4"); }},
      {"ReadFromString", [](ProbeMolForm& f) { f.ReadFromString("C H4"); }},
      {"Clear", [](ProbeMolForm& f) { f.Clear(); }},
      {"ShowIt", [](ProbeMolForm& f) { f.ShowIt(); }},
  };
  for (const auto& c : cases) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (transparent ? " transparent" : " opaque"));
      ProbeMolForm f;
      f.SetTransparent(transparent);
      f.ResetCounts();
      c.Run(f);
      EXPECT_GE(transparent ? f.Invalidates : f.Paints, 1);
      EXPECT_EQ(transparent ? f.Paints : f.Invalidates, 0);
    }
  }
}

TEST(DisplaySetters, SameValueDoesNothingNewValueRepaints) {
  struct Case {
    const char* Name;
    void (*SetSame)(ProbeMolForm&);
    void (*SetNew)(ProbeMolForm&);
    bool PaintsEvenWhenTransparent;
  };
  const Case cases[] = {
      {"Alignment", [](ProbeMolForm& f) { f.SetAlignment(TAlignment::taCenter); },
       [](ProbeMolForm& f) { f.SetAlignment(TAlignment::taRightJustify); }, false},
      {"IsotopeVis", [](ProbeMolForm& f) { f.SetIsotVis(TIsotVisib::ivSpecial); },
       [](ProbeMolForm& f) { f.SetIsotVis(TIsotVisib::ivAlways); }, false},
      {"ShowAsText", [](ProbeMolForm& f) { f.SetShowAsText(false); },
       [](ProbeMolForm& f) { f.SetShowAsText(true); }, false},
      {"UseDeuterium", [](ProbeMolForm& f) { f.SetUseDeuter(true); },
       [](ProbeMolForm& f) { f.SetUseDeuter(false); }, false},
      {"ColorTxt", [](ProbeMolForm& f) { f.SetColorTxt(0x000000); },
       [](ProbeMolForm& f) { f.SetColorTxt(0x0000FF); }, true},
      {"ColorBkg", [](ProbeMolForm& f) { f.SetColorBkg(clBtnFace); },
       [](ProbeMolForm& f) { f.SetColorBakG(0xFFFFFF); }, true},
  };
  for (const auto& c : cases) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (transparent ? " transparent" : " opaque"));
      ProbeMolForm f;
      f.SetTransparent(transparent);
      f.ResetCounts();
      c.SetSame(f);
      EXPECT_EQ(f.Paints + f.Invalidates, 0);
      c.SetNew(f);
      const bool paints = !transparent || c.PaintsEvenWhenTransparent;
      EXPECT_EQ(f.Paints, paints ? 1 : 0);
      EXPECT_EQ(f.Invalidates, paints ? 0 : 1);
    }
  }
}

TEST(DisplaySetters, TransparentInvalidatesOnPaintsOff) {
  ProbeMolForm f;
  f.SetTransparent(false);
  EXPECT_EQ(f.Paints + f.Invalidates, 0);
  f.SetTransparent(true);
  EXPECT_TRUE(f.Transparent());
  EXPECT_EQ(f.Invalidates, 1);
  EXPECT_EQ(f.Paints, 0);
  f.SetTransparent(false);
  EXPECT_EQ(f.Paints, 1);
}

TEST(Assign, CopiesFormulaTextSearchAndDisplayButNotGeometry) {
  ProbeMolForm source;
  source.SetMolFormula("13C2 H6 O");
  source.SetAlignment(TAlignment::taLeftJustify);
  source.SetColorTxt(0x00FF00);
  source.SetColorBkg(0x123456);
  source.SetIsotVis(TIsotVisib::ivNone);
  source.SetUseDeuter(false);
  source.SetShowAsText(true);
  source.SetBounds(5, 6, 300, 40);
  // A search half way through: the copy continues where the source stands.
  source.InitFindFormula(16, 0.05, testing::MakeRec({{6, 12, 0}, {1, 1, 0}, {8, 16, 0}}),
                         testing::MakeRec({{6, 12, 2}, {1, 1, 8}, {8, 16, 1}}));
  ASSERT_TRUE(source.FindFormulaNominalMass(false));
  const std::vector<Entry> firstFound = EntriesOf(source);
  source.SetMolFormula("13C2 H6 O");
  source.SetTransparent(true);

  ProbeMolForm copy;
  copy.Assign(&source);
  EXPECT_EQ(EntriesOf(copy), EntriesOf(source));
  EXPECT_EQ(copy.Alignment(), TAlignment::taLeftJustify);
  EXPECT_EQ(copy.ColorTxt(), 0x00FF00u);
  EXPECT_EQ(copy.ColorBkg(), 0x123456u);
  EXPECT_EQ(copy.IsotopeVis(), TIsotVisib::ivNone);
  EXPECT_FALSE(copy.UseDeuterium());
  EXPECT_TRUE(copy.ShowAsText());
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.Width(), 120);
  EXPECT_EQ(copy.Left(), 0);
  EXPECT_EQ(copy.Invalidates, 1) << "the repaint step with the copied transparency";
  EXPECT_EQ(copy.Paints, 0);

  // Same search state: both deliver the same next formula.
  ASSERT_TRUE(source.FindFormulaNominalMass(false));
  ASSERT_TRUE(copy.FindFormulaNominalMass(false));
  EXPECT_EQ(EntriesOf(copy), EntriesOf(source));
  EXPECT_NE(EntriesOf(copy), firstFound);

  // AssignTo goes the other way.
  ProbeMolForm target;
  copy.AssignTo(&target);
  EXPECT_EQ(EntriesOf(target), EntriesOf(copy));
  EXPECT_EQ(target.ColorBkg(), 0x123456u);
  TFont font;
  EXPECT_THROW(copy.AssignTo(&font), EConvertError);
}

TEST(Assign, OtherClassesAreRefused) {
  ProbeMolForm f;
  TFont font;
  EXPECT_THROW(f.Assign(&font), EConvertError);
  EXPECT_THROW(f.Assign(nullptr), EConvertError);
  EXPECT_THROW(font.Assign(&f), EConvertError);
  EXPECT_EQ(f.AsString(0), "H2 O ");
  f.Assign(&f); // itself: nothing changes
  EXPECT_EQ(f.AsString(0), "H2 O ");
}

} // namespace
} // namespace vormi
