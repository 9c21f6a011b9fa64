#!/usr/bin/env python3
"""Writes samples/printproc: a print definition of our own for the print
processor SORVANTEK_PRINTER, with its page backgrounds, a draft watermark, a
picture for a picture field and data to print.

    IMPRESO.TXT    the print definition, "@"-separated "P" and "C" records
    F01.WMF        background of page F01, an ordinary page with a picture
    L01.WMF        background of page L01, a listing of 10 rows a page
    A01.WMF        background of page A01, an annex page
    BORRADOR.WMF   the watermark: white, with a black band and a black frame
    SELLO.BMP      the picture the field of type "B" of page F01 shows
    DATOS.TXT      data: "[F01]", "[L01]" and "[A01]" sections of
                   "K_n=value" lines; "[L01.FILAS]" holds one row a line,
                   its values "K_n=value" separated by ";"; "[A01]" one annex
                   item a line, "K_PX=..;K_PY=..;K_ALIN=..;K_LON=..;K_VALOR=.."

Units are twips: the metafiles say 1440 units per inch and print at their
own size at (0, 0), so a field's place is a place on its background.

    python3 samples/tools/gen_printproc.py           # write the files
    python3 samples/tools/gen_printproc.py --check   # fail when a file differs
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_tables as gt  # noqa: E402
from gen_imp import Wmf, rgb, BLACK, WHITE, INK, PAPER  # noqa: E402

OUT = os.path.join(gt.SAMPLES, "printproc")

PAGE_W = 11000
PAGE_H = 15900
ROW_H = 200          # listing rows are 200 twips apart
ROWS = 10            # rows a listing page

# (page, kind-of-record fields...) in file order.  A field: y, x, counter,
# type code, alignment, vital, length, description, table field.
PAGES = [
    ("F01", "Hoja de datos", "F01.WMF", "S", "DATOS", [
        (1400, 1200, 1, "T", "I", "S", 30, "Nombre", "N"),
        (1400, 6000, 2, "T", "I", "N", 9, "NIF", "N"),
        (2200, 1200, 3, "N", "D", "N", 12, "Importe", "N"),
        (2200, 6000, 4, "T", "C", "N", 11, "Fecha", "N"),
        (3400, 1200, 5, "B", "", "N", 0, "Sello", "N"),
    ]),
    ("L01", "Listado de conceptos", "L01.WMF", "N", "LISTADO", [
        (1400, 1200, 10, "T", "I", "S", 40, "Titulo del listado", "N"),
        (3000, 1200, 20, "T", "I", "N", 30, "Concepto", "S"),
        (3000, 6000, 21, "N", "D", "N", 12, "Importe de la fila", "S"),
    ]),
    ("A01", "Anexo", "A01.WMF", "N", "ANEXO", []),
]

DATA = {
    "F01": [(1, "ARANA GOIKOETXEA, MIREN"), (2, "12345678Z"), (3, "1.234,56"),
            (4, "03/06/2024"), (5, "SELLO.BMP")],
    "L01": [(10, "CONCEPTOS DECLARADOS")],
}
# 25 rows: three listing pages of 10, 10 and 5 rows.
LIST_ROWS = [((20, "CONCEPTO %02d" % i), (21, "%d,%02d" % (i * 37, i))) for i in range(1, 26)]
ANNEX = [
    (1200, 1400, "I", 30, "PRIMERA NOTA DEL ANEXO"),
    (1200, 1800, "D", 30, "SEGUNDA NOTA"),
    (1200, 2200, "X", 30, "NO SE IMPRIME"),
]


def record(fields):
    """A definition line of 25 fields."""
    fields = [str(f) for f in fields]
    return "@".join(fields + [""] * (25 - len(fields)))


def definition():
    lines = ["Definicion de impresion de muestra: P pagina, C campo"]
    for code, desc, wmf, vital, tag, fields in PAGES:
        lines.append(record(["P", code, desc, wmf, vital, tag]))
        for (y, x, counter, tipo, ali, vit, lon, fdesc, tabla) in fields:
            lines.append(record(["C", code, y, x, "", counter, "", "", tipo, ali, vit, "", "", lon,
                                 fdesc, tabla]))
    return lines


def background(title, boxes):
    w = Wmf(PAGE_W, PAGE_H)
    w.pen(15, INK)
    w.no_brush()
    w.rect(160, 160, PAGE_W - 160, PAGE_H - 160)
    w.font("Arial", 12, bold=True)
    w.text_color(INK)
    w.text(400, 500, title)
    w.font("Arial", 7)
    for (x, y, width, caption, rows) in boxes:
        w.brush(PAPER)
        if rows == 1:
            w.rect(x - 60, y - 260, x + width, y + 240)
        else:
            # A column of rows: the caption above, one band a row.
            w.rect(x - 60, y - 260, x + width, y - 20)
            for i in range(rows):
                w.rect(x - 60, y - 20 + i * ROW_H, x + width, y - 20 + (i + 1) * ROW_H)
        w.text(x - 40, y - 240, caption)
    return w.bytes()


def boxes_of(fields, rows=1):
    out = []
    for (y, x, counter, tipo, ali, vit, lon, fdesc, tabla) in fields:
        width = max(lon, 10) * 96 + 120
        if tipo == "B":
            width, caption = 1800, fdesc
        else:
            caption = fdesc
        out.append((x, y, width, caption, rows if tabla == "S" else 1))
    return out


def watermark():
    w = Wmf(6000, 1600)
    w.no_pen()
    w.brush(WHITE)
    w.rect(0, 0, 6000, 1600)
    w.brush(BLACK)
    w.rect(0, 700, 6000, 900)        # the band
    w.pen(30, BLACK)
    w.no_brush()
    w.rect(30, 30, 5970, 1570)       # the frame
    return w.bytes()


def bitmap(width, height):
    """A 24-bit BMP of a dark square framed in red, 96 dpi (3780 per metre)."""
    row = []
    stride = (width * 3 + 3) & ~3
    for y in range(height):
        line = bytearray()
        for x in range(width):
            edge = x < 4 or y < 4 or x >= width - 4 or y >= height - 4
            b, g, r = (0, 0, 200) if edge else (90, 40, 20)
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        row.append(bytes(line))
    pixels = b"".join(row)  # bottom-up; the picture is symmetric
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def data():
    lines = ["[F01]"]
    lines += ["K_%d=%s" % kv for kv in DATA["F01"]]
    lines.append("[L01]")
    lines += ["K_%d=%s" % kv for kv in DATA["L01"]]
    lines.append("[L01.FILAS]")
    lines += [";".join("K_%d=%s" % kv for kv in row) for row in LIST_ROWS]
    lines.append("[A01]")
    lines += ["K_PX=%d;K_PY=%d;K_ALIN=%s;K_LON=%d;K_VALOR=%s" % item for item in ANNEX]
    return lines


def check():
    codes = [p[0] for p in PAGES]
    assert len(set(codes)) == len(codes)
    for code, _, _, _, _, fields in PAGES:
        for f in fields:
            assert f[0] + ROWS * ROW_H < PAGE_H and f[1] < PAGE_W, (code, f)
    for line in definition()[1:]:
        assert len(line.split("@")) == 25, line


def generate(check_only):
    check()
    f01, l01, a01 = PAGES
    gt.write(os.path.join(OUT, "IMPRESO.TXT"), definition(), check_only)
    gt.write_bytes(os.path.join(OUT, "F01.WMF"), background(f01[1], boxes_of(f01[5])), check_only)
    gt.write_bytes(os.path.join(OUT, "L01.WMF"), background(l01[1], boxes_of(l01[5], ROWS)), check_only)
    gt.write_bytes(os.path.join(OUT, "A01.WMF"),
                   background(a01[1], [(x, y, lon * 96 + 120, "", 1) for (x, y, _, lon, _) in ANNEX]), check_only)
    gt.write_bytes(os.path.join(OUT, "BORRADOR.WMF"), watermark(), check_only)
    gt.write_bytes(os.path.join(OUT, "SELLO.BMP"), bitmap(96, 64), check_only)
    gt.write(os.path.join(OUT, "DATOS.TXT"), data(), check_only)


if __name__ == "__main__":
    generate("--check" in sys.argv[1:])
