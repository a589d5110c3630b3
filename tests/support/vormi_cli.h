// Running the vormi program from tests: its exit code and what it prints, and
// the size of the PNG pictures it writes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "temp_dir.h"

namespace vormi::testing {

struct VormiOutcome {
  int code;        ///< exit code; -1 when the program did not exit normally
  std::string out; ///< standard output
  std::string err; ///< standard error
};

inline std::string Slurp(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Writes `Bytes` into the file `Name` of `Dir`; returns its path.
inline std::string WriteFile(const TempDir& Dir, const std::string& Name,
                             const std::string& Bytes) {
  std::ofstream(Dir.File(Name), std::ios::binary) << Bytes;
  return Dir.File(Name);
}

/// Runs `vormi ARGS` (shell-quoted by the caller) in the folder `Dir`, with
/// `Input` as its standard input, and collects what it says.
inline VormiOutcome RunVormiIn(const TempDir& Dir, const std::string& Args,
                               const std::string& Input = "") {
  const std::string in = Dir.File("stdin"), err = Dir.File("stderr");
  std::ofstream(in, std::ios::binary) << Input;
  const std::string command = "cd '" + Dir.Path().string() + "' && '" + std::string(VORMI_EXE) +
                              "' " + Args + " <'" + in + "' 2>'" + err + "'";
  VormiOutcome o{};
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {-1, "", ""};
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    o.out.append(buffer.data(), n);
  const int status = pclose(pipe.release());
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.err = Slurp(err);
  return o;
}

/// Runs `vormi ARGS` in a temporary folder of its own, with empty input.
inline VormiOutcome RunVormi(const std::string& Args) {
  TempDir dir;
  return RunVormiIn(dir, Args);
}

/// A bundled sample file of examples/data.
inline std::string SamplePath(const std::string& Name) {
  return std::string(VORMI_SOURCE_DIR) + "/examples/data/" + Name;
}

struct PngSize {
  uint32_t Width = 0;
  uint32_t Height = 0;
  friend bool operator==(const PngSize&, const PngSize&) = default;
};

/// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
inline PngSize SizeOfPng(const std::string& Path) {
  const std::string bytes = Slurp(Path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  const auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
      v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

} // namespace vormi::testing
