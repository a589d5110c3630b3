// A host program: looks up an element and checks a CAS number through the
// installed library.
#include <vormitessan.h>

#include <cstdio>

int main() {
  using namespace vormi;
  const int32_t iron = AtomicNumber("Fe");
  std::printf("%s (%s): %d, exact weight %.6f\n", CElemSymb(iron).c_str(), CElemName(iron).c_str(),
              iron, ExactAtWeight(iron));
  int32_t cas = 0;
  const bool ok = ConvertStrToCASNr("7732-18-5", cas);
  std::printf("water CAS %s: %s\n", FormatCASNr(cas).c_str(), ok ? "valid" : "invalid");
  return iron == 26 && ok ? 0 : 1;
}
