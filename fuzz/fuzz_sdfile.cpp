// The SD reader, record after record to the end of the input; a value that is
// not a number ends the read with the input/output error, as designed.
#include <string>

#include "fuzz_support.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TextFile f = TextFile::FromString(std::string(reinterpret_cast<const char*>(Data), Size));
  TCTab t;
  TProps props{};
  try {
    for (int records = 0; !f.Eof(); ++records) {
      t.ReadFromMDLSDFile(f, props);
      fuzz::CheckTable(t);
      if (records > static_cast<int>(Size)) __builtin_trap(); // every call reads a line
    }
  } catch (const EInOutError& e) {
    if (e.ErrorCode != 106) __builtin_trap();
  }
  fuzz::CheckTable(t);
  int used = 0;
  for (const TPropRec& p : props)
    used += p.ID.empty() ? 0 : 1;
  if (used > 20) __builtin_trap();
  return 0;
}
