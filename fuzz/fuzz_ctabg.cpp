// The "CTABG" reader on any input; the reader with info reads the same.
#include <string>

#include "fuzz_support.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TextFile f = TextFile::FromString(text);
  TCTab t;
  try {
    const bool ok = t.ReadFromClearTextFileCTABG(f);
    fuzz::CheckToldRead(text, t, ok, [](TCTab& Tab, TextFile& In, TMDLRecordInfo& Info) {
      return Tab.ReadFromClearTextFileCTABG(In, Info);
    });
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 106) __builtin_trap();
  }
  fuzz::CheckTable(t);
  return 0;
}
