#include "platform/TextFile.h"

#include <fstream>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace vormi {
namespace {

std::vector<std::string> AllLines(TextFile& f) {
  std::vector<std::string> lines;
  while (!f.Eof())
    lines.push_back(f.ReadLn());
  return lines;
}

TEST(TextFileTest, LineEndsOfEveryKindSplitLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LF", "a\nbb\n", {"a", "bb"}},
      {"CR LF", "a\r\nbb\r\n", {"a", "bb"}},
      {"lone CR", "a\rbb\r", {"a", "bb"}},
      {"last line without end", "a\nbb", {"a", "bb"}},
      {"empty lines kept", "\n\nx\n", {"", "", "x"}},
      {"empty text", "", {}},
      {"mixed", "a\r\n\rb\nc", {"a", "", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = TextFile::FromString(c.text);
    EXPECT_EQ(AllLines(f), c.lines);
    EXPECT_EQ(f.ReadLn(), ""); // reading at the end gives an empty line, no error
  }
}

TEST(TextFileTest, FreeFormatNumbersSkipBlanksAndLineEnds) {
  auto f = TextFile::FromString("  12\t-7\r\n\n  +3 1.5e2 -.25 2.\n  x");
  EXPECT_EQ(f.ReadInteger(), 12);
  EXPECT_EQ(f.ReadInteger(), -7);
  EXPECT_EQ(f.ReadInteger(), 3);
  EXPECT_DOUBLE_EQ(f.ReadFloat(), 150.0);
  EXPECT_DOUBLE_EQ(f.ReadFloat(), -0.25);
  EXPECT_DOUBLE_EQ(f.ReadFloat(), 2.0);
  // The position stays just after the number: the rest of the line is still there.
  EXPECT_TRUE(f.Eoln());
  f.SkipLn();
  EXPECT_EQ(f.ReadChar(), ' ');
}

TEST(TextFileTest, NotANumberRaisesInOutError) {
  struct Case {
    const char* text;
    bool integer;
  };
  const Case cases[] = {{"abc", true},  {"12abc", true}, {"1.5", true},    {"99999999999", true},
                        {"--1", true},  {"+", true},     {"1.2.3", false}, {"inf", false},
                        {"nan", false}, {"e5", false},   {"0x10", false},  {"1e999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = TextFile::FromString(c.text);
    try {
      if (c.integer)
        f.ReadInteger();
      else
        f.ReadFloat();
      FAIL() << "no error raised";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 106);
    }
  }
}

TEST(TextFileTest, NumberAtEndOfFileReadsZero) {
  auto f = TextFile::FromString("  \n ");
  EXPECT_EQ(f.ReadInteger(), 0);
  EXPECT_EQ(f.ReadFloat(), 0.0);
  EXPECT_TRUE(f.Eof());
}

TEST(TextFileTest, ReadCharGivesLineEndsAndCtrlZAtEnd) {
  auto f = TextFile::FromString("a\nb");
  EXPECT_EQ(f.ReadChar(), 'a');
  EXPECT_TRUE(f.Eoln());
  EXPECT_EQ(f.ReadChar(), '\n');
  EXPECT_EQ(f.ReadChar(), 'b');
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadChar(), '\x1a');
  EXPECT_EQ(f.ReadChar(), '\x1a');
}

TEST(TextFileTest, SeekEofSkipsTrailingBlankLines) {
  auto f = TextFile::FromString("7 \n \r\n\t\n");
  EXPECT_EQ(f.ReadInteger(), 7);
  EXPECT_FALSE(f.Eof());
  EXPECT_TRUE(f.SeekEof());
}

TEST(TextFileTest, LineNumberCountsLineEnds) {
  auto f = TextFile::FromString("1\r\n2\n3\r4");
  f.SkipLn();
  f.SkipLn();
  EXPECT_EQ(f.LineNumber(), 2);
  try {
    auto g = TextFile::FromString("1\n2\nbad");
    g.ReadInteger();
    g.ReadInteger();
    g.ReadInteger();
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

TEST(TextFileTest, FileLinesCrossingBlockBoundariesAndHugeLines) {
  vormi::testing::TempDir dir;
  const std::string path = dir.File("big.txt");
  std::vector<std::string> expected;
  {
    std::ofstream out(path, std::ios::binary);
    // Lines of many lengths so line ends (CR LF among them) land on every
    // offset of the read blocks, plus one line of 1 MB.
    for (int i = 0; i < 20000; ++i) {
      std::string line(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
      expected.push_back(line);
      out << line << (i % 3 == 0 ? "\r\n" : "\n");
    }
    std::string huge(1 << 20, 'x');
    expected.push_back(huge);
    out << huge << "\r\n"
        << "tail";
    expected.push_back("tail");
  }
  auto f = TextFile::OpenRead(path);
  EXPECT_EQ(AllLines(f), expected);
  EXPECT_EQ(f.LineNumber(), 20001);
}

TEST(TextFileTest, CarriageReturnAtBlockEndPairsWithFollowingLineFeed) {
  vormi::testing::TempDir dir;
  const std::string path = dir.File("cr.txt");
  const size_t block = 1 << 18;
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(block - 1, 'a') << "\r\n"
        << "b\n";
  }
  auto f = TextFile::OpenRead(path);
  EXPECT_EQ(f.ReadLn().size(), block - 1);
  EXPECT_EQ(f.ReadLn(), "b");
  EXPECT_TRUE(f.Eof());
}

TEST(TextFileTest, WriteThenReadBack) {
  vormi::testing::TempDir dir;
  const std::string path = dir.File("out.txt");
  {
    auto f = TextFile::OpenWrite(path);
    f.WriteLn("first");
    f.Write("second ");
    f.Write('!');
    f.WriteLn();
    f.Close();
    EXPECT_FALSE(f.IsOpen());
  }
  {
    auto f = TextFile::OpenAppend(path);
    f.WriteLn("third");
  } // the destructor flushes
  auto f = TextFile::OpenRead(path);
  EXPECT_EQ(AllLines(f), (std::vector<std::string>{"first", "second !", "third"}));
}

TEST(TextFileTest, InMemoryWriting) {
  auto f = TextFile::InMemory();
  f.WriteLn("x");
  f.Write("y");
  EXPECT_EQ(f.Text(), "x\ny");
}

TEST(TextFileTest, WrongModeOrClosedFileRaises) {
  struct Case {
    const char* name;
    int expectedCode;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"read closed", 103,
       [] {
         TextFile f;
         f.ReadLn();
       }},
      {"eof closed", 103,
       [] {
         TextFile f;
         (void)f.Eof();
       }},
      {"write to reader", 105,
       [] {
         auto f = TextFile::FromString("a");
         f.WriteLn("b");
       }},
      {"read from writer", 104,
       [] {
         auto f = TextFile::InMemory();
         f.ReadInteger();
       }},
      {"read after close", 103,
       [] {
         auto f = TextFile::FromString("1");
         f.Close();
         f.ReadInteger();
       }},
      {"missing file", 2, [] { TextFile::OpenRead("/nonexistent/vormi/file.txt"); }},
      {"unwritable", 2, [] { TextFile::OpenWrite("/nonexistent/vormi/file.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.action();
      FAIL() << "no error raised";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.expectedCode);
    }
  }
}

TEST(TextFileTest, BinaryContentIsReadSafely) {
  std::string binary;
  for (int i = 0; i < 4096; ++i)
    binary.push_back(static_cast<char>((i * 131) & 0xFF));
  auto f = TextFile::FromString(binary);
  size_t total = 0;
  while (!f.Eof())
    total += f.ReadLn().size();
  EXPECT_LT(total, binary.size());
}

TEST(TextFileTest, MovedFileKeepsItsPosition) {
  auto f = TextFile::FromString("1\n2\n");
  f.SkipLn();
  TextFile g = std::move(f);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(g.ReadInteger(), 2);
}

} // namespace
} // namespace vormi
