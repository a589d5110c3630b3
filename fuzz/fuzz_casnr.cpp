// CAS number texts on any input: a number accepted is formatted and must read
// back to itself.
#include <string_view>

#include "cdata/Vormi_cdata.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  int32_t number = -7;
  if (ConvertStrToCASNr(text, number)) {
    int32_t again = -7;
    if (!ConvertStrToCASNr(FormatCASNr(number), again) || again != number) __builtin_trap();
  }
  return 0;
}
