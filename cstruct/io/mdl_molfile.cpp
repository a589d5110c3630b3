// MDL molfiles (V2000): a three-line header block before the connection table.
#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/text_format.h"
#include "cstruct/kept_file_lines.h"

namespace vormi {

namespace io {

namespace {

constexpr size_t kLineBytes = 80; // the format's longest line
constexpr size_t kUserWidth = 2, kProgramWidth = 8;
constexpr int32_t kLargestRegnum = 999999; // six columns

std::string Padded(std::string_view Text, size_t Width) {
  std::string field = OneLine(Text, Width);
  field.resize(Width, ' ');
  return field;
}

/// Header line 2: initials, program, date and time (left blank, so a table is
/// always written the same way), dimensional code, scaling factors and energy
/// (blank), registry number.
std::string ProgramLine(const TCTab& Tab, const std::string& User, const std::string& ProgName,
                        int32_t Regnum) {
  bool threeD = false;
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    threeD = threeD || Tab.GetCoords(i, 3) != 0.0f;
  std::string line = Padded(User, kUserWidth) + Padded(ProgName, kProgramWidth);
  line += std::string(10, ' ');
  line += threeD ? "3D" : "2D";
  line += std::string(2 + 10 + 12, ' ');
  if (Regnum > 0 && Regnum <= kLargestRegnum) AppendFormatted(line, "{:6}", Regnum);
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line;
}

} // namespace

std::string MDLMolText(const TCTab& Tab, const std::string& User, const std::string& ProgName,
                       int32_t Regnum, const std::string& Comment) {
  // A name read from a file is written as it was, as other toolkits do.
  const KeptFileLines* kept = CTabFileAccess::Kept(Tab);
  const bool asRead = kept && !kept->Title.empty() && kept->Title == Tab.StrucName();
  std::string out = OneLine(Tab.StrucName(), asRead ? kept->Title.size() : kLineBytes);
  out += '\n';
  out += ProgramLine(Tab, User, ProgName, Regnum);
  out += '\n';
  out += OneLine(Comment, kLineBytes);
  out += '\n';
  out += MDLCTabText(Tab);
  return out;
}

} // namespace io

bool TCTab::ReadFromMDLMolFile(TextFile& InFile) {
  io::FileLines lines(InFile);
  return io::ReadMDLMol(*this, lines, {}, nullptr);
}

bool TCTab::ReadFromMDLMolFile(TextFile& InFile, TMDLRecordInfo& Info,
                               const TMDLReadOptions& Options) {
  io::FileLines lines(InFile);
  return io::ReadMDLMol(*this, lines, Options, &Info);
}

bool TCTab::ReadFromMDLMolStream(TStream& InStream) {
  io::StreamLines lines(InStream);
  return io::ReadMDLMol(*this, lines, {}, nullptr);
}

void TCTab::WriteToMDLMolFile(TextFile& OutFile, const std::string& User,
                              const std::string& ProgName, int32_t Regnum,
                              const std::string& comment) const {
  OutFile.Write(io::MDLMolText(*this, User, ProgName, Regnum, comment));
}

void TCTab::WriteToMDLMolStream(TStream& OutStream, const std::string& User,
                                const std::string& ProgName, int32_t Regnum,
                                const std::string& comment) const {
  OutStream.WriteString(io::MDLMolText(*this, User, ProgName, Regnum, comment));
}

} // namespace vormi
