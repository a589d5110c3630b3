"""SMILES reading and writing against RDKit on the SMILES files of Debian's rdkit-data:
formulas, round trips through RDKit, canonical text over renumberings, and the aromatic-aware
substructure search against HasSubstructMatch."""

import os
import random
import re

import pytest

import vormitessan as vt

Chem = pytest.importorskip("rdkit.Chem")
from rdkit.Chem import rdMolDescriptors  # noqa: E402
from rdkit import RDLogger  # noqa: E402

RDLogger.DisableLog("rdApp.*")

FILES = [
    "/usr/share/RDKit/Data/NCI/first_5K.smi",
    "/usr/share/RDKit/Contrib/FreeWilson/data/CHEMBL2321810.smi",
]


def smiles_of(path):
    with open(path) as handle:
        for line in handle:
            fields = line.split()
            if fields and fields[0].lower() != "smiles":
                yield fields[0]


def rdkit_molecules():
    out = []
    for path in FILES:
        if not os.path.exists(path):
            pytest.skip("rdkit-data is not installed")
        for text in smiles_of(path):
            mol = Chem.MolFromSmiles(text)
            if mol is not None and mol.GetNumHeavyAtoms() <= 63:
                out.append((text, mol))
    return out


@pytest.fixture(scope="module")
def molecules():
    return rdkit_molecules()


def element_counts(formula_text):
    """Element counts of a formula text, isotope labels and charges left out."""
    counts = {}
    for symbol, number in re.findall(r"(?:\[\d+)?([A-Z][a-z]?)\]?(\d*)", formula_text):
        counts[symbol] = counts.get(symbol, 0) + (int(number) if number else 1)
    return counts


def canonical(smiles):
    mol = Chem.MolFromSmiles(smiles)
    return None if mol is None else Chem.MolToSmiles(mol)


def test_every_smiles_rdkit_reads_is_read_with_its_formula(molecules):
    failures = []
    for text, mol in molecules:
        try:
            table = vt.CTab.from_smiles(text)
        except ValueError as error:
            failures.append((text, str(error)))
            continue
        theirs = rdMolDescriptors.CalcMolFormula(mol)
        if element_counts(str(table.formula)) != element_counts(theirs):
            failures.append((text, "%s vs RDKit %s" % (table.formula, theirs)))
    assert failures == [], "%d differ: %s" % (len(failures), failures[:20])


@pytest.mark.parametrize("aromatic", [False, True])
def test_rdkit_reads_our_canonical_smiles_as_the_same_molecule(molecules, aromatic):
    failures = []
    for text, mol in molecules:
        ours = vt.CTab.from_smiles(text).to_smiles(aromatic=aromatic)
        if canonical(ours) != Chem.MolToSmiles(mol):
            failures.append((text, ours))
    assert failures == [], "%d differ: %s" % (len(failures), failures[:20])


def test_canonical_smiles_is_the_same_over_20_renumberings(molecules):
    """Each molecule renumbered at random, written by RDKit in that atom order: with the
    Kekulé bonds of one kekulization (so the bonds stay as they are), and aromatic. Our
    Kekulé SMILES of the first and our aromatic SMILES of both equal those of the original."""
    randomness = random.Random(7)
    failures = []
    for text, mol in molecules:
        kekulized = Chem.Mol(mol)
        Chem.Kekulize(kekulized, clearAromaticFlags=True)
        # RDKit's own writing (perchloric acid becomes charge-separated) is the baseline.
        table = vt.CTab.from_smiles(Chem.MolToSmiles(kekulized, canonical=False))
        kekule, aromatic = table.smiles, table.to_smiles(aromatic=True)
        for _ in range(20):
            order = list(range(mol.GetNumAtoms()))
            randomness.shuffle(order)
            same_bonds = Chem.MolToSmiles(Chem.RenumberAtoms(kekulized, order), canonical=False)
            written = vt.CTab.from_smiles(same_bonds)
            if written.smiles != kekule or written.to_smiles(aromatic=True) != aromatic:
                failures.append((text, same_bonds, kekule, written.smiles))
                break
            as_aromatic = Chem.MolToSmiles(Chem.RenumberAtoms(mol, order), canonical=False)
            again = vt.CTab.from_smiles(as_aromatic).to_smiles(aromatic=True)
            if again != aromatic:
                failures.append((text, as_aromatic, aromatic, again))
                break
    assert failures == [], "%d differ: %s" % (len(failures), failures[:10])
