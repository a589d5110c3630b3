#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "sibling/Vormi_filesys.h"
#include "sibling/Vormi_streams.h"
#include "sibling/Vormi_stringl.h"
#include "sibling/Vormi_univconst.h"
#include "temp_dir.h"

namespace vormi {
namespace {

TEST(StripLTBlanksTest, RemovesBlanksAtBothEnds) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {{"", ""},         {"   ", ""},
                        {" a b ", "a b"}, {"\t50-00-0\r", "50-00-0"},
                        {"x", "x"},       {"\n> <MW>  \n", "> <MW>"}};
  for (const auto& c : cases)
    EXPECT_EQ(StripLTBlanks(c.in), c.out) << "[" << c.in << "]";
}

TEST(BoolToStrTest, FormatOneGivesWords) {
  EXPECT_EQ(BoolToStr(true, 1), "True");
  EXPECT_EQ(BoolToStr(false, 1), "False");
  EXPECT_EQ(BoolToStr(true, 0), "1");
}

TEST(ReadLnStreamTest, ReadsEveryLineAndFlagsTheEnd) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"last line without end", "a\nbc", {"a", "bc"}},
      {"trailing line end", "a\nbc\n", {"a", "bc"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"blank lines", "\n\n", {"", ""}},
      {"long line", std::string(2000, 'q') + "\r\nz", {std::string(2000, 'q'), "z"}},
      {"CR LF across a chunk end", std::string(511, 'k') + "\r\nz", {std::string(511, 'k'), "z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream s(c.text);
    std::vector<std::string> lines;
    bool end = false;
    while (!end)
      lines.push_back(ReadLnStream(s, end, 0));
    EXPECT_EQ(lines, c.lines);
  }
  TStringStream empty("");
  bool end = false;
  EXPECT_EQ(ReadLnStream(empty, end, 0), "");
  EXPECT_TRUE(end);
}

TEST(ReadLnStreamTest, LeavesTheStreamRightAfterTheLine) {
  TStringStream s("12\n34\n");
  bool end = false;
  ReadLnStream(s, end, 0);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_FALSE(end);
}

TEST(AppendToTextFileTest, CreatesAndAppends) {
  vormi::testing::TempDir dir;
  const std::string path = dir.File("trace.txt");
  EXPECT_TRUE(AppendToTextFile(path, "one"));
  EXPECT_TRUE(AppendToTextFile(path, "two"));
  EXPECT_TRUE(AppendTextToFile(path, "three\nfour\n"));
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "one\ntwo\nthree\nfour\n");
  EXPECT_FALSE(AppendToTextFile(dir.File("missing/dir/x.txt"), "lost"));
}

TEST(UnivConstTest, MaxDoubleExceedsAnyDistance) {
  EXPECT_GT(uc_MaxDouble, 1e308);
  EXPECT_TRUE(std::isfinite(uc_MaxDouble));
}

} // namespace
} // namespace vormi
