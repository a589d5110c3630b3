// Molfile and connection-table readers (text file and stream) on any input;
// the plain readers and those that tell why agree; a refused read leaves the
// table as it was; a table read is written and must read back the same.
#include <string>

#include "fuzz_support.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TCTab fromFile, fromStream, bare, told;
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

  // The reader that tells why gives the same result and table, and a reason
  // exactly when the result is False; a refusal leaves the (empty) table.
  TMDLRecordInfo info;
  TextFile h = TextFile::FromString(text);
  if (told.ReadFromMDLMolFile(h, info) != ok) __builtin_trap();
  if (told.CompareWith(fromFile) != 0) __builtin_trap();
  if (ok != (info.Code == TMDLReadCode::rcOK) || ok != info.Message.empty()) __builtin_trap();
  if (info.Refused() && told.NAtoms() != 0) __builtin_trap();
  TCTab folded;
  TextFile k = TextFile::FromString(text);
  TMDLReadOptions fold;
  fold.FoldHydrogens = true;
  folded.ReadFromMDLMolFile(k, info, fold);
  fuzz::CheckTable(folded);

  if (ok) {
    // The writer's output reads back to a table of the same atoms, charges and bonds.
    TStringStream out;
    fromFile.WriteToMDLMolStream(out, "fz", "fuzz", 1, "comment");
    TCTab back;
    TStringStream in(out.DataString());
    if (!back.ReadFromMDLMolStream(in)) __builtin_trap();
    fuzz::CheckTable(back);
    if (back.NAtoms() != fromFile.NAtoms()) __builtin_trap();
    for (int32_t i = 1; i <= back.NAtoms(); ++i) {
      if (back.GetAtNum(i) != fromFile.GetAtNum(i) || back.GetCharge(i) != fromFile.GetCharge(i))
        __builtin_trap();
      for (int32_t j = 1; j <= back.NAtoms(); ++j)
        if (back.CheckConnect(i, j) != fromFile.CheckConnect(i, j)) __builtin_trap();
    }
  }
  return 0;
}
