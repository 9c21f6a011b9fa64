#!/usr/bin/env python3
"""Writes samples/recfmt/FORMATOS.FOR, a format-definition file of the file
processor, and samples/recfmt/REGISTROS.TXT, a small data file of its
records.

FORMATOS.FOR holds three record types of a payment file: INI (header),
DAT (one payment, with a repeating table of three concepts) and FIR
(closing totals).  A line is "|"-separated: format code, counter ("-" for
none), name, type, length, fixed value, defining flag ("S"), description,
mandatory flag ("S"), object, property, viewer type.  A "TAB" line in
column 2 starts a table: name, rows, the number of field lines that follow.
A line holding one blank stands before each format.

    python3 samples/tools/gen_recfmt.py           # write the files
    python3 samples/tools/gen_recfmt.py --check   # fail when a file differs

gen_tables.py runs this module too (generate(check_only)).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_tables as gt  # noqa: E402

OUT = os.path.join(gt.SAMPLES, "recfmt")

# code -> items; a field is (counter, name, type, length, fixed, defining,
# description, mandatory, object, property); a table is ("TAB", name, rows,
# [fields]).
FORMATS = [
    ("INI", [
        ("1", "TIPO", "TXT", 3, "INI", "S", "Tipo de registro: cabecera", "S", "CAB", "TIPO"),
        ("2", "FECHA", "NUM", 8, "", "", "Fecha de presentación (AAAAMMDD)", "S", "CAB", "FECHA"),
        ("3", "NIF", "TXT", 9, "", "", "NIF del declarante", "S", "CAB", "NIF"),
        ("4", "NOMBRE", "TXT", 30, "", "", "Nombre o razón social", "", "CAB", "NOMBRE"),
    ]),
    ("DAT", [
        ("10", "TIPO", "TXT", 3, "DAT", "S", "Tipo de registro: pago", "S", "PAGO", "TIPO"),
        ("11", "NUMERO", "NUM", 6, "", "", "Número de orden", "S", "PAGO", "NUMERO"),
        ("12", "IMPORTE", "NUM", 12, "", "", "Importe en céntimos", "S", "PAGO", "IMPORTE"),
        ("TAB", "CONCEPTOS", 3, [
            ("-", "CODIGO", "TXT", 3, "", "", "Código del concepto", "", "CONCEPTO", "CODIGO"),
            ("-", "VALOR", "NUM", 8, "", "", "Valor del concepto", "", "CONCEPTO", "VALOR"),
        ]),
        ("13", "MARCA", "TXT", 1, "", "", "Pago complementario (X)", "", "PAGO", "MARCA"),
    ]),
    ("FIR", [
        ("20", "TIPO", "TXT", 3, "FIR", "S", "Tipo de registro: cierre", "S", "FIN", "TIPO"),
        ("21", "REGISTROS", "NUM", 6, "", "", "Pagos del fichero", "S", "FIN", "REGISTROS"),
        ("22", "TOTAL", "NUM", 14, "", "", "Suma de los importes en céntimos", "S", "FIN", "TOTAL"),
    ]),
]

# The records of the data file: (code, {name: value}); table rows as lists.
PAGOS = [
    (1, 125050, [("ALQ", 100000), ("IVA", 25050), ("", 0)], " "),
    (2, 3000, [("TAS", 3000), ("", 0), ("", 0)], "X"),
    (3, 98765432, [("VEN", 90000000), ("ITP", 8765432), ("", 0)], " "),
]


def field_line(code, f):
    counter, name, typ, length, fixed, defining, desc, mandatory, obj, prop = f
    return "|".join([code, counter, name, typ, str(length), fixed, defining, desc, mandatory, obj, prop, ""])


def definition_lines():
    out = []
    for code, items in FORMATS:
        out.append(" ")
        for item in items:
            if item[0] == "TAB":
                _, name, rows, fields = item
                out.append("|".join([code, "TAB", name, str(rows), str(len(fields))]))
                out.extend(field_line(code, f) for f in fields)
            else:
                out.append(field_line(code, item))
    return out


def widths(code):
    for c, items in FORMATS:
        if c != code:
            continue
        total = 0
        for item in items:
            if item[0] == "TAB":
                total += item[2] * sum(f[3] for f in item[3])
            else:
                total += item[3]
        return total
    raise SystemExit("gen_recfmt: no format " + code)


def record_lines():
    ini = "INI" + "20261231" + "12345678Z" + "Construcciones Ibañez S.L.".ljust(30)
    out = [ini]
    for numero, importe, conceptos, marca in PAGOS:
        rows = "".join(c.ljust(3) + "%08d" % v for c, v in conceptos)
        out.append("DAT" + "%06d" % numero + "%012d" % importe + rows + marca)
    out.append("FIR" + "%06d" % len(PAGOS) + "%014d" % sum(p[1] for p in PAGOS))
    for line in out:
        if len(line) != widths(line[:3]):
            raise SystemExit("gen_recfmt: a %s record is %d long" % (line[:3], len(line)))
    return out


def check():
    for code, items in FORMATS:
        names = [i[1] for i in items]
        if len(set(names)) != len(names):
            raise SystemExit("gen_recfmt: a name repeats in " + code)
        for line in definition_lines():
            if any(part != part.strip() for part in line.split("|")[1:]):
                raise SystemExit("gen_recfmt: blanks around a column: " + line)


def generate(check_only):
    check()
    gt.write(os.path.join(OUT, "FORMATOS.FOR"), definition_lines(), check_only)
    gt.write(os.path.join(OUT, "REGISTROS.TXT"), record_lines(), check_only)


if __name__ == "__main__":
    generate("--check" in sys.argv[1:])
