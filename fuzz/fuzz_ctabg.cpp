// The "CTABG" reader on any input.
#include <string>

#include "fuzz_support.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TextFile f = TextFile::FromString(std::string(reinterpret_cast<const char*>(Data), Size));
  TCTab t;
  try {
    t.ReadFromClearTextFileCTABG(f);
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 106) __builtin_trap();
  }
  fuzz::CheckTable(t);
  return 0;
}
