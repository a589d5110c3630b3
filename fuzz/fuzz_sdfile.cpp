// The SD reader, record after record to the end of the input: the plain reader
// raises the numeric input error (EInOutError, code 106) for a value that is not
// a number; the reader that tells why never raises, and both read the same
// records.
#include <string>

#include "fuzz_support.h"
#include "platform/TextFile.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TextFile f = TextFile::FromString(text);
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

  TextFile g = TextFile::FromString(text);
  TCTab told;
  TMDLRecordInfo info;
  TMDLReadOptions options;
  options.FoldHydrogens = Size % 2 == 1;
  for (int records = 0; !g.Eof(); ++records) {
    const bool ok = told.ReadFromMDLSDFile(g, props, info, options);
    fuzz::CheckTable(told);
    if (ok != (info.Code == TMDLReadCode::rcOK) || ok != info.Message.empty()) __builtin_trap();
    for (int32_t i = 0; i < info.DataItems.Count(); ++i)
      if (info.DataItems[i].Value.size() > Size) __builtin_trap();
    if (records > static_cast<int>(Size)) __builtin_trap();
  }
  return 0;
}
