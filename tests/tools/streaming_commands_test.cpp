// The structure commands read record by record: gzip files and standard input
// give the rows of the plain file, --jobs N gives the bytes of --jobs 1, and
// the first row comes out before the input has ended. JSON output is parsed.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "gzip_text.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using testing::RunVormiIn;
using testing::SamplePath;
using testing::Slurp;
using testing::TempDir;
using testing::WriteFile;

/// The samples, then records that are refused (cut inside its bond block) or
/// read with notes (an atom symbol that names no element), then the samples
/// again: every path of the record loop.
std::string MixedSdText() {
  const std::string samples = Slurp(SamplePath("samples.sdf"));
  const std::string ethanol = Slurp(SamplePath("ethanol.mol"));
  std::string unknown = ethanol;
  unknown.replace(unknown.find(" O "), 3, " Xx");
  const std::string cut = ethanol.substr(0, ethanol.find("M  END")) + "$$$$\n";
  std::string text = samples;
  for (int i = 0; i < 40; ++i)
    text += (i % 7 == 3 ? cut : i % 5 == 1 ? unknown + "$$$$\n" : samples);
  return text;
}

std::vector<nlohmann::json> JsonLines(const std::string& Text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(StreamingCommands, GzipAndStandardInputGiveTheRowsOfTheFile) {
  TempDir dir;
  const std::string text = MixedSdText();
  const std::string half = text.substr(0, text.find("$$$$\n", text.size() / 2) + 5);
  const std::string plain = WriteFile(dir, "m.sdf", text);
  const std::string gz = WriteFile(dir, "m.sdf.gz", testing::GzipOf(text));
  const std::string members =
      WriteFile(dir, "two.gz", testing::GzipOf(half) + testing::GzipOf(text.substr(half.size())));
  const auto expected = RunVormiIn(dir, "sdf --jobs 1 " + plain);
  ASSERT_EQ(expected.code, 1); // the cut records
  struct Case {
    const char* name;
    std::string args, input;
  };
  const Case cases[] = {
      {"gzip file", "sdf --jobs 1 " + gz, ""},
      {"gzip members one after the other", "sdf --jobs 1 " + members, ""},
      {"standard input", "sdf --jobs 1 -", text},
      {"gzip on standard input", "sdf --jobs 1 -", Slurp(gz)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = RunVormiIn(dir, c.args, c.input);
    EXPECT_EQ(o.code, expected.code);
    EXPECT_EQ(o.out, expected.out);
  }
  // A gzip file cut short is an error after the rows of the records it held.
  const std::string gzBytes = Slurp(gz);
  const auto cut =
      RunVormiIn(dir, "sdf " + WriteFile(dir, "cut.gz", gzBytes.substr(0, gzBytes.size() / 2)));
  EXPECT_EQ(cut.code, 1);
  EXPECT_NE(cut.err.find("ends inside a gzip member"), std::string::npos) << cut.err;
  EXPECT_EQ(expected.out.compare(0, cut.out.size(), cut.out), 0);
}

TEST(StreamingCommands, JobsGiveTheBytesOfOneJob) {
  TempDir dir;
  const std::string sd = WriteFile(dir, "m.sdf", MixedSdText());
  const std::string query = SamplePath("benzene.mol");
  for (const std::string& args :
       {"sdf " + sd, "sdf --json " + sd, "sdf --props MELTP,densi " + sd, "sdf --out - " + sd,
        "search " + query + " " + sd, "search --json " + query + " " + sd,
        "convert " + sd + " - --to sdf"}) {
    SCOPED_TRACE(args);
    const auto one = RunVormiIn(dir, args + " --jobs 1");
    const auto two = RunVormiIn(dir, args + " --jobs 2");
    const auto five = RunVormiIn(dir, args + " --jobs 5");
    EXPECT_EQ(one.code, 1); // the cut records are refused
    EXPECT_EQ(two.code, one.code);
    EXPECT_EQ(five.code, one.code);
    EXPECT_EQ(two.out, one.out);
    EXPECT_EQ(five.out, one.out);
    EXPECT_EQ(two.err, one.err);
  }
}

/// Runs vormi with a pipe as its standard input; gives the pid and the ends.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
};

Child Spawn(const std::vector<std::string>& Args) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], devNull})
      close(fd);
    std::vector<char*> argv;
    for (const std::string& a : Args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  return {pid, toChild[1], fromChild[0]};
}

/// Reads from `Fd` until `Text` holds `Lines` lines, waiting at most 20 s in all.
bool ReadLines(int Fd, std::string& Text, int Lines) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::count(Text.begin(), Text.end(), '\n') < Lines) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{Fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(Fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    Text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

TEST(StreamingCommands, FirstRowComesOutBeforeTheInputEnds) {
  const std::string samples = Slurp(SamplePath("samples.sdf"));
  const std::string first = samples.substr(0, samples.find("$$$$\n") + 5);
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    signal(SIGPIPE, SIG_IGN);
    Child c = Spawn({VORMI_EXE, "sdf", "-", "--jobs", jobs});
    ASSERT_GT(c.pid, 0);
    ASSERT_EQ(write(c.in, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::string out;
    const bool gotRow = ReadLines(c.out, out, 2); // header and the first record's row
    EXPECT_TRUE(gotRow) << out;
    EXPECT_NE(out.find("\n1\tAcetic acid\t"), std::string::npos) << out;
    // The writer is still open: the rest follows and is read in turn.
    const std::string rest = samples.substr(first.size());
    EXPECT_EQ(write(c.in, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(c.in);
    EXPECT_TRUE(ReadLines(c.out, out, 15)) << out;
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST(StreamingCommands, JsonLinesHoldEveryItemAndTheRefusalReason) {
  TempDir dir;
  const std::string ethanol = Slurp(SamplePath("ethanol.mol"));
  std::string unknown = ethanol;
  unknown.replace(unknown.find(" O "), 3, " Xx");
  const std::string items = "> <ID>\nA-1\n\n> <note>\nline one\nline two\n\n> <ID>\nA-2\n\n";
  const std::string text = ethanol + items + "$$$$\n" + ethanol.substr(0, ethanol.find("M  END")) +
                           "$$$$\n" + unknown + "$$$$\n";
  const auto o = RunVormiIn(dir, "sdf --json " + WriteFile(dir, "j.sdf", text));
  EXPECT_EQ(o.code, 1);
  const auto lines = JsonLines(o.out);
  ASSERT_EQ(lines.size(), 3u) << o.out;
  EXPECT_EQ(lines[0]["record"], 1);
  EXPECT_EQ(lines[0]["formula"], "C2H6O");
  EXPECT_TRUE(lines[0]["refused"].is_null());
  EXPECT_EQ(lines[0]["data"]["ID"], nlohmann::json::array({"A-1", "A-2"}));
  EXPECT_EQ(lines[0]["data"]["note"], "line one\nline two");
  EXPECT_TRUE(lines[1]["refused"].is_string());
  for (const char* key : {"atoms", "bonds", "formula", "mw", "rings", "cas"})
    EXPECT_TRUE(lines[1][key].is_null()) << key;
  EXPECT_TRUE(lines[2]["refused"].is_null());
  EXPECT_EQ(lines[2]["unknown_symbols"], nlohmann::json::parse(R"([{"atom": 3, "symbol": "Xx"}])"));
  EXPECT_NE(o.err.find("record 3: atom 3: 'Xx' is no element; the formula and weight leave it out"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("record 2 (line"), std::string::npos) << o.err;
}

TEST(StreamingCommands, JsonLinesAreTheBytesNlohmannWritesForThem) {
  // Each line is one object as nlohmann-json writes it: parsed and written again
  // it gives the same bytes, so every escape, number and replaced byte is as
  // `dump` has it, and no key comes twice (--add names smiles twice).
  TempDir dir;
  const std::string ethanol = Slurp(SamplePath("ethanol.mol"));
  std::string named = ethanol;
  named.replace(0, named.find('\n'), "M\xFCller \"quoted\"\t\\");
  std::string unknown = ethanol;
  unknown.replace(unknown.find(" O "), 3, " X\xE9");
  const std::string items = std::string("> <n\xE2\x82ote>\nline\x01 one\nl\xC0\x80ine two\n\n") +
                            "> <empty>\n\n> <sym\xF0\x9F\x98\x80>\n\"\\/\x7F\n\n";
  const std::string text = named + items + "$$$$\n" + ethanol.substr(0, ethanol.find("M  END")) +
                           "$$$$\n" + unknown + "$$$$\n";
  const auto o = RunVormiIn(dir, "sdf --json --add smiles,inchikey,smiles " +
                                     WriteFile(dir, "tricky.sdf", text));
  EXPECT_EQ(o.code, 1) << o.err;
  std::istringstream lines(o.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const auto object = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), line);
    EXPECT_EQ(object.size(), 15u) << line;
  }
  EXPECT_EQ(count, 3);
  EXPECT_NE(o.out.find(R"("name":"M)"
                       "\xEF\xBF\xBD"
                       R"(ller \"quoted\"\t\\")"),
            std::string::npos)
      << o.out;
}

TEST(StreamingCommands, TableColumnsAndAnnotatedRecords) {
  TempDir dir;
  const std::string sd = SamplePath("samples.sdf");
  const auto table = RunVormiIn(dir, "sdf --props meltp,CAS_RN " + sd);
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
            "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas\tmeltp\tCAS_RN\tdata");
  EXPECT_NE(table.out.find("\n3\tBenzene\t6\t6\tC6H6\t78.115\t1\t71-43-2\t5.5\t71-43-2\t"
                           R"({"BOILP":"80.1","DENSI":"0.8765"})"
                           "\n"),
            std::string::npos)
      << table.out;

  const auto annotated = RunVormiIn(dir, "sdf " + sd + " --out a.sdf");
  ASSERT_EQ(annotated.code, 0) << annotated.err;
  const auto back = JsonLines(RunVormiIn(dir, "sdf --json a.sdf").out);
  const auto original = JsonLines(RunVormiIn(dir, "sdf --json " + sd).out);
  ASSERT_EQ(back.size(), original.size());
  for (size_t i = 0; i < back.size(); ++i) {
    nlohmann::json data = back[i]["data"];
    EXPECT_EQ(data["VORMI_FORMULA"], original[i]["formula"]);
    EXPECT_EQ(std::stod(data["VORMI_MW"].get<std::string>()), original[i]["mw"].get<double>());
    EXPECT_EQ(data["VORMI_RINGS"], std::to_string(original[i]["rings"].get<int>()));
    for (const char* added : {"VORMI_FORMULA", "VORMI_MW", "VORMI_RINGS"})
      data.erase(added);
    EXPECT_EQ(data, original[i]["data"]); // every item kept, in order
  }
}

TEST(StreamingCommands, ValuesOfSeveralLinesAreOneCellOfTheTableAndKeptInJson) {
  TempDir dir;
  const std::string value = "first line  \n  second line\nthird";
  const std::string sd = WriteFile(dir, "m.sdf",
                                   Slurp(SamplePath("ethanol.mol")) + "> <NOTE>\n" + value +
                                       "\n\n> <OTHER>\nx  \ny\n\n$$$$\n");
  const auto table = RunVormiIn(dir, "sdf --props note " + sd);
  ASSERT_EQ(table.code, 0) << table.err;
  const std::string row = table.out.substr(table.out.find('\n') + 1);
  const std::string noteAndData = row.substr(row.find("first line"));
  EXPECT_EQ(noteAndData.substr(0, noteAndData.find('\t')), "first line second line third");
  // The data column is JSON: the item outside the named columns keeps its lines.
  EXPECT_EQ(nlohmann::json::parse(noteAndData.substr(noteAndData.find('\t') + 1)),
            nlohmann::json({{"OTHER", "x  \ny"}}));
  const auto lines = JsonLines(RunVormiIn(dir, "sdf --json " + sd).out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["data"]["NOTE"], value);
}

TEST(StreamingCommands, DrawWritesAPicturePerRecordIntoAFolder) {
  TempDir dir;
  const std::string ethanol = Slurp(SamplePath("ethanol.mol"));
  const std::string text = ethanol + "$$$$\n" + ethanol.substr(0, ethanol.find("M  END")) +
                           "$$$$\n" + ethanol + "$$$$\n";
  const auto o = RunVormiIn(dir, "draw " + WriteFile(dir, "d.sdf", text) + " -o pics/");
  EXPECT_EQ(o.code, 1); // record 2 is refused
  EXPECT_NE(o.err.find("record 2 (line"), std::string::npos) << o.err;
  EXPECT_EQ(testing::SizeOfPng(dir.File("pics/record-1.png")), (testing::PngSize{300, 200}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("pics/record-2.png")));
  EXPECT_EQ(testing::SizeOfPng(dir.File("pics/record-3.png")), (testing::PngSize{300, 200}));
  const auto svg = RunVormiIn(dir, "draw " + SamplePath("samples.sdf") + " -o svgs/ --type svg");
  EXPECT_EQ(svg.code, 0) << svg.err;
  EXPECT_NE(Slurp(dir.File("svgs/record-14.svg")).find("<svg"), std::string::npos);
}

} // namespace
} // namespace vormi
