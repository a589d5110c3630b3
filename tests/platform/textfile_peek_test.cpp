// Looking at the current line of a text file without moving on.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/TextFile.h"
#include "temp_dir.h"

using namespace vormi;

TEST(TextFilePeek, LeavesThePositionWhereItWas) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : end == "\r\n" ? "CR LF" : "CR");
    TextFile f = TextFile::FromString("  1.5 x" + end + "second" + end + "last");
    EXPECT_EQ(f.PeekLnView(), "  1.5 x");
    EXPECT_EQ(f.PeekLnView(), "  1.5 x");
    EXPECT_EQ(f.LineNumber(), 0);
    EXPECT_DOUBLE_EQ(f.ReadFloat(), 1.5);
    EXPECT_EQ(f.PeekLnView(), " x");
    f.SkipLn();
    EXPECT_EQ(f.LineNumber(), 1);
    EXPECT_EQ(f.PeekLnView(), "second");
    EXPECT_EQ(f.ReadLn(), "second");
    EXPECT_EQ(f.PeekLnView(), "last");
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(f.ReadLn(), "last");
    EXPECT_EQ(f.PeekLnView(), "");
    EXPECT_TRUE(f.Eof());
  }
}

TEST(TextFilePeek, LinesAcrossBufferRefills) {
  // Lines longer than the read block, and a CR LF split across two blocks.
  vormi::testing::TempDir dir;
  const std::string path = dir.File("long.txt");
  const std::string longLine(300000, 'a');
  std::string text;
  for (int i = 0; i < 3; ++i)
    text += longLine + std::to_string(i) + "\r\n";
  std::ofstream(path, std::ios::binary) << text;
  TextFile f = TextFile::OpenRead(path);
  for (int i = 0; i < 3; ++i) {
    const std::string expected = longLine + std::to_string(i);
    EXPECT_EQ(f.PeekLnView(), expected);
    EXPECT_EQ(f.ReadLn(), expected);
  }
  EXPECT_TRUE(f.Eof());
}

TEST(TextFilePeek, ALineReadCanBeUnreadOnce) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : end == "\r\n" ? "CR LF" : "CR");
    TextFile f = TextFile::FromString("  1.5 x" + end + end + "last");
    std::string_view line;
    ASSERT_TRUE(f.NextLine(line));
    EXPECT_EQ(line, "  1.5 x");
    EXPECT_EQ(f.LineNumber(), 1);
    f.UnreadLn();
    EXPECT_EQ(f.LineNumber(), 0);
    EXPECT_DOUBLE_EQ(f.ReadFloat(), 1.5);
    f.UnreadLn(); // not right after a line read: nothing happens
    EXPECT_EQ(f.ReadLn(), " x");
    ASSERT_TRUE(f.NextLine(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(f.NextLine(line));
    EXPECT_EQ(line, "last");
    f.UnreadLn(); // the last line, without a line end
    EXPECT_EQ(f.LineNumber(), 2);
    EXPECT_EQ(f.ReadLn(), "last");
    EXPECT_FALSE(f.NextLine(line)) << "the end is no line";
    EXPECT_EQ(line, "");
    f.UnreadLn();
    EXPECT_TRUE(f.Eof());
  }
}

TEST(TextFilePeek, UnreadAcrossBufferRefills) {
  // Every line of a file larger than the read block, read, unread and read
  // again, with CR LF pairs that fall on block boundaries.
  vormi::testing::TempDir dir;
  const std::string path = dir.File("lines.txt");
  std::string text;
  for (int i = 0; text.size() < 700000; ++i)
    text += std::string(static_cast<size_t>(i % 97), 'a') + std::to_string(i) + "\r\n";
  std::ofstream(path, std::ios::binary) << text;
  TextFile f = TextFile::OpenRead(path);
  std::string_view line;
  for (int i = 0; f.NextLine(line); ++i) {
    const std::string expected = std::string(static_cast<size_t>(i % 97), 'a') + std::to_string(i);
    ASSERT_EQ(line, expected);
    f.UnreadLn();
    ASSERT_EQ(f.LineNumber(), i);
    ASSERT_EQ(f.ReadLn(), expected);
  }
}
