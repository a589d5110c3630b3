// Dictionary of word fragments of chemical nomenclature for name compression.
// Internal to the element data unit.
#pragma once

#include <array>
#include <string_view>

namespace vormi::cdata_tables {

/// Code point of the first fragment; fragment i (0-based) is stood for by kFirstFragmentCode + i.
inline constexpr char32_t kFirstFragmentCode = 0x80;

/// 128 fragments, longest first, so that a fragment is always replaced before the shorter
/// fragments it contains. The order is part of the compressed format: never reorder.
// clang-format off
inline constexpr std::array<std::string_view, 128> kNameFragments{{
    /* 128 */ "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy",
    /* 136 */ "mercapt", "salicyl", "benzyl",  "methyl",  "propyl",  "naphth",  "ethoxy",  "sulfid",
    /* 144 */ "phenyl",  "acetyl",  "formyl",  "anthra",  "chinon",  "pentyl",  "heptyl",  "saeure",
    /* 152 */ "nitril",  "nitrid",  "phosph",  "sulfon",  "pyrrol",  "phthal",  "styrol",  "erythr",
    /* 160 */ "butyl",   "ethyl",   "indol",   "nitro",   "amino",   "chlor",   "ether",   "fluor",
    /* 168 */ "allyl",   "tetra",   "penta",   "hepta",   "furan",   "hydro",   "cyano",   "hexyl",
    /* 176 */ "octyl",   "epoxy",   "cyclo",   "ester",   "inden",   "pyren",   "lacto",   "menth",
    /* 184 */ "silic",   "quino",   "piper",   "malon",   "stear",   "xanth",   "xylol",   "vinyl",
    /* 192 */ "ortho",   "ammon",   "thren",   "alpha",   "gamma",   "gluc",    "brom",    "imid",
    /* 200 */ "mono",    "hexa",    "octa",    "nona",    "deca",    "glyc",    "thio",    "carb",
    /* 208 */ "oxim",    "dien",    "semi",    "acid",    "tolu",    "tert",    "anil",    "para",
    /* 216 */ "meta",    "acet",    "pyri",    "oxid",    "amid",    "amin",    "phen",    "benz",
    /* 224 */ "oxal",    "keto",    "prop",    "tere",    "prog",    "terp",    "quin",    "meth",
    /* 232 */ "imin",    "fruc",    "ilid",    "hydr",    "beta",    "oxy",     "per",     "ose",
    /* 240 */ "oyl",     "iod",     "lin",     "sil",     "tri",     "iso",     "oxo",     "bis",
    /* 248 */ "azo",     "yl",      "on",      "en",      "an",      "ol",      "di",      "in",
}};
// clang-format on

} // namespace vormi::cdata_tables
