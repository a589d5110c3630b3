// The "CONTAB" reader on any input; the reader with info reads the same, and a
// table read without damage is written and must read back exactly.
#include <string>

#include "fuzz_support.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TextFile f = TextFile::FromString(text);
  TCTab t;
  bool ok = false;
  try {
    ok = t.ReadFromClearTextFile(f);
    fuzz::CheckToldRead(text, t, ok, [](TCTab& Tab, TextFile& In, TMDLRecordInfo& Info) {
      return Tab.ReadFromClearTextFile(In, Info);
    });
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 106) __builtin_trap();
  }
  fuzz::CheckTable(t);
  if (ok) {
    TextFile out = TextFile::InMemory();
    t.WriteToClearTextFile(out);
    TextFile in = TextFile::FromString(out.Text());
    TCTab back;
    if (!back.ReadFromClearTextFile(in)) __builtin_trap();
    // Control characters of the name are written as blanks, so the name may differ.
    if ((back.CompareWith(t) & ~0x0002) != 0) __builtin_trap();
  }
  return 0;
}
