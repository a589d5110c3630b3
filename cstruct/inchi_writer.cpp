// Standard InChI and InChIKey through the InChI library (libinchi, the InChI
// Trust's own code): the table becomes the library's input (inchi_input.cpp),
// the library makes the identifier, and everything it allocates is freed
// before the text is handed on.
//
// Threads. libinchi 1.03 keeps its working state in global variables and is
// not reentrant: a call made while another runs on a second thread makes
// nothing and answers "busy" (inchi_Ret_BUSY; three threads without a lock saw
// it on two calls in three). Every call into the library therefore takes one
// lock, the only lock of this library; tables on different threads wait for
// each other only while the library runs.
#include <inchi_api.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/inchi_library.h"

namespace vormi {

namespace {

/// Standard InChI, without the auxiliary information nobody reads here. Options
/// are written with '-' on this system; none of them makes the result
/// non-standard.
constexpr char kOptions[] = "-AuxNone";
/// The library writes a key of 27 characters into a buffer of at least 28.
constexpr size_t kKeyBuffer = 32;

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

} // namespace

namespace inchi {

std::string StandardInChI(const TableInput& Input, TInChIInfo& Info) {
  // The library takes non-const arrays; it gets copies, so the input stays as made.
  std::vector<inchi_Atom> atoms = Input.Atoms;
  std::vector<inchi_Stereo0D> stereo = Input.Stereo;
  std::array<char, sizeof kOptions> options{};
  std::copy(std::begin(kOptions), std::end(kOptions), options.begin());
  inchi_Input in{};
  in.atom = atoms.data();
  in.stereo0D = stereo.empty() ? nullptr : stereo.data();
  in.szOptions = options.data();
  in.num_atoms = static_cast<AT_NUM>(atoms.size());
  in.num_stereo0D = static_cast<AT_NUM>(stereo.size());

  int code = inchi_Ret_UNKNOWN;
  std::string identifier, message;
  {
    const std::lock_guard guard(LibraryLock());
    inchi_Output out{};
    code = GetStdINCHI(&in, &out);
    if (out.szInChI != nullptr) identifier = out.szInChI;
    if (out.szMessage != nullptr) message = out.szMessage;
    FreeStdINCHI(&out);
  }
  Info.Message = message;
  if ((code == inchi_Ret_OKAY || code == inchi_Ret_WARNING) && !identifier.empty()) {
    Info.Code = code == inchi_Ret_WARNING ? TInChICode::icWarning : TInChICode::icOK;
    return identifier;
  }
  Info.Code = TInChICode::icFailed;
  if (Info.Message.empty())
    Info.Message = "the InChI library made no identifier (code " + std::to_string(code) + ")";
  return "";
}

std::string StandardInChIKey(const std::string& InChI, TInChIInfo& Info) {
  std::array<char, kKeyBuffer> key{};
  int code = 0;
  {
    const std::lock_guard guard(LibraryLock());
    code = GetStdINCHIKeyFromStdINCHI(InChI.c_str(), key.data());
  }
  if (code == INCHIKEY_OK) return key.data();
  Info.Code = TInChICode::icFailed;
  Info.Message =
      "the InChI library made no InChIKey of '" + InChI + "' (code " + std::to_string(code) + ")";
  return "";
}

} // namespace inchi

std::string TCTab::InChI(TInChIInfo& Info) const {
  Info = {};
  inchi::TableInput input;
  std::string why;
  if (!inchi::MakeTableInput(*this, input, why)) {
    Info.Code = TInChICode::icRefused;
    Info.Message = std::move(why);
    return "";
  }
  Info.StereoFromDrawing = input.FromDrawing;
  return inchi::StandardInChI(input, Info);
}

std::string TCTab::InChI() const {
  TInChIInfo info;
  return InChI(info);
}

std::string TCTab::InChIKey(TInChIInfo& Info) const {
  const std::string identifier = InChI(Info);
  return identifier.empty() ? "" : inchi::StandardInChIKey(identifier, Info);
}

std::string TCTab::InChIKey() const {
  TInChIInfo info;
  return InChIKey(info);
}

} // namespace vormi
