// Where a text file's bytes come from: gzip files (one member or several, cut
// or damaged), standard input, a caller's text read in place, and a leading
// byte-order mark.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

#include "gzip_text.h"
#include "platform/TextFile.h"
#include "temp_dir.h"

namespace vormi {
namespace {

using testing::GzipOf;
using testing::TempDir;

std::string AllText(TextFile& f) {
  std::string text;
  while (!f.Eof())
    text += f.ReadLn() + "\n";
  return text;
}

std::string Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir.File(name), std::ios::binary) << bytes;
  return dir.File(name);
}

/// Lines longer than the read block and many short ones, CR LF and LF ends.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 40000; ++i)
    text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  text += std::string(300000, 'x') + "\n";
  return text;
}

std::string WithLfEnds(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

TEST(TextFileSources, GzipReadsAsThePlainText) {
  TempDir dir;
  const std::string text = LongText();
  const std::string half = text.substr(0, text.size() / 2), rest = text.substr(text.size() / 2);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", text},
      {"one gzip member", GzipOf(text)},
      {"two members one after the other", GzipOf(half) + GzipOf(rest)},
      {"an empty member between", GzipOf(half) + GzipOf("") + GzipOf(rest)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::OpenRead(Write(dir, "t", c.bytes));
    EXPECT_EQ(AllText(f), WithLfEnds(text));
  }
}

TEST(TextFileSources, CutOrDamagedGzipRaisesInsteadOfEndingEarly) {
  TempDir dir;
  const std::string text = LongText();
  const std::string gz = GzipOf(text);
  std::string flipped = gz;
  flipped[gz.size() / 2] = static_cast<char>(flipped[gz.size() / 2] ^ 0x55);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"magic only", gz.substr(0, 2)},
      {"cut in the header", gz.substr(0, 7)},
      {"cut in the data", gz.substr(0, gz.size() / 2)},
      {"cut in the trailer", gz.substr(0, gz.size() - 3)},
      {"damaged data", flipped},
      {"bytes after the last member", gz + "trailing text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::OpenRead(Write(dir, "t.gz", c.bytes));
    try {
      const std::string read = AllText(f);
      ADD_FAILURE() << "read " << read.size() << " bytes without an error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 100);
      EXPECT_NE(std::string(e.what()).find("t.gz"), std::string::npos) << e.what();
    }
  }
}

TEST(TextFileSources, ByteOrderMarkAtTheStartIsSkipped) {
  TempDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  const std::string text = bom + "Name\n" + bom + "kept inside\n";
  const std::string expected = "Name\n" + bom + "kept inside\n";
  TextFile fromString = TextFile::FromString(text);
  EXPECT_EQ(AllText(fromString), expected);
  TextFile fromView = TextFile::FromView(text);
  EXPECT_EQ(AllText(fromView), expected);
  TextFile file = TextFile::OpenRead(Write(dir, "bom.txt", text));
  EXPECT_EQ(AllText(file), expected);
  TextFile gz = TextFile::OpenRead(Write(dir, "bom.gz", GzipOf(text)));
  EXPECT_EQ(AllText(gz), expected);
  TextFile onlyMark = TextFile::OpenRead(Write(dir, "mark.txt", bom));
  EXPECT_TRUE(onlyMark.Eof());
}

TEST(TextFileSources, ViewOfACallersTextReadsInPlace) {
  const std::string text = "  12 3.5\nsecond line\r\nlast";
  TextFile view = TextFile::FromView(text);
  EXPECT_EQ(view.ReadInteger(), 12);
  EXPECT_DOUBLE_EQ(view.ReadFloat(), 3.5);
  view.SkipLn();
  EXPECT_EQ(view.ReadLnView().data(), text.data() + 9); // no copy
  TextFile moved = std::move(view);
  EXPECT_EQ(moved.ReadLn(), "last");
  EXPECT_TRUE(moved.Eof());
}

TEST(TextFileSources, StandardInputPlainOrGzipAndLeftOpen) {
  TempDir dir;
  for (const bool gzip : {false, true}) {
    SCOPED_TRACE(gzip ? "gzip" : "plain");
    const std::string path = Write(dir, "in", gzip ? GzipOf("a\nb\n") : std::string("a\nb\n"));
    const int saved = ::dup(STDIN_FILENO);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
    {
      TextFile in = TextFile::OpenStandardInput();
      EXPECT_EQ(in.FileName(), "-");
      EXPECT_EQ(AllText(in), "a\nb\n");
    }
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1); // still open after the text file closed
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
  }
}

TEST(TextFileSources, BytesReadAsTheyAreAfterTheLinesRead) {
  // Lines first, then the rest in blocks of odd sizes: the bytes are the
  // text's, unpacked from gzip and after a byte-order mark, line ends untouched.
  const std::string text = LongText();
  const std::string bom = "\xEF\xBB\xBF";
  TempDir dir;
  const struct {
    const char* Label;
    std::string Bytes;
  } sources[] = {
      {"plain", text},
      {"gzip", GzipOf(text)},
      {"byte-order mark", bom + text},
      {"gzip of a byte-order mark", GzipOf(bom + text)},
  };
  for (const auto& source : sources) {
    for (const bool inMemory : {false, true}) {
      SCOPED_TRACE(std::string(source.Label) + (inMemory ? ", in memory" : ", file"));
      if (inMemory && source.Bytes != text) continue; // a text in memory is plain
      TextFile f = inMemory ? TextFile::FromString(source.Bytes)
                            : TextFile::OpenRead(Write(dir, "in", source.Bytes));
      EXPECT_EQ(f.ReadLn(), "line 0");
      EXPECT_EQ(f.ReadLn(), "line 1"); // a CR LF line: the bytes go on after its LF
      const std::string rest = text.substr(std::string("line 0\nline 1\r\n").size());
      std::string read;
      for (size_t block = 1;; block = block * 7 % 100003 + 1) {
        std::string buffer(block, '?');
        const size_t got = f.ReadBytes(buffer.data(), block);
        if (got == 0) break;
        ASSERT_LE(got, block);
        read.append(buffer, 0, got);
      }
      EXPECT_EQ(read.size(), rest.size());
      EXPECT_TRUE(read == rest);
      EXPECT_TRUE(f.Eof());
      char c = 0;
      EXPECT_EQ(f.ReadBytes(&c, 1), 0u);
    }
  }
  // A first read of bytes also tells gzip and the mark.
  TextFile f = TextFile::OpenRead(Write(dir, "first", GzipOf(bom + "abc\n")));
  std::string buffer(16, '?');
  buffer.resize(f.ReadBytes(buffer.data(), buffer.size()));
  EXPECT_EQ(buffer, "abc\n");
}

TEST(TextFileSources, ALineOverTheLimitRaisesNamingItWhateverTheSource) {
  // A short line, then one just past the limit: with and without a line end,
  // from memory, a file, gzip and a device that never ends.
  TempDir dir;
  const std::string longLine(MaxTextLineBytes + 1, 'x');
  const std::string plain = Write(dir, "long.txt", "short\n" + longLine);
  const std::string packed = Write(dir, "long.gz", GzipOf("short\n" + longLine + "\n"));
  struct Source {
    const char* name;
    std::function<TextFile()> open;
    bool shortFirst; // a line "short" comes first
  };
  const Source sources[] = {
      {"memory, line end", [&] { return TextFile::FromString("short\n" + longLine + "\n"); }, true},
      {"plain file, no line end", [&] { return TextFile::OpenRead(plain); }, true},
      {"gzip file", [&] { return TextFile::OpenRead(packed); }, true},
      {"device of zeros", [] { return TextFile::OpenRead("/dev/zero"); }, false},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    TextFile f = source.open();
    if (source.shortFirst) {
      EXPECT_EQ(f.ReadLn(), "short");
    }
    try {
      f.ReadLnView();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, kInputTooLargeCode);
      EXPECT_NE(std::string(e.what()).find("is longer than 64 MiB, the longest line read"),
                std::string::npos)
          << e.what();
    }
  }
  // A line of exactly the limit is read.
  TextFile exact = TextFile::FromString(std::string(MaxTextLineBytes, 'y') + "\n");
  EXPECT_EQ(exact.ReadLnView().size(), MaxTextLineBytes);
}

TEST(TextFileSources, FolderIsRefusedWithItsReason) {
  TempDir dir;
  try {
    TextFile::OpenRead(dir.Path().string());
    ADD_FAILURE() << "a folder opened as a text file";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 2);
    EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
  }
}

} // namespace
} // namespace vormi
