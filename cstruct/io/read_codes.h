// The outcome codes of the MDL, SD and clear-text readers as data: each code's name and
// what it means, in the order of `TMDLReadCode`. Whether a code refuses its
// record is `IsRefusal`; the sentence a record gets is `DescribeOutcome`. The
// table of refusal reasons in docs/design.md is printed from these three
// (tests/docs/refusal_reasons_table.cpp), so the document cannot drift from
// the readers.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::io {

/// One outcome code: its name as written in the code and its meaning.
struct ReadCodeEntry {
  TMDLReadCode Code;
  std::string_view Name;
  std::string_view Meaning;
};

/// Every outcome code, in enumeration order.
inline constexpr std::array kReadCodes = {
    ReadCodeEntry{TMDLReadCode::rcOK, "rcOK", "read in full"},
    ReadCodeEntry{TMDLReadCode::rcBondType, "rcBondType",
                  "a bond type outside 1 to 4, entered as a single bond"},
    ReadCodeEntry{TMDLReadCode::rcBondAtoms, "rcBondAtoms",
                  "a bond line naming atom 0, an atom beyond the count, or one atom twice"},
    ReadCodeEntry{TMDLReadCode::rcNoCountsLine, "rcNoCountsLine",
                  "the counts line is missing or does not hold numbers"},
    ReadCodeEntry{TMDLReadCode::rcNoRecord, "rcNoRecord",
                  "only blank lines before the end of the input (trailing lines of a file)"},
    ReadCodeEntry{TMDLReadCode::rcV3000, "rcV3000", "a V3000 record (only V2000 is read)"},
    ReadCodeEntry{TMDLReadCode::rcNoAtoms, "rcNoAtoms",
                  "a counts line of 0 atoms or of a negative bond count"},
    ReadCodeEntry{TMDLReadCode::rcTooManyAtoms, "rcTooManyAtoms",
                  "more than 63 atoms (after folding hydrogens, when asked)"},
    ReadCodeEntry{TMDLReadCode::rcEndInHeader, "rcEndInHeader",
                  "the input or the SD record ends inside the header block (a clear-text file: "
                  "before its counts)"},
    ReadCodeEntry{TMDLReadCode::rcEndInAtomBlock, "rcEndInAtomBlock",
                  "the input or the SD record ends inside the atom block"},
    ReadCodeEntry{TMDLReadCode::rcEndInBondBlock, "rcEndInBondBlock",
                  "the input or the SD record ends inside the bond block"},
    ReadCodeEntry{TMDLReadCode::rcNoEndLine, "rcNoEndLine",
                  "the input or the SD record ends before the \"M  END\" line"},
    ReadCodeEntry{TMDLReadCode::rcTooManyBonds, "rcTooManyBonds",
                  "an atom with more than 10 bonds"},
    ReadCodeEntry{TMDLReadCode::rcChargeCode, "rcChargeCode",
                  "a charge code outside 0 to 7 in the atom block"},
    ReadCodeEntry{TMDLReadCode::rcBadNumber, "rcBadNumber",
                  "an SD atom or bond value that is not a number"},
    ReadCodeEntry{TMDLReadCode::rcDoubleBond, "rcDoubleBond",
                  "a second bond line between the same two atoms (same type or not)"},
    ReadCodeEntry{TMDLReadCode::rcBadCoordinate, "rcBadCoordinate",
                  "a coordinate that is no number, not finite or beyond single precision"},
    ReadCodeEntry{TMDLReadCode::rcPropertyLine, "rcPropertyLine",
                  "an \"M  CHG\", \"M  RAD\" or \"M  ISO\" line naming an atom beyond the count, "
                  "a value outside its range, or not 1 to 8 entries"},
    ReadCodeEntry{TMDLReadCode::rcCutValue, "rcCutValue",
                  "the input ends without a line end inside a data value"},
    ReadCodeEntry{TMDLReadCode::rcSmiles, "rcSmiles",
                  "a SMILES record (a line of a SMILES file) the SMILES reader refused"},
    ReadCodeEntry{TMDLReadCode::rcNoKeyword, "rcNoKeyword",
                  "a clear-text file without its keyword (\"/CONTAB\", \"/CTABG\")"},
    ReadCodeEntry{TMDLReadCode::rcNoLines, "rcNoLines",
                  "clear-text counts giving fewer than 1 line"},
    ReadCodeEntry{TMDLReadCode::rcBondCount, "rcBondCount",
                  "a clear-text atom record listing other than 0 to 10 bonds: the first 10 kept "
                  "(none for fewer than 0)"},
    ReadCodeEntry{TMDLReadCode::rcEndInAtomRecords, "rcEndInAtomRecords",
                  "the clear-text file ends inside its atom records: the atoms begun are kept"},
    ReadCodeEntry{TMDLReadCode::rcAtomsDropped, "rcAtomsDropped",
                  "more than 63 clear-text atom records: the first 63 kept"},
    ReadCodeEntry{TMDLReadCode::rcPartnerDropped, "rcPartnerDropped",
                  "a clear-text bond partner that is no other atom of the table: removed"},
};

/// True when `Entries` lists every code once, in enumeration order.
template <size_t N>
constexpr bool ListsEveryCodeInOrder(const std::array<ReadCodeEntry, N>& Entries) {
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(Entries[i].Code) != i) return false;
  return static_cast<size_t>(TMDLReadCode::rcPartnerDropped) + 1 == N;
}
static_assert(ListsEveryCodeInOrder(kReadCodes),
              "a code of TMDLReadCode is missing from kReadCodes");

/// The entry of `Code`.
constexpr const ReadCodeEntry& ReadCodeOf(TMDLReadCode Code) {
  return kReadCodes[static_cast<size_t>(Code)];
}

} // namespace vormi::io
