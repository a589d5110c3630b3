"""Elements and CAS numbers."""

import pytest

import vormitessan as vt


@pytest.mark.parametrize(
    "key, number, symbol, name",
    [
        (6, 6, "C", "carbon"),
        ("Cl", 17, "Cl", "chlorine"),
        ("cl", 17, "Cl", "chlorine"),
        ("FE", 26, "Fe", "iron"),
        (103, 103, "Lr", "lawrencium"),
    ],
)
def test_element_by_number_or_symbol(key, number, symbol, name):
    e = vt.element(key)
    assert (e.number, e.symbol, e.name) == (number, symbol, name)
    assert e == vt.element(number) and hash(e) == hash(vt.element(symbol))


def test_element_data():
    c = vt.element("C")
    assert c.nominal_weight == 12
    assert c.exact_weight == pytest.approx(12.0)
    assert c.average_weight == pytest.approx(12.011, abs=1e-3)
    assert 1.0 < c.radius < 2.5
    assert c.configuration == "[He] 2s2 2p2"
    assert c.full_configuration == "1s2 2s2 2p2"
    assert set(vt.element("Fe").xray_lines) == {"K", "L"}
    assert vt.element("Fe").xray_lines["K"] == pytest.approx(6.40, abs=0.01)
    # Elements without an average weight or a radius say None, not 0.
    assert vt.element("Tc").average_weight is None
    assert vt.element("U").radius is None
    assert vt.element("H").xray_lines == {}


@pytest.mark.parametrize("bad", [0, 104, -1, "Xx", "", "D", " C"])
def test_unknown_element_is_an_error(bad):
    with pytest.raises(ValueError):
        vt.element(bad)


def test_cas_numbers():
    assert vt.parse_cas("7732-18-5") == 7732185
    assert vt.parse_cas(" 50-00-0 ") == 50000
    assert vt.format_cas(7732185) == "7732-18-5"
    assert vt.format_cas(123) == "0-12-3"
    assert vt.cas_valid("7732-18-5") and not vt.cas_valid("7732-18-4")
    # Ten-digit numbers are assigned today; they do not fit 32 bits.
    assert vt.parse_cas("2628280-40-8") == 2628280408
    assert vt.format_cas(2628280408) == "2628280-40-8"


@pytest.mark.parametrize("bad", ["7732-18-4", "7732185", "77-32-185", "abc", "", "-1-00-0"])
def test_bad_cas_text_is_a_value_error(bad):
    assert not vt.cas_valid(bad)
    with pytest.raises(ValueError):
        vt.parse_cas(bad)


def test_format_cas_refuses_a_negative_number():
    with pytest.raises(ValueError):
        vt.format_cas(-5)
