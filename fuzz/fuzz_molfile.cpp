// Molfile and connection-table readers (text file and stream) on any input;
// a table read is written and must read back the same.
#include <string>

#include "fuzz_support.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TCTab fromFile, fromStream, bare;
  TextFile f = TextFile::FromString(text);
  const bool ok = fromFile.ReadFromMDLMolFile(f);
  fuzz::CheckTable(fromFile);
  TStringStream s(text);
  if (fromStream.ReadFromMDLMolStream(s) != ok) __builtin_trap();
  fuzz::CheckTable(fromStream);
  if (fromStream.CompareWith(fromFile) != 0) __builtin_trap();
  TextFile g = TextFile::FromString(text);
  bare.ReadFromMDLCTabFile(g);
  fuzz::CheckTable(bare);

  if (ok) {
    // The writer's output reads back to a table of the same atoms and bonds.
    TStringStream out;
    fromFile.WriteToMDLMolStream(out, "fz", "fuzz", 1, "comment");
    TCTab back;
    TStringStream in(out.DataString());
    if (!back.ReadFromMDLMolStream(in)) __builtin_trap();
    fuzz::CheckTable(back);
    if (back.NAtoms() != fromFile.NAtoms()) __builtin_trap();
    for (int32_t i = 1; i <= back.NAtoms(); ++i)
      for (int32_t j = 1; j <= back.NAtoms(); ++j)
        // A read cut inside the bond block leaves one-sided bonds, which the
        // writer writes once; the read-back has them on both sides.
        if ((back.CheckConnect(i, j) != 0) !=
            (fromFile.CheckConnect(i, j) != 0 || fromFile.CheckConnect(j, i) != 0))
          __builtin_trap();
  }
  return 0;
}
