// Splitting an SD file into records a block at a time: the records, their
// numbers and first lines are those of reading the file line by line, whatever
// the line ends, wherever the blocks end, record by record or chunk by chunk.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli.h"
#include "platform/TextNumbers.h"
#include "structure_input.h"
#include "temp_dir.h"

using namespace vormi;
using namespace vormi::cli;

namespace {

struct ExpectedRecord {
  int64_t Number = 0, FirstLine = 0;
  std::string Text;
};

/// The records as a line-by-line reader finds them: lines end at LF, CR LF or
/// CR; a record runs through a line that is "$$$$" between blanks; what follows
/// the last such line is a record when it holds more than blanks.
std::vector<ExpectedRecord> RecordsLineByLine(const std::string& Text) {
  std::vector<ExpectedRecord> records;
  ExpectedRecord current{1, 1, ""};
  int64_t line = 1;
  for (size_t at = 0; at < Text.size();) {
    size_t end = at;
    while (end < Text.size() && Text[end] != '\n' && Text[end] != '\r')
      ++end;
    const std::string_view content(Text.data() + at, end - at);
    at = end;
    if (at < Text.size())
      at += Text[at] == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n' ? 2 : 1;
    current.Text += std::string(content) + "\n";
    ++line;
    if (text::TrimBlanks(content) == "$$$$") {
      records.push_back(current);
      current = {current.Number + 1, line, ""};
    }
  }
  if (!text::TrimBlanks(current.Text).empty()) records.push_back(current);
  return records;
}

/// A text of records from lines that are or look like record ends, long lines
/// and blank ones, with every kind of line end.
std::string RandomSdText(std::mt19937& Random, size_t Bytes) {
  const std::string lines[] = {"  5  4  0  0  0  0            999 V2000",
                               "",
                               "   ",
                               "$$$$",
                               "  $$$$ \t",
                               "$$$$$",
                               "x$$$$",
                               "$$$",
                               "$$$$ x",
                               "> <NAME>",
                               "value $$$$ in a value",
                               std::string(5000, 'c')};
  const std::string ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
  std::string text;
  while (text.size() < Bytes) {
    text += lines[Random() % std::size(lines)];
    text += ends[Random() % std::size(ends)];
  }
  if (Random() % 2) text += "last line without an end";
  return text;
}

void ExpectSame(const SdRecordText& Got, const ExpectedRecord& Want) {
  EXPECT_EQ(Got.Number, Want.Number);
  EXPECT_EQ(Got.FirstLine, Want.FirstLine) << "record " << Want.Number;
  EXPECT_TRUE(Got.Text == Want.Text) << "record " << Want.Number;
}

} // namespace

TEST(SdRecordSplitter, GivesTheRecordsOfALineByLineReading) {
  vormi::testing::TempDir dir;
  std::mt19937 random(12);
  for (const size_t bytes : {0, 1, 100, 40000, 1500000}) {
    for (int round = 0; round < 3; ++round) {
      const std::string text = RandomSdText(random, bytes);
      SCOPED_TRACE(std::to_string(bytes) + " bytes, round " + std::to_string(round));
      std::ofstream(dir.File("in.sdf"), std::ios::binary) << text;
      const std::vector<ExpectedRecord> want = RecordsLineByLine(text);

      TextFile byRecord = TextFile::OpenRead(dir.File("in.sdf"));
      SdRecordSplitter records(byRecord, 1, 1);
      SdRecordText record;
      size_t count = 0;
      while (records.Next(record)) {
        ASSERT_LT(count, want.size());
        ExpectSame(record, want[count++]);
      }
      EXPECT_EQ(count, want.size());

      TextFile byChunk = TextFile::OpenRead(dir.File("in.sdf"));
      SdRecordSplitter chunks(byChunk, 1, 1);
      RecordChunk chunk;
      count = 0;
      while (chunks.NextChunk(chunk)) {
        ASSERT_FALSE(chunk.Records.empty());
        // The records are the chunk's text, one after the other.
        EXPECT_EQ(chunk.Records.front().Text.data(), chunk.Text.data());
        EXPECT_EQ(chunk.Records.back().Text.data() + chunk.Records.back().Text.size(),
                  chunk.Text.data() + chunk.Text.size());
        for (const SdRecordText& r : chunk.Records) {
          ASSERT_LT(count, want.size());
          ExpectSame(r, want[count++]);
        }
      }
      EXPECT_EQ(count, want.size());
    }
  }
}

TEST(SdRecordSplitter, ARecordPastTheLimitRaisesNamingItAfterTheRecordsBeforeIt) {
  const std::string good = "a\n\n\n$$$$\n";
  const std::string big = good + good + std::string(3 << 20, 'x') + "\n$$$$\n";
  for (const bool byChunk : {false, true}) {
    SCOPED_TRACE(byChunk ? "chunks" : "records");
    TextFile f = TextFile::FromString(big);
    SdRecordSplitter records(f, 1, 1, 1 << 20);
    size_t given = 0;
    try {
      SdRecordText record;
      RecordChunk chunk;
      while (byChunk ? records.NextChunk(chunk) : records.Next(record))
        given += byChunk ? chunk.Records.size() : 1;
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, kInputTooLargeCode);
      EXPECT_NE(
          std::string(e.what()).find("Record 3 of the text (from line 9) is longer than 1 MiB"),
          std::string::npos)
          << e.what();
    }
    EXPECT_EQ(given, 2u);
  }
  // Within the limit the record is read.
  TextFile g = TextFile::FromString(std::string(3 << 20, 'x') + "\n$$$$\n");
  SdRecordSplitter whole(g, 1, 1, 4 << 20);
  SdRecordText record;
  ASSERT_TRUE(whole.Next(record));
  EXPECT_EQ(record.Text.size(), (3u << 20) + 6);
  EXPECT_EQ(MaxSDRecordBytes, size_t{256} << 20);
}

TEST(SdRecordSplitter, ALastLineWithoutLineEndIsToldAndBlankTextIsNoRecord) {
  struct Case {
    const char* Name;
    std::string Text;
    size_t Records;
    bool LastUnterminated;
  };
  const Case cases[] = {
      {"last record without $$$$, line end kept", "a\n$$$$\nb\nc\n", 2, false},
      {"last line without line end", "a\n$$$$\nb\nc", 2, true},
      {"blank lines after the last record", "a\n$$$$\n\n  \n\n", 1, false},
      {"only line ends", "\n\n\r\n\n", 0, false},
      {"NUL bytes", std::string(1000, '\0'), 0, false},
      {"nothing", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TextFile f = TextFile::FromString(c.Text);
    SdRecordSplitter records(f);
    SdRecordText record;
    size_t count = 0;
    while (records.Next(record)) {
      ++count;
      EXPECT_EQ(record.Text.back(), '\n');
      if (count < c.Records) continue;
      // The last record (its text is valid until the next call).
      EXPECT_EQ(record.Unterminated, c.LastUnterminated);
      EXPECT_EQ(record.AsRead().back() == '\n', !c.LastUnterminated);
    }
    EXPECT_EQ(count, c.Records);
  }
}
