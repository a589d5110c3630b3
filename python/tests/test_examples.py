"""The examples of examples/python run as a user runs them."""

import ast
import json
import os
import subprocess
import sys

from conftest import SOURCE_DIR

EXAMPLES = SOURCE_DIR / "examples" / "python"


def test_script_prints_the_hits_and_draws_them(tmp_path):
    out = subprocess.run(
        [sys.executable, str(EXAMPLES / "sd_walkthrough.py"), str(SOURCE_DIR / "examples/data/samples.sdf"),
         str(SOURCE_DIR / "examples/data/benzene.mol"), str(tmp_path / "pictures")],
        capture_output=True, text=True, env=os.environ,
    )
    assert out.returncode == 0, out.stderr
    assert "5 records contain Benzene" in out.stdout
    assert "C9H8O4" in out.stdout  # aspirin
    assert len(list((tmp_path / "pictures").glob("record_*.png"))) == 5


def run_cell(source, namespace):
    """Runs a cell as a notebook does: the value of a last expression is the cell's value."""
    tree = ast.parse(source)
    last = tree.body.pop() if tree.body and isinstance(tree.body[-1], ast.Expr) else None
    exec(compile(tree, "cell", "exec"), namespace)
    return eval(compile(ast.Expression(last.value), "cell", "eval"), namespace) if last else None


def test_notebook_cells_run_in_order(tmp_path, monkeypatch):
    notebook = json.loads((EXAMPLES / "walkthrough.ipynb").read_text())
    monkeypatch.chdir(SOURCE_DIR)
    svg = tmp_path / "aromatic.svg"
    namespace, values = {}, []
    for cell in notebook["cells"]:
        if cell["cell_type"] == "code":
            source = "".join(cell["source"]).replace('"aromatic.svg"', repr(str(svg)))
            values.append(run_cell(source, namespace))
    assert values[0] == (14, [])  # records, none refused
    assert [str(v) for v in values[2]] == ["Aspirin", "Benzene", "Naphthalene", "Phenol", "Toluene"]
    assert values[4]._repr_png_().startswith(b"\x89PNG")  # the cell that shows a picture
    assert svg.read_text().startswith("<?xml") and values[5] > 1000
