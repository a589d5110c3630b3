"""vormitessan: element data, molecular formulas, connection tables and pictures."""

import os
from typing import IO, Iterator, Optional, Union

class SearchGaveUp(RuntimeError):
    """A substructure search ran out of the steps it was allowed before it was decided."""

class Element:
    """A chemical element of the tables (hydrogen to lawrencium)."""

    @property
    def number(self) -> int:
        """Atomic number, 1 to 103."""
    @property
    def symbol(self) -> str:
        """Element symbol ('Cl')."""
    @property
    def name(self) -> str:
        """Element name, lower case, spelled as the tables store it."""
    @property
    def nominal_weight(self) -> int:
        """Mass number of the isotope the exact weight belongs to."""
    @property
    def exact_weight(self) -> float:
        """Exact mass (u) of the isotope with the nominal weight."""
    @property
    def average_weight(self) -> Optional[float]:
        """Average atomic weight, or None for an element without one."""
    @property
    def radius(self) -> Optional[float]:
        """Van der Waals radius in angstroms, or None where the tables hold none."""
    @property
    def configuration(self) -> str:
        """Ground-state electron configuration with a noble-gas core ('[He] 2s2 2p2')."""
    @property
    def full_configuration(self) -> str:
        """The electron configuration with the core written out ('1s2 2s2 2p2')."""
    @property
    def xray_lines(self) -> dict[str, float]:
        """Characteristic X-ray line energies in keV by series ('K', 'L', 'M'); only the
        series the element has."""

def element(symbol_or_number: Union[int, str]) -> Element:
    """The element of an atomic number (1 to 103) or a symbol ('Cl'; 'cl' and 'CL' too).
    ValueError for anything else."""

def cas_valid(text: str) -> bool:
    """True when the text is a well-formed CAS number with a right check digit."""

def parse_cas(text: str) -> int:
    """The CAS number of a text such as '7732-18-5' (7732185; ten-digit numbers such as
    '2628280-40-8' too). ValueError when the text is not well formed or its check digit is
    wrong."""

def format_cas(number: int) -> str:
    """The text form of a CAS number: 7732185 gives '7732-18-5'. ValueError for a negative
    number."""

class Formula:
    """A molecular formula: element entries with counts, in the order read, and a charge.
    Formulas are values: equal compositions are equal (and hash alike), and the order is
    containment (`a <= b` when b holds at least the atoms of a)."""

    def __init__(self, text: str) -> None:
        """Reads a formula in standard chemical notation: 'C6H12O6', '(CH3)2CO',
        '((CH3)2N)3P', 'CuSO4·5H2O', isotopes as '[13C]H4', '13CH4', 'CDCl3', charges as
        'NH4+', 'SO4^2-', subscript digits. ValueError, naming the place and the reason, when
        the text is not read in full ('SO42-' is ambiguous) or is empty."""
    @staticmethod
    def from_library_notation(text: str) -> "Formula":
        """Reads the library's own notation: blank-separated parts, symbols in any case
        ('C6 H12 O6', '13C H4', '(C H3)2 O')."""
    def counts(self) -> dict[str, int]:
        """Atom counts by element symbol, in the formula's order; an isotope other than the
        element's nominal one is keyed like '[13C]' or '[2H]'."""
    @property
    def charge(self) -> int:
        """The charge: 1 for 'NH4+', -2 for 'SO4^2-', 0 when neutral."""
    @property
    def exact_mass(self) -> float:
        """Monoisotopic mass: each entry's isotope mass, less (plus) one electron mass per
        positive (negative) charge."""
    @property
    def mz(self) -> float:
        """Exact mass over the size of the charge; the exact mass when neutral."""
    @property
    def nominal_mass(self) -> int:
        """Nominal mass from the entries' mass numbers."""
    @property
    def average_weight(self) -> Optional[float]:
        """Average molecular weight (an isotope entry weighs its isotope); None when an
        element has no average weight (Tc, Pm, Po to Ac, Pa, Np to Lr)."""
    @property
    def hill(self) -> str:
        """The formula in Hill order, as RDKit's CalcMolFormula(separateIsotopes=True) writes
        it: 'C2H6O', 'CDCl3', 'C[13C]H6', 'H4N+'."""
    @property
    def rdbe(self) -> float:
        """Ring-and-double-bond equivalents, 1 + sum of n (v - 2) / 2 with each element's
        lowest common valence (H and halogens 1; O, S, Se 2; N, P, B 3; C, Si, Ge 4; any
        other element 2, adding nothing). Glucose 1.0, benzene 4.0, 'C6H13O6+' 0.5 (the
        charge is not counted)."""
    def check_rules(self, rules: str = "golden", charge: Optional[int] = None) -> Optional[str]:
        """None when the formula passes `rules`, else the first rule it fails and why, as
        'rdbe: RDBE -0.5 of a neutral molecule is not whole'. `rules` is 'golden' (rdbe,
        nitrogen, senior, ratios, hnops, counts: Kind and Fiehn's Seven Golden Rules with the
        extended ratio ranges) or a comma list of those names, 'golden' and 'plausible'.
        A charged formula (its own charge, or `charge`) is checked as an even-electron ion.
        ValueError for an unknown rule name."""
    def isotope_pattern(
        self, threshold: float = 1e-3, resolution: Optional[float] = None
    ) -> list[tuple[float, float]]:
        """The isotope pattern through IsoSpec, as (m/z, probability) pairs in order of m/z:
        every isotopologue at least `threshold` (1e-10 to below 1) of the most probable one;
        with `resolution` (m/dm at half height) peaks closer than their width are merged at
        their probability-weighted mean m/z. Masses are IsoSpec's isotope masses, electrons of
        the charge counted, divided by the size of the charge. An isotope entry ('[13C]') is
        that isotope alone. ValueError for an empty formula or a bad threshold or
        resolution."""
    def __str__(self) -> str:
        """The formula as one word: 'C6H12O6', isotopes as 'C[2H]Cl3' (as `vormi sdf`
        writes it)."""
    def __repr__(self) -> str:
        """`Formula('C6H12O6')` in Hill order: a text that reads back into the same formula."""
    def __eq__(self, other: object) -> bool: ...
    def __lt__(self, other: "Formula") -> bool: ...
    def __le__(self, other: "Formula") -> bool: ...
    def __gt__(self, other: "Formula") -> bool: ...
    def __ge__(self, other: "Formula") -> bool: ...
    def __hash__(self) -> int: ...

class FormulaSearch(Iterator[Formula]):
    """The formulas that fit a mass, found one at a time as they are asked for."""

    def __iter__(self) -> "FormulaSearch": ...
    def __next__(self) -> Formula: ...

def find_formulas(
    mass: float,
    tol: float,
    ranges: dict[str, tuple[int, int]],
    exact: bool = True,
    plausible: bool = False,
) -> FormulaSearch:
    """An iterator of the formulas whose mass fits `mass`.

    `ranges` maps element symbols to (lowest, highest) counts (0 to 255), in the order the
    search uses, e.g. {"C": (0, 100), "H": (0, 200), "N": (0, 20)}. With `exact` a formula
    fits when its exact mass is within `tol` of `mass`; otherwise when its nominal mass is
    `mass` rounded. `plausible` keeps only formulas with H + halogens <= 2 C + N + 2. The
    search runs without the GIL. ValueError for bad ranges."""

def golden_rule_bounds(mass: float) -> dict[str, tuple[int, int]]:
    """The search ranges of the golden rules' count limits for a neutral mass (Kind and
    Fiehn's Table 1, the higher of both libraries; iodine as bromine), usable as the `ranges`
    of `find_formulas`: {'C': (0, 39), 'H': (0, 72), 'N': (0, 20), 'O': (0, 20), 'P': (0, 9),
    'S': (0, 10), 'F': (0, 16), 'Cl': (0, 10), 'Br': (0, 5), 'I': (0, 5), 'Si': (0, 8)}
    below 500 u. ValueError for a mass not above 0 or of 3000 u or more."""

def isotope_pattern_score(
    computed: list[tuple[float, float]],
    measured: list[tuple[float, float]],
    ppm: float,
    charge: int = 1,
    intensity_error: float = 0.1,
) -> float:
    """How well a computed pattern (m/z, probability) explains measured peaks (m/z,
    intensity), from 0 to 1: a likelihood with measured intensities that err by
    `intensity_error` of themselves and m/z values that err by half of `ppm`. Each computed
    peak goes to the nearest measured peak within 0.5/|charge| u; with shares a (measured) and
    b (computed), e the error in ppm of the computed centroid of each measured peak and u the
    computed share that reaches no measured peak inside the measured range,
    D = sum (ln(b/a)/intensity_error)^2 + sum a (e/(ppm/2))^2 + (u/(intensity_error*min a))^2
    and the score is exp(-D / (2 (N + 1))) for N measured peaks. 0 when there is nothing to
    compare."""

class IonType:
    """An ion type of mass spectrometry, '[nM+X-Y]z': n molecules M, formulas added and
    removed, and the charge. The m/z of a neutral mass M is
    (n * M + mass(added) - mass(removed) - z * electron mass) / |z|, with the same isotope
    masses as `Formula.exact_mass`.

    A search from a measured peak runs on the neutral mass::

        ion = IonType("[M+H]+")
        tol = ion.neutral_tolerance(ppm_tolerance(181.0707, 5))
        for f in find_formulas(ion.mass_of(181.0707), tol, ranges):
            print(f, ppm_error(ion.mz_of(f.exact_mass), 181.0707))
    """

    def __init__(self, text: str) -> None:
        """Reads '[M+H]+', '[M+Na]+', '[M+NH4]+', '[M-H]-', '[M+Cl]-', '[M]+', '[M+2H]2+',
        '[2M+H]+', '[M+H-H2O]+' and any text of that grammar: a multiplier before M, formulas
        in standard notation each after '+' or '-' with an optional leading count ('2H' is
        two hydrogens, never hydrogen 2), the charge after the bracket ('+', '2+', '++').
        ValueError naming the character where reading stopped and why."""
    @property
    def multiplier(self) -> int:
        """How many molecules M the ion holds."""
    @property
    def charge(self) -> int:
        """The signed charge, never 0."""
    @property
    def added(self) -> Formula:
        """Everything added, counts multiplied out ('[M+2Na-H]+': Na2)."""
    @property
    def removed(self) -> Formula:
        """Everything removed ('[M+H-H2O]+': H2O)."""
    def mz_of(self, mass: float) -> float:
        """The m/z of this ion of a molecule of neutral monoisotopic mass `mass`."""
    def mass_of(self, mz: float) -> float:
        """The neutral monoisotopic mass of M whose ion has the m/z `mz` (at or below 0
        when the m/z is smaller than the adducts)."""
    def neutral_tolerance(self, mz_tolerance: float) -> float:
        """The tolerance on the neutral mass that matches `mz_tolerance` on the m/z:
        mz_tolerance * |charge| / multiplier."""

def ppm_tolerance(mass: float, ppm: float) -> float:
    """A tolerance in u: mass * ppm / 1e6. For a measured peak, `mass` is its m/z."""

def ppm_error(candidate: float, measured: float) -> float:
    """The error of `candidate` in parts per million of `measured`:
    (candidate - measured) / measured * 1e6."""

class RankedFormula:
    """A candidate formula of a measured ion, ranked by `rank_formulas`."""

    @property
    def formula(self) -> Formula:
        """The neutral molecule M."""
    @property
    def ion(self) -> Formula:
        """The ion's formula (M times the multiplier, plus what the ion adds, less what it
        removes), charge included."""
    @property
    def mz(self) -> float:
        """The ion's m/z from M's exact mass."""
    @property
    def error_ppm(self) -> float:
        """(mz - measured m/z) / measured m/z * 1e6."""
    @property
    def score(self) -> Optional[float]:
        """How well the ion's isotope pattern explains the measured peaks, 0 to 1 (see
        `isotope_pattern_score`); None when no peaks were given."""

def rank_formulas(
    mz: float,
    ion: str,
    ranges: Optional[dict[str, tuple[int, int]]] = None,
    *,
    ppm: float = 5.0,
    peaks: Optional[list[tuple[float, float]]] = None,
    rules: Optional[str] = None,
    plausible: bool = False,
) -> list[RankedFormula]:
    """The molecules whose ion (`ion`, such as '[M+H]+') fits the measured `mz` within `ppm`,
    searched within `ranges` as `find_formulas` takes them (default: the golden rules' count
    limits for the neutral mass, `golden_rule_bounds`), kept when they pass `rules` ('golden'
    or a comma list, as `Formula.check_rules` takes them), ranked: with `peaks` (the measured
    isotope pattern as (m/z, intensity) pairs) by pattern score, higher first, then by the
    size of the mass error; without, by the size of the mass error. A molecule that cannot
    form the ion ('[M+H-H2O]+' without O) is left out. Runs without the GIL. ValueError for an
    unreadable ion or rule list, bad ranges, a neutral mass beyond the count limits without
    ranges, or mz or ppm not above 0."""

class Atom:
    """One atom of a connection table (a snapshot)."""

    number: int
    """Atom number in the table, from 1."""
    symbol: str
    """Element symbol ('' for an atom of no element)."""
    atomic_number: int
    """Atomic number (0 for an atom of no element)."""
    charge: int
    """Formal charge."""
    radical: int
    """Radical as an MDL 'M  RAD' line gives it: 0 none, 1 singlet, 2 doublet, 3 triplet."""
    valence: int
    """The MDL atom block's valence field: 0 none, 1 to 14 the valence, 15 valence 0."""
    mass_number: int
    """Mass number of the atom's isotope."""
    x: float
    """X coordinate as the molfile or SD file gives it (the table holds them
    normalised for drawing)."""
    y: float
    """Y coordinate as the molfile or SD file gives it (the table holds them
    normalised for drawing)."""
    z: float
    """Z coordinate as the molfile or SD file gives it (the table holds them
    normalised for drawing)."""

class Bond:
    """One bond of a connection table, from its lower-numbered atom."""

    first: int
    """The lower atom number."""
    second: int
    """The higher atom number."""
    order: int
    """1 single, 2 double, 3 triple, 4 aromatic."""

class CTab:
    """A molecule as a connection table of at most 63 atoms. Tables may be used from several
    threads: reading, searching and drawing run without the GIL."""

    def __init__(self) -> None:
        """An empty table."""
    @staticmethod
    def from_molblock(text: str) -> "CTab":
        """A table from the text of an MDL molfile (V2000). ValueError, saying why, when the
        reader refuses it; a UserWarning for what a table read with damage lost (a bond line
        skipped, an atom whose symbol names no element)."""
    @staticmethod
    def read_molfile(path: Union[str, os.PathLike[str]]) -> "CTab":
        """A table from an MDL molfile on disk (gzip too). OSError when it cannot be read,
        ValueError when the reader refuses it, warnings as `from_molblock`."""
    @staticmethod
    def from_smiles(text: str) -> "CTab":
        """A table from a SMILES (the text after the first blank is the name), with 2-D
        coordinates. ValueError naming the reason and position when refused."""
    def to_molblock(self) -> str:
        """The table as the text of an MDL molfile (V2000)."""
    @property
    def smiles(self) -> str:
        """The canonical SMILES, Kekulé bonds, stereo where the table holds it."""
    def to_smiles(self, aromatic: bool = False, stereo: bool = True) -> str:
        """The canonical SMILES; `aromatic` writes aromatic rings in lower case."""
    @property
    def inchi(self) -> str:
        """The standard InChI, made by the InChI library (libinchi) from the table as it
        stands: charges, mass numbers, radicals and hydrogens as the table counts them.
        Stereo comes from the drawing of the molfile the table was read from (coordinates
        with wedge and hash marks), or else from the parities and double-bond geometries
        it keeps (a table from SMILES, whose drawing says nothing of stereo). ValueError
        with the library's message, or the reason, when none can be made (an empty table,
        an atom of no element). Runs without the GIL."""
    @property
    def inchikey(self) -> str:
        """The standard InChIKey of `inchi` (27 characters, 'LFQSCWFLJHTTHZ-UHFFFAOYSA-N');
        ValueError as for `inchi`."""
    @property
    def name(self) -> str:
        """The structure's name (the molfile's first line)."""
    @property
    def cas(self) -> Optional[str]:
        """The CAS number as text, or None."""
    @property
    def atom_count(self) -> int:
        """Number of atoms."""
    @property
    def bond_count(self) -> int:
        """Number of bonds."""
    @property
    def atoms(self) -> list[Atom]:
        """The atoms, in order."""
    @property
    def bonds(self) -> list[Bond]:
        """The bonds, each once, in atom order."""
    @property
    def formula(self) -> Formula:
        """The molecular formula, implicit hydrogens included. ValueError when it needs more
        than 20 entries."""
    @property
    def mol_weight(self) -> Optional[float]:
        """Average molecular weight, implicit hydrogens included; None when an element has
        no average weight (technetium, promethium, polonium to actinium, protactinium,
        neptunium to lawrencium)."""
    @property
    def ring_count(self) -> int:
        """Number of rings: bonds - atoms + connected pieces (each ion of a salt is a
        piece)."""
    @property
    def rings(self) -> list[list[int]]:
        """The smallest set of smallest rings, each a list of atom numbers in ring order."""
    def compute_2d(self) -> None:
        """Replaces the coordinates by a 2-D drawing computed from the bonds: rings as
        regular polygons, chains in zig-zag, no overlaps, bonds 1.5 long. The same table
        always gets the same drawing. Runs without the GIL."""
    def substructure(
        self, query: "CTab", bonds: bool = False, trace: bool = False, max_steps: int = 4194304
    ) -> Optional[list[int]]:
        """The atoms of this table that the query `query` matches (sorted atom numbers), or
        None when it does not occur. `bonds` compares bond types too (an aromatic ring matches
        the same ring however either table stores it). `trace` appends the
        search's trace to substrct.txt in the current folder (nothing is written
        otherwise). A search that needs more than `max_steps` steps (atom tests and
        arrangements tried; the default is vormi search's) raises SearchGaveUp, because its
        answer is not known. Runs without the GIL."""
    def to_png(self, width: int = 300, height: int = 200, mode: Optional[str] = None) -> bytes:
        """The structure drawn on a white picture of `width` x `height` pixels (1 to 8000),
        as PNG bytes: labels on every atom that is not carbon, in element colours, wedges
        and hashes, the molecule filling the picture. A structure whose atoms share one
        point is drawn from coordinates computed from its bonds. `mode` gives the
        structure view's classic look instead: 'skeleton' (labels only where needed),
        'hetero' (labels on atoms other than carbon), 'all', or 'numbers' (atom numbers)."""
    def to_svg(self, width: int = 300, height: int = 200, mode: Optional[str] = None) -> str:
        """The structure drawn as an SVG document, as `to_png` draws it."""
    def picture_positions(self, width: int = 300, height: int = 200) -> list[tuple[float, float]]:
        """Where `to_png` (without a mode) draws each atom in a picture of that size: (x, y)
        in pixels, atom 1 first, y downward; for image maps and for placing marks over a
        picture."""
    def _repr_png_(self) -> bytes:
        """The picture a notebook shows: `to_png()`."""

class SdRecord:
    """One record of an SD file."""

    number: int
    """Record number in the file, from 1."""
    ctab: Optional[CTab]
    """The connection table, or None when the record was refused."""
    props: dict[str, str]
    """Every data item of the record: its name (the text between '<' and '>' of the
    header) to its value lines as written, joined by newlines; in the file's order. When a
    name occurs twice, the first item is kept. Bytes that are not UTF-8 come through as
    surrogate escapes."""
    error: Optional[str]
    """None, or why the record was refused (the reader's reason: '66 atoms (a table holds
    at most 63)', 'file ends inside the bond block (12 of 14 bond lines)', ...)."""
    notes: list[str]
    """What a record that was read lost: bond lines retyped (a type outside 1 to 4 read as a
    single bond), atoms whose symbol names no element (left out of the formula and weight).
    Empty for most records."""

class SdReader(Iterator[SdRecord]):
    """The records of an SD file, read as they are asked for."""

    def __iter__(self) -> "SdReader": ...
    def __next__(self) -> SdRecord: ...

def read_sd(source: Union[str, bytes, os.PathLike[str], IO[str], IO[bytes]]) -> SdReader:
    """The records of an SD file, one at a time, as they are read (in small memory, whatever
    the file's size). `source` is a path (a gzip file is read as its text) or an open file
    object (text or binary; binary gzip data is decompressed). A record the reader refuses
    comes with `error` set and `ctab` None, and reading goes on with the next record. A
    file that cannot be opened or read raises OSError; a file that holds no structure at all
    (empty, only line ends or blanks, NUL bytes) raises ValueError, and so does a line over
    64 MiB or a record over 256 MiB (the readers' limits), after the records before it."""

def read_smiles(source: Union[str, bytes, os.PathLike[str], IO[str], IO[bytes]]) -> Iterator[SdRecord]:
    """The SMILES of a file, one record per line, as they are read.

    `source` is a path (plain or gzip) or an open file object (text or binary). Each line
    holds a SMILES and, after the first blank, the name. Blank lines are passed over. Each
    record has `number` (the line number), `ctab` (None when refused, with 2-D
    coordinates), `props` (empty) and `error` (None, or why and where the SMILES was
    refused)."""
