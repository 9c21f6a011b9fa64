#!/usr/bin/env python3
"""Writes samples/_PRN/PAR_ENTRADA.TXT, the parameter definitions of the
print module's dialog mode: one row of the dialog per run parameter it asks
for, each stored under section Parametros of the run INI.

A line is nine fields separated by "|": required ("S"), type ("NUM" or
"TXT"), INI section, INI key, parameter name, ordinal, label, default value
("$(PRINTER)" stands for the current printer), control kind ("TXT" text box,
"SFC" text box with a file button, "PRI" list of the installed printers).
The print module replaces the defaults of F_DATOS and F_ERRORES with its
own, so theirs stay empty here.  The file holds no INI section of its own:
each of its lines is read as a definition.

    python3 samples/tools/gen_prn.py           # write the file
    python3 samples/tools/gen_prn.py --check   # fail when the file differs

gen_tables.py runs this module too (generate(check_only)).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_tables as gt  # noqa: E402

PRN = os.path.join(gt.SAMPLES, "_PRN")
SECTION = "Parametros"
CONTROLS = ("TXT", "SFC", "PRI")

# required, type, key, name, label, default, control
DEFINITIONS = [
    ("S", "TXT", "FICHERODATOS", "F_DATOS", "Fichero de datos", "", "SFC"),
    ("S", "TXT", "FICHEROERRORES", "F_ERRORES", "Fichero de errores", "", "SFC"),
    ("N", "TXT", "IMPRESORA", "IMPRESORA", "Impresora", "$(PRINTER)", "PRI"),
    ("S", "TXT", "IDIOMA", "IDIOMA", "Idioma (C castellano, E euskera)", "C", "TXT"),
    ("N", "NUM", "COPIASADMINISTRACION", "COPIAS_ADMINISTRACION", "Copias para la Administración", "1", "TXT"),
    ("S", "NUM", "COPIASINTERESADO", "COPIAS_INTERESADO", "Copias para el interesado", "1", "TXT"),
]


def rows():
    out = []
    for ordinal, (req, typ, key, name, label, default, control) in enumerate(DEFINITIONS, 1):
        out.append("|".join([req, typ, SECTION, key, name, str(ordinal), label, default, control]))
    return out


def check():
    names = [d[3].upper() for d in DEFINITIONS]
    if len(set(names)) != len(names):
        raise SystemExit("gen_prn: a parameter name repeats")
    if "VDM" in names:
        raise SystemExit("gen_prn: VDM is no parameter name")
    known = {k for k, _ in gt.INI_KEYS}
    for req, typ, key, name, label, default, control in DEFINITIONS:
        fields = [req, typ, key, name, label, default, control]
        if any("|" in f or f != f.strip() for f in fields):
            raise SystemExit("gen_prn: a field of %s holds '|' or blanks around it" % name)
        if key not in known:
            raise SystemExit("gen_prn: %s is no key of the run INI" % key)
        if control not in CONTROLS or typ not in ("NUM", "TXT") or req not in ("S", "N"):
            raise SystemExit("gen_prn: %s has an unknown kind" % name)
        if typ == "NUM" and req == "S" and not (default.isdigit() and int(default) > 0):
            raise SystemExit("gen_prn: the default of %s would not pass" % name)
    for name in ("F_DATOS", "F_ERRORES"):
        if name not in names:
            raise SystemExit("gen_prn: the print module sets the default of " + name)


def generate(check_only):
    check()
    gt.write(os.path.join(PRN, "PAR_ENTRADA.TXT"), rows(), check_only)


if __name__ == "__main__":
    generate("--check" in sys.argv[1:])
