"""Small molfiles written out for the tests."""


def molblock(name, atoms, bonds):
    """A V2000 molfile: atoms as (symbol, x, y) or (symbol, x, y, charge_code), bonds as
    (first, second, order)."""
    lines = [name, "  vormi-test", "", f"{len(atoms):3d}{len(bonds):3d}  0  0  0  0  0  0  0  0999 V2000"]
    for atom in atoms:
        symbol, x, y = atom[:3]
        charge = atom[3] if len(atom) > 3 else 0
        lines.append(f"{x:10.4f}{y:10.4f}{0:10.4f} {symbol:<3} 0{charge:3d}  0  0  0  0  0  0  0  0  0  0")
    for a, b, order in bonds:
        lines.append(f"{a:3d}{b:3d}{order:3d}  0")
    lines.append("M  END")
    return "\n".join(lines) + "\n"


def ring(symbols, orders=None):
    """A ring of the given atoms, on a hexagon-ish circle."""
    import math

    n = len(symbols)
    atoms = [(s, 1.4 * math.cos(2 * math.pi * i / n), 1.4 * math.sin(2 * math.pi * i / n)) for i, s in enumerate(symbols)]
    orders = orders or [1] * n
    bonds = [(i + 1, (i + 1) % n + 1, orders[i]) for i in range(n)]
    return atoms, bonds


BENZENE = molblock("benzene", *ring("CCCCCC", [2, 1, 2, 1, 2, 1]))
PYRIDINE = molblock("pyridine", *ring("NCCCCC", [2, 1, 2, 1, 2, 1]))
CYCLOHEXANE = molblock("cyclohexane", *ring("CCCCCC"))
