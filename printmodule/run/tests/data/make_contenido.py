#!/usr/bin/env python3
# Writes the fixtures of the record-road test: a return of a presenter and
# two declarations, each with a case file and a form model with two
# transferors (the sample return without its properties), and the
# barcode-content files expected from it and from the whole sample return.
# The expected lines are the data lines with, column by column, what the
# output blanks, zeroes or derives.  Run from this folder.

SAMPLE = "../../../../samples/DATOS817.TXT"

with open(SAMPLE, "rb") as f:
    lines = f.read().decode("cp1252").split("\r\n")
assert lines[-1] == ""
lines = lines[:-1]
assert len(lines) == 15


def put(line, first, text):
    """Columns first.. (1-based) replaced by text."""
    assert len(text) >= 1
    return line[:first - 1] + text + line[first - 1 + len(text):]


def content(line, decl):
    kind = line[4:6]
    if kind == "99":                      # provincia and municipio codes zeroed
        line = put(line, 105, "00")
        line = put(line, 107, "000")
    elif kind == "00":                    # NIF letter blank, codes zeroed
        line = put(line, 26, " ")
        line = put(line, 115, "00")
        line = put(line, 117, "000")
    elif kind == "01":                    # complementaria N unmarked
        line = put(line, 17, " ")
        if decl == 2:                     # protocol 99999 blanked: zeros
            line = put(line, 68, "00000")
    elif kind == "02":                    # complementaria N unmarked, letter, codes
        line = put(line, 7, " ")
        line = put(line, 43, " ")
        line = put(line, 130, "00")
        line = put(line, 132, "000")
    elif kind == "03":                    # letter, codes
        line = put(line, 16, " ")
        line = put(line, 103, "00")
        line = put(line, 105, "000")
    elif kind == "04":                    # codes; fixed number 999999999 blanked
        line = put(line, 79, "00")
        line = put(line, 81, "000")
        if decl == 2:
            line = put(line, 27, "000000000")
    elif kind == "05":                    # codes; parcel 99999 blanked
        line = put(line, 7, "00")
        line = put(line, 9, "000")
        if decl == 2:
            line = put(line, 45, "00000")
    return line


def expected(data):
    out, decl = [], 0
    for l in data:
        if l[4:6] == "00":
            decl += 1
        out.append(content(l, decl))
    return out


def write(name, rows):
    with open(name, "wb") as f:
        f.write("".join(r + "\r\n" for r in rows).encode("cp1252"))


eleven = [l for l in lines if l[4:6] not in ("04", "05")]
assert len(eleven) == 11
write("DATOS_11.TXT", eleven)
write("CONTENIDO_11.TXT", expected(eleven))
write("CONTENIDO_15.TXT", expected(lines))
