/*
 * Tests for the runtime layer: Round's ties-to-even rounding and saturation, the seeded Random
 * generator, one-based Array1, component ownership and designing state, Assign's class checks,
 * graphic control invalidation, memory, string and file streams, and UTF-8 decoding. The Random
 * tests set the global RandSeed first, so their draws do not depend on tests run earlier. The file
 * stream test works in a TempDir, so the files it creates stay out of shared folders.
 */
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "platform/Array1.h"
#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/Utf8.h"
#include "temp_dir.h"

namespace vormi {
namespace {

TEST(RoundTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int64_t expected;
  };
  // Ties go to the even neighbour on both signs (2.5 gives 2, -2.5 gives -2), values beyond the
  // int64 range saturate at INT64_MAX or INT64_MIN, and NaN gives 0.
  const Case cases[] = {{0.5, 0},         {1.5, 2},   {2.5, 2},           {-0.5, 0},
                        {-1.5, -2},       {-2.5, -2}, {2.49, 2},          {2.51, 3},
                        {55.2, 55},       {-3.7, -4}, {1e300, INT64_MAX}, {-1e300, INT64_MIN},
                        {std::nan(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Round(c.value), c.expected);
  }
}

TEST(RoundTest, AgreesWithNearbyintAtEveryMagnitude) {
  // Whole numbers and halves near the powers of two where the spacing of
  // doubles changes (2^52 above all), the values next to them, and random
  // values of every magnitude, of both signs.
  std::vector<double> values;
  // At e = 52 the spacing of doubles reaches 1, so p + 0.5 is no longer representable there; the
  // list covers both sides of that boundary and the neighbours of each value.
  for (int e = 0; e <= 64; ++e) {
    const double p = std::ldexp(1.0, e);
    // The second nextafter target, 2v+1, lies beyond v, so each value also contributes its
    // neighbour on the far side from zero.
    for (const double v : {p, p + 0.5, p - 0.5, p + 1.5, p - 1.5})
      for (const double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v + 1)})
        values.insert(values.end(), {x, -x});
  }
  std::mt19937_64 random(52);
  for (int i = 0; i < 100000; ++i) {
    // random() % 70 gives 0..69, so the magnitudes run from 2^-4 up to 2^65, past the int64 range.
    const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 70) - 4);
    const double v = std::uniform_real_distribution<>(-1, 1)(random) * magnitude;
    // floor(v) + 0.5 adds a halfway value next to each random one, where a double can hold it.
    values.insert(values.end(), {v, std::floor(v) + 0.5});
  }
  for (const double v : values) {
    const double r = std::nearbyint(v);
    // The reference saturates the same way Round must: 0x1p63 is 2^63, one past INT64_MAX, while
    // -2^63 itself converts exactly.
    const int64_t expected = r >= 0x1p63   ? INT64_MAX
                             : r < -0x1p63 ? INT64_MIN
                                           : static_cast<int64_t>(r);
    ASSERT_EQ(Round(v), expected) << std::hexfloat << v;
  }
}

TEST(RandomTest, SeededSequenceRepeatsAndStaysInRange) {
  // RandSeed is global state; resetting it must replay the same 1000 draws.
  RandSeed = 12345;
  std::vector<int32_t> first;
  for (int i = 0; i < 1000; ++i)
    first.push_back(Random(10));
  RandSeed = 12345;
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(Random(10), first[static_cast<size_t>(i)]);
  std::array<int, 10> seen{};
  for (int v : first) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++seen[static_cast<size_t>(v)];
  }
  // 1000 draws over 10 values average 100 each, so 50 is a loose lower bound.
  for (int count : seen)
    EXPECT_GT(count, 50); // roughly uniform
  // Zero and negative ranges give 0 rather than failing.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

TEST(RandomTest, KnownSequenceOfTheGenerator) {
  // seed' = seed * 134775813 + 1 (mod 2^32); result = high 32 bits of seed' * n.
  RandSeed = 0;
  // Seed 0 becomes 0 * 134775813 + 1 = 1, and the high 32 bits of 1 * 1000 are 0; next, 134775814
  // * 1000 / 2^32 is about 31.4, giving 31.
  EXPECT_EQ(Random(1000), 0); // seed 1
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(Random(1000), 31); // seed 134775814
  EXPECT_EQ(RandSeed, 134775814u);
}

TEST(Array1Test, IndicesRunFromOne) {
  // Index 1 maps to data()[0] and index 3 to data()[2].
  Array1<uint8_t, 3> a{};
  for (auto v : a)
    EXPECT_EQ(v, 0);
  a[1] = 7;
  a[3] = 9;
  EXPECT_EQ(a.data()[0], 7);
  EXPECT_EQ(a.data()[2], 9);
  EXPECT_EQ(a.size(), 3u);
}

class Counted : public TComponent {
public:
  // The shared counter goes up on construction and down on destruction, so the test sees which
  // destructors ran.
  Counted(TComponent* owner, int& alive) : TComponent(owner), FAlive(alive) { ++FAlive; }
  ~Counted() override { --FAlive; }

private:
  int& FAlive;
};

TEST(ComponentTest, OwnerDestroysWhatItOwns) {
  int alive = 0;
  auto* owner = new Counted(nullptr, alive);
  auto* a = new Counted(owner, alive);
  // Deleting a also destroys this grandchild, taking alive from 4 to 2.
  new Counted(a, alive); // owned by a, so destroyed with it
  new Counted(owner, alive);
  EXPECT_EQ(alive, 4);
  EXPECT_EQ(owner->ComponentCount(), 2);
  delete a; // leaves the owner's list
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
  EXPECT_EQ(alive, 0);
}

TEST(ComponentTest, DesigningStatePassesToOwnedComponents) {
  TComponent owner(nullptr);
  // The owner lives on the stack and frees the child when it goes out of scope.
  auto* child = new TComponent(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(child->Designing());
  owner.SetDesigning(false);
  EXPECT_FALSE(child->Designing());
}

TEST(PersistentTest, AssignBetweenUnrelatedClassesRaises) {
  TPersistent a, b;
  // Plain TPersistent refuses every source, null included; TFont takes another TFont's size and
  // colour but refuses a plain TPersistent.
  EXPECT_THROW(a.Assign(&b), EConvertError);
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
  TFont f1, f2;
  f2.SetSize(14);
  f2.SetColor(0x0000FF);
  f1.Assign(&f2);
  EXPECT_EQ(f1.Size(), 14);
  EXPECT_EQ(f1.Color(), 0x0000FFu);
  EXPECT_THROW(f1.Assign(&a), EConvertError);
}

TEST(GraphicControlTest, ChangesInvalidateThroughTheHost) {
  TGraphicControl control(nullptr);
  int requests = 0;
  control.SetBounds(0, 0, 100, 50);
  // SetBounds marks a paint pending even before any invalidate handler is set.
  EXPECT_TRUE(control.PaintPending());
  control.SetOnInvalidate([&](TGraphicControl*) { ++requests; });
  control.SetWidth(100); // unchanged: no request
  EXPECT_EQ(requests, 0);
  // The clamp from 50 to 0 is a change and counts as one request; hiding the control counts the
  // second.
  control.SetHeight(-5); // negative sizes become 0
  EXPECT_EQ(control.Height(), 0);
  control.SetVisible(false);
  EXPECT_EQ(requests, 2);
}

TEST(StreamTest, MemoryStreamReadWriteSeek) {
  TMemoryStream s;
  s.WriteString("hello world");
  EXPECT_EQ(s.Size(), 11);
  s.SetPosition(6);
  char buf[16] = {};
  // Read returns only the bytes that are there: from position 6 of 11 that is 5.
  EXPECT_EQ(s.Read(buf, 100), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(s.Read(buf, 10), 0);
  // Seeking before the start clamps to 0.
  EXPECT_EQ(s.Seek(-100, TSeekOrigin::soCurrent), 0);
  s.SetSize(5);
  EXPECT_EQ(s.Size(), 5);
}

TEST(StreamTest, StringStreamGivesItsData) {
  TStringStream s("abc");
  s.Seek(0, TSeekOrigin::soEnd);
  s.WriteString("def");
  EXPECT_EQ(s.DataString(), "abcdef");
}

TEST(StreamTest, FileStreamRoundTripAndOpenFailure) {
  vormi::testing::TempDir dir;
  const std::string path = dir.File("s.bin");
  {
    TFileStream out(path, TFileMode::fmCreate);
    out.WriteString("0123456789");
  }
  TFileStream in(path, TFileMode::fmOpenRead);
  EXPECT_EQ(in.Size(), 10);
  in.SetPosition(4);
  char c = 0;
  EXPECT_EQ(in.Read(&c, 1), 1);
  EXPECT_EQ(c, '4');
  TMemoryStream copy;
  // A count of 0 copies the whole stream from its start, whatever the position: 10 bytes, although
  // the read left in at 5.
  copy.CopyFrom(in, 0);
  EXPECT_EQ(copy.Size(), 10);
  EXPECT_THROW(TFileStream("/nonexistent/vormi/x", TFileMode::fmOpenRead), EInOutError);
}

TEST(Utf8Test, DecodesWellFormedAndPassesStrayBytesThrough) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> codes;
  };
  // A stray continuation, a truncated lead byte and an overlong form each decode one byte at a
  // time as that byte's value, and Utf8Length counts them the same way.
  const Case cases[] = {
      {"ascii", "aZ", {'a', 'Z'}},
      {"two-byte", "\xC2\x80\xC3\xBF", {0x80, 0xFF}},
      {"three-byte", "\xE2\x82\xAC", {0x20AC}},
      {"stray continuation", "\x80x", {0x80, 'x'}},
      {"truncated at end", "a\xC3", {'a', 0xC3}},
      {"overlong", "\xC0\xAF", {0xC0, 0xAF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> got;
    for (size_t off = 0; off < c.text.size();)
      got.push_back(DecodeUtf8(c.text, off));
    EXPECT_EQ(got, c.codes);
    EXPECT_EQ(Utf8Length(c.text), c.codes.size());
  }
  std::string out;
  AppendUtf8(out, 0xE9);
  EXPECT_EQ(out, "\xC3\xA9");
  EXPECT_EQ(Utf8Offset("\xC3\xA9"
                       "ab",
                       2),
            2u);
  // A count past the end clamps to the text's byte length.
  EXPECT_EQ(Utf8Offset("ab", 9), 2u);
  EXPECT_EQ(Utf8Offset("ab", 0), 0u);
}

} // namespace
} // namespace vormi
