#include "peak_list.h"

#include <string_view>

#include "cli.h"
#include "file_access.h"
#include "platform/TextNumbers.h"
#include "text_output.h"

namespace vormi::cli {

namespace {

std::vector<std::string_view> Fields(std::string_view Line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < Line.size()) {
    while (i < Line.size() && text::IsBlank(Line[i]))
      ++i;
    const size_t start = i;
    while (i < Line.size() && !text::IsBlank(Line[i]))
      ++i;
    if (i > start) fields.push_back(Line.substr(start, i - start));
  }
  return fields;
}

} // namespace

std::vector<IsotopePeak> ReadPeakList(const std::string& Path) {
  const std::string content = ReadInputFile(Path);
  std::vector<IsotopePeak> peaks;
  bool sawLine = false;
  double total = 0;
  size_t lineNumber = 0, start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    const std::string_view line(content.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields.front().front() == '#') continue;
    const std::string where = "'" + Path + "', line " + std::to_string(lineNumber) + ": ";
    double mz = 0, intensity = 0;
    const bool numbers = fields.size() == 2 && text::ParseDecimal(fields[0], mz) &&
                         text::ParseDecimal(fields[1], intensity);
    const bool first = !sawLine;
    sawLine = true;
    if (!numbers) {
      if (first && fields.size() == 2 && !text::ParseDecimal(fields[0], mz)) continue; // header
      throw DataError(where + "expected two numbers, the m/z and the intensity, not '" +
                      ValidUtf8(std::string(line)) + "'");
    }
    if (!(mz > 0)) throw DataError(where + "the m/z must be above 0");
    if (intensity < 0) throw DataError(where + "the intensity must not be negative");
    peaks.push_back({mz, intensity});
    total += intensity;
  }
  if (peaks.empty()) throw DataError("'" + Path + "' holds no peaks (lines of m/z and intensity)");
  if (!(total > 0)) throw DataError("'" + Path + "': every intensity is 0");
  return peaks;
}

} // namespace vormi::cli
