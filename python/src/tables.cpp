// Connection tables for Python: reading and writing molfiles, atoms and bonds, formula,
// weight, rings and standard identifiers (the substructure search: substructure.cpp).
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "cdata/Vormi_cdata.h"
#include "cstruct/table_formula.h"
#include "platform/TextFile.h"

namespace vormi::python {

namespace {

// A copy of one atom's data taken when atoms is read; Number is the table's 1-based index,
// MassNumber comes from GetAtWeight, and later changes to the table do not reach it.
struct Atom {
  int32_t Number;
  std::string Symbol;
  int32_t AtomicNumber;
  int32_t Charge;
  int32_t Radical;
  int32_t Valence;
  int32_t MassNumber;
  double X, Y, Z;
};

// One bond as read from the table: First is never above Second, and Order is the table's bond type
// value.
struct Bond {
  int32_t First;
  int32_t Second;
  int32_t Order;
};

/// Every bond once (`TCTab::Bonds`), each from its lower-numbered atom.
std::vector<Bond> BondsOf(const TCTab& Tab) {
  std::vector<Bond> bonds;
  for (const TBond& b : Tab.Bonds())
    bonds.push_back({std::min(b.At1, b.At2), std::max(b.At1, b.At2), b.Type});
  return bonds;
}

/// The atoms with the coordinates of the file the table was read from (the table itself
/// holds them normalised for drawing), or the table's own for a table from elsewhere.
std::vector<Atom> AtomsOf(const TCTab& Tab) {
  std::vector<Atom> atoms;
  // Atom numbers run from 1 to NAtoms, the numbering the substructure search also reports.
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    // The table's own coordinates are filled in first, so whatever GetFileCoords leaves untouched
    // stays as the table holds it.
    double xyz[3] = {Tab.GetCoords(i, 1), Tab.GetCoords(i, 2), Tab.GetCoords(i, 3)};
    Tab.GetFileCoords(i, xyz);
    atoms.push_back({i, CElemSymb(Tab.GetAtNum(i)), Tab.GetAtNum(i), Tab.GetCharge(i),
                     Tab.GetRadical(i), Tab.GetValence(i), Tab.GetAtWeight(i), xyz[0], xyz[1],
                     xyz[2]});
  }
  return atoms;
}

/// Reads a molfile from `File` into a new table, without the GIL; `ValueError` naming
/// `Source` and the reason when the reader refuses it, a Python warning for what a table
/// read with damage lost.
std::shared_ptr<Table> ReadMolfile(TextFile& File, const std::string& Source) {
  // The table is made and read without the GIL; Python objects (the error, the warnings) are made
  // only after it is back.
  auto table = std::make_shared<Table>();
  TMDLRecordInfo info;
  {
    py::gil_scoped_release released;
    table->Tab->ReadFromMDLMolFile(File, info);
  }
  if (info.Refused()) throw py::value_error(Source + " was refused: " + info.Message);
  std::vector<std::string> notes;
  // A reading that was not refused but not clean, and each unknown symbol, become one UserWarning
  // each, prefixed by Source, e.g. 'the molblock: ...'.
  if (info.Code != TMDLReadCode::rcOK) notes.push_back(info.Message);
  for (const TUnknownSymbol& unknown : info.UnknownSymbols)
    notes.push_back(DescribeUnknownSymbol(unknown));
  const py::object warn = py::module_::import("warnings").attr("warn");
  for (const std::string& note : notes)
    warn(PythonText(Source + ": " + note), py::handle(PyExc_UserWarning), 1);
  return table;
}

std::shared_ptr<Table> FromMolblock(const std::string& Text) {
  TextFile file = TextFile::FromString(Text);
  return ReadMolfile(file, "the molblock");
}

// Opening the file is done without the GIL; the path, quoted, names the source in errors and
// warnings.
std::shared_ptr<Table> FromMolfilePath(const std::filesystem::path& Path) {
  TextFile file;
  {
    py::gil_scoped_release released;
    file = TextFile::OpenRead(Path.string());
  }
  return ReadMolfile(file, "'" + Path.string() + "'");
}

// Writes under the table's lock into an in-memory file, keeping the GIL, and decodes the text with
// PythonText so bytes outside UTF-8 survive.
py::str ToMolblock(Table& T) {
  const std::lock_guard guard(T.Lock);
  TextFile out = TextFile::InMemory();
  T.Tab->WriteToMDLMolFile(out, "", "vormi", 0, "");
  return PythonText(out.Text());
}

py::list RingsOf(Table& T) {
  // A table with no rings gives NrOfRings 0 and so an empty list; each ring is a list of its atom
  // numbers in the order FindSSSR stored them, both lists indexed from 1.
  RingListType rings{};
  {
    py::gil_scoped_release released;
    const std::lock_guard guard(T.Lock); // the ring search writes atom flags
    T.Tab->FindSSSR(rings);
  }
  py::list out;
  for (int32_t r = 1; r <= rings.NrOfRings; ++r) {
    py::list ring;
    for (int32_t k = 1; k <= rings.RList[r].RingSize; ++k)
      ring.append(rings.RList[r].AtList[k]);
    out.append(ring);
  }
  return out;
}

std::shared_ptr<Table> FromSmiles(const std::string& Text) {
  auto table = std::make_shared<Table>();
  TCTab::SmilesReadInfo info;
  bool read = false;
  {
    py::gil_scoped_release released;
    read = table->Tab->ReadFromSmiles(Text, info);
    // 2D coordinates are computed only for a table that was read, so a SMILES table can be drawn
    // and written like one from a file; a refusal raises ValueError with the reader's sentence.
    if (read) table->Tab->Compute2DCoords();
  }
  if (!read) throw py::value_error(info.Sentence());
  return table;
}

/// The standard InChI, or with `Key` its InChIKey, made without the GIL; `ValueError` with
/// the library's message (or why the table has none) when none can be made.
std::string StandardIdentifier(Table& T, bool Key) {
  // Success is decided by info.Made(), not by the returned string, and the message is prefixed to
  // tell InChI from InChIKey failures.
  TInChIInfo info;
  std::string identifier;
  {
    py::gil_scoped_release released;
    const std::lock_guard guard(T.Lock);
    identifier = Key ? T.Tab->InChIKey(info) : T.Tab->InChI(info);
  }
  if (!info.Made())
    throw py::value_error(std::string(Key ? "no InChIKey: " : "no InChI: ") + info.Message);
  return identifier;
}

} // namespace

py::str PythonText(std::string_view Text) {
  // surrogateescape maps each byte that is not valid UTF-8 to a lone surrogate instead of failing,
  // so names and properties in other encodings still reach Python; a null result means Python set
  // an error, rethrown as error_already_set.
  PyObject* text =
      PyUnicode_DecodeUTF8(Text.data(), static_cast<Py_ssize_t>(Text.size()), "surrogateescape");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// Returns the CTab class so that the module can add the drawing and substructure methods to it;
// its shared_ptr holder lets one table be owned by several Python objects and SD records.
py::class_<Table, std::shared_ptr<Table>> BindTables(py::module_& m) {
  py::class_<Atom>(m, "Atom", docs::Atom::doc)
      .def_readonly("number", &Atom::Number, docs::Atom::number)
      .def_readonly("symbol", &Atom::Symbol, docs::Atom::symbol)
      .def_readonly("atomic_number", &Atom::AtomicNumber, docs::Atom::atomic_number)
      .def_readonly("charge", &Atom::Charge, docs::Atom::charge)
      .def_readonly("radical", &Atom::Radical, docs::Atom::radical)
      .def_readonly("valence", &Atom::Valence, docs::Atom::valence)
      .def_readonly("mass_number", &Atom::MassNumber, docs::Atom::mass_number)
      .def_readonly("x", &Atom::X, docs::Atom::x)
      .def_readonly("y", &Atom::Y, docs::Atom::y)
      .def_readonly("z", &Atom::Z, docs::Atom::z)
      .def("__repr__", [](const Atom& a) {
        return "Atom(" + std::to_string(a.Number) + ", '" + a.Symbol +
               "', charge=" + std::to_string(a.Charge) +
               ", mass_number=" + std::to_string(a.MassNumber) + ")";
      });

  py::class_<Bond>(m, "Bond", docs::Bond::doc)
      .def_readonly("first", &Bond::First, docs::Bond::first)
      .def_readonly("second", &Bond::Second, docs::Bond::second)
      .def_readonly("order", &Bond::Order, docs::Bond::order)
      .def("__repr__", [](const Bond& b) {
        return "Bond(" + std::to_string(b.First) + ", " + std::to_string(b.Second) +
               ", order=" + std::to_string(b.Order) + ")";
      });

  py::class_<Table, std::shared_ptr<Table>> ctab(m, "CTab", docs::CTab::doc);
  ctab.def(py::init<>(), docs::CTab::init)
      .def_static("from_molblock", &FromMolblock, py::arg("text"), docs::CTab::from_molblock)
      .def_static("read_molfile", &FromMolfilePath, py::arg("path"), docs::CTab::read_molfile)
      .def_static("from_smiles", &FromSmiles, py::arg("text"), docs::CTab::from_smiles)
      .def("to_molblock", &ToMolblock, docs::CTab::to_molblock)
      .def_property_readonly(
          "smiles", [](const Table& t) { return t.Tab->SmilesString(); }, docs::CTab::smiles)
      .def(
          "to_smiles",
          [](const Table& t, bool aromatic, bool stereo) {
            // Aromatic output is off and stereo on unless asked otherwise; the smiles property
            // uses SmilesString's own defaults.
            return t.Tab->SmilesString(aromatic, stereo);
          },
          py::arg("aromatic") = false, py::arg("stereo") = true, docs::CTab::to_smiles)
      .def_property_readonly(
          "inchi", [](Table& t) { return StandardIdentifier(t, false); }, docs::CTab::inchi)
      .def_property_readonly(
          "inchikey", [](Table& t) { return StandardIdentifier(t, true); }, docs::CTab::inchikey)
      .def_property_readonly(
          "name", [](const Table& t) { return PythonText(t.Tab->StrucName()); }, docs::CTab::name)
      .def_property_readonly(
          "cas",
          [](const Table& t) -> std::optional<std::string> {
            // A BinCASNr of 0 means the table has no CAS number, shown as None.
            if (t.Tab->BinCASNr() == 0) return std::nullopt;
            return t.Tab->GetCASNr();
          },
          docs::CTab::cas)
      .def_property_readonly(
          "atom_count", [](const Table& t) { return t.Tab->NAtoms(); }, docs::CTab::atom_count)
      .def_property_readonly(
          "bond_count", [](const Table& t) { return t.Tab->BondCount(); }, docs::CTab::bond_count)
      .def_property_readonly(
          "atoms", [](const Table& t) { return AtomsOf(*t.Tab); }, docs::CTab::atoms)
      .def_property_readonly(
          "bonds", [](const Table& t) { return BondsOf(*t.Tab); }, docs::CTab::bonds)
      .def_property_readonly(
          "formula", [](const Table& t) { return FormulaOfTable(*t.Tab); }, docs::CTab::formula)
      .def_property_readonly(
          "mol_weight",
          [](const Table& t) -> std::optional<double> {
            // None when ElementWithoutAverageWeight reports an element, otherwise the computed
            // weight.
            if (t.Tab->ElementWithoutAverageWeight() != 0) return std::nullopt;
            return t.Tab->CalcChemMolWeight();
          },
          docs::CTab::mol_weight)
      .def_property_readonly(
          "ring_count", [](const Table& t) { return t.Tab->RingsInComponents(); },
          docs::CTab::ring_count)
      .def_property_readonly("rings", &RingsOf, docs::CTab::rings)
      .def(
          "compute_2d",
          [](Table& t) {
            // Rewrites the coordinates, so it takes the table's lock, without the GIL so other
            // threads run.
            py::gil_scoped_release released;
            const std::lock_guard guard(t.Lock);
            t.Tab->Compute2DCoords();
          },
          docs::CTab::compute_2d)
      .def("__repr__", [](const Table& t) {
        // Goes through PythonText because the structure name may hold bytes that are not UTF-8.
        return PythonText("<CTab '" + t.Tab->StrucName() + "' " + MolecularFormulaText(*t.Tab) +
                          ", " + std::to_string(t.Tab->NAtoms()) + " atoms>");
      });
  return ctab;
}

} // namespace vormi::python
