#!/usr/bin/env python3
"""Writes the page files of samples/_IMP: per page kind nn (01 to 06) the
layout table DEF817nn.TAB and the background KX817nn.WMF, a form of our own
design drawn as a placeable Windows metafile.

Both come from one description per page: each box of the form is drawn into
the background and, at the same place, the item it holds gets its line in the
layout table, so a value always lands in its box.  Units are twips (1440 to
the inch) from the printable area's top-left: the metafile says 1440 units
per inch, so it prints at its own size at (0, 0) and its units are the
table's positions.  Values print in an 8-point fixed-pitch font: 96 twips a
character.

    python3 samples/tools/gen_imp.py           # write the files
    python3 samples/tools/gen_imp.py --check   # fail when a file differs

gen_tables.py runs this module too (generate(check_only)).
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_tables as gt  # noqa: E402

IMP = os.path.join(gt.SAMPLES, "_IMP")

# Page area of every background: A4 portrait less the usual unprintable
# margin of a quarter inch on each side, so it fits any printer's area.
PAGE_W = 11000
PAGE_H = 15900
MARGIN = 160
CHAR_W = 96          # 8-point fixed pitch
BOX_H = 360          # a box: caption on top, the value below it
VALUE_DX = 70
VALUE_DY = 165
GAP = 40
SECTION_H = 230

# Barcode blocks as the encoder makes them: 58 rows of 16 data columns, one
# pixel per module, three modules a row, two modules of quiet zone, printed
# at 100 pixels to the inch (3937 per metre): 0.01 inch, 14.4 twips a module.
BLOCK_MODULES_W = 17 + 17 + 16 * 17 + 17 + 18 + 4
BLOCK_MODULES_H = 58 * 3 + 4
BLOCK_W = BLOCK_MODULES_W * 1440 // 100
BLOCK_H = BLOCK_MODULES_H * 1440 // 100

COLUMNS = ["F0_CON_VAL", "F0_POS_HOR", "F0_POS_VER", "F0_ATR_VIT",
           "F0_PAR_ALI", "F0_PAR_LON", "F0_NOMBRE"]

# Attribute codes used here.  Pages other than 02: "T" the first sub-item
# (the first transferor), "V" the main value.  Page 02: "C" header lines of
# every block, "M" of the urban and "N" of the rustic block; "1" first and
# "U" further urban row lines, "2" the second urban row's place; "3" first and
# "T" further transferor row lines, "4" the second transferor row's place;
# "R" rustic lines.
PLAIN = "V"

# Items printed as a check box: a derived mark, "X" or a blank.
MARKS = {"COMPLEMENTARIA", "DOC_PUB_EXP", "DOC_PRIV_EXP", "MOD_MODAL1",
         "MOD_MODAL2", "MOD_MODAL3", "URB_MODAL1", "URB_MODAL2", "URB_MODAL3",
         "RUS_MODAL1", "RUS_MODAL2", "RUS_MODAL3", "EXENTO_MOD", "NOSUJ_MOD",
         "SI_VIVHAB_URB", "NO_VIVHAB_URB", "SI_REGGAN_URB", "NO_REGGAN_URB",
         "SI_CAMBTIT_URB", "NO_CAMBTIT_URB"}

# Short captions where the item's description is too long for its box.
SHORT = {
    "EJERCICIO_PRE": "Ejercicio", "NOMBRE_PRE": "Apellidos y nombre o razón social",
    "NUM_DECLARACIONES_PRE": "Declaraciones", "FECHA_PRESENTACION_PRE": "Fecha de presentación",
    "EJERCICIO_DEC": "Ejercicio", "DESTINO_DEC": "Destino", "OFI_LIQ": "Oficina",
    "NOMBRE_DEC": "Apellidos y nombre o razón social", "SIGLAS_VIA_DEC": "Vía",
    "NOM_VIA_DEC": "Nombre de la vía pública", "NUM_VIA_DEC": "Número",
    "ESCALERA_DEC": "Esc.", "PISO_DEC": "Piso", "PUERTA_DEC": "Pta.",
    "COD_PROV_DEC": "Prov.", "COD_MUN_DEC": "Mun.", "NIF_REP_DEC": "NIF del representante",
    "NOMBRE_REP_DEC": "Representante", "FECHA_DEVENGO_DEC": "Fecha de devengo",
    "NUM_EXPEDIENTE_EXP": "Expediente", "COMPLEMENTARIA": "Complementaria",
    "TIPO_EXP": "Doc.", "DOC_PUB_EXP": "Documento público", "DOC_PRIV_EXP": "Documento privado",
    "NOTARIO_EXP": "Notario", "PROTOCOLO_EXP": "Protocolo",
    "FECHA_DOCUMENTO_EXP": "Fecha del documento", "LUGAR_OTORGAMIENTO_EXP": "Lugar de otorgamiento",
    "NUM_MODELOS_EXP": "Autoliq.", "NUM_AUTOLIQUIDACION_MOD": "Nº de autoliquidación",
    "NUM_AUTOLIQ_ANTERIOR_MOD": "Autoliquidación anterior",
    "NOMBRE_MOD": "Apellidos y nombre o razón social", "SIGLAS_VIA_MOD": "Vía",
    "NOM_VIA_MOD": "Nombre de la vía pública", "NUM_VIA_MOD": "Número", "PISO_MOD": "Piso",
    "PUERTA_MOD": "Pta.", "COD_PROV_MOD": "Prov.", "COD_MUN_MOD": "Mun.",
    "CONCEPTO_MOD": "Concepto", "DESCRIPCION_BIENES_MOD": "Bienes o derechos",
    "MODALIDAD": "Mod.", "MOD_MODAL1": "Transmisiones", "MOD_MODAL2": "Op. societarias",
    "MOD_MODAL3": "Actos jurídicos", "TIPO_GRAV_URB": "Urb.", "URB_MODAL1": "General",
    "URB_MODAL2": "Reducido", "URB_MODAL3": "Incrementado", "TIPO_GRAV_RUS": "Rús.",
    "RUS_MODAL1": "General", "RUS_MODAL2": "Reducido", "RUS_MODAL3": "Incrementado",
    "CLASE_EXENTO": "Cl.", "EXENTO_MOD": "Exento", "NOSUJ_MOD": "No sujeto",
    "FUNDAMENTO_EXENCION_MOD": "Fundamento legal", "REDUCCION_MOD": "% reducción",
    "IMPORTE_REDUCCION_MOD": "Reducción", "TIPO_IMPOSITIVO_MOD": "Tipo %",
    "BONIFICACION_MOD": "% bonif.", "IMPORTE_BONIFICACION_MOD": "Bonificación",
    "A_DEDUCIR_MOD": "A deducir", "RECARGO_MOD": "Recargo", "INTERESES_MOD": "Intereses",
    "NOMBRE_TRA": "Apellidos y nombre o razón social", "SIGLAS_VIA_TRA": "Vía",
    "NOM_VIA_TRA": "Nombre de la vía pública", "NUM_VIA_TRA": "Número", "PISO_TRA": "Piso",
    "PUERTA_TRA": "Pta.", "COD_PROV_TRA": "Prov.", "COD_MUN_TRA": "Mun.",
    "COEF_PART_TRA": "Coef. %", "NUM_TRANS_TRA": "Nº",
    "REF_CATASTRAL_URB": "Referencia catastral", "NUM_FIJO_URB": "Número fijo",
    "SIGLAS_VIA_URB": "Vía", "NOM_VIA_URB": "Nombre de la vía pública", "NUM_VIA_URB": "Número",
    "ESCALERA_URB": "Esc.", "PISO_URB": "Piso", "PUERTA_URB": "Pta.", "COD_PROV_URB": "Prov.",
    "COD_MUN_URB": "Mun.", "CLASE_BIEN_URB": "Cl.", "SUPERFICIE_URB": "Superficie m²",
    "PORCENTAJE_URB": "% transm.", "VALOR_URB": "Valor declarado",
    "VIV_HAB_URB": "VH", "REG_GAN_URB": "RG", "CAMB_TIT_URB": "CT",
    "SI_VIVHAB_URB": "Vivienda habitual: sí", "NO_VIVHAB_URB": "no",
    "SI_REGGAN_URB": "Gananciales: sí", "NO_REGGAN_URB": "no",
    "SI_CAMBTIT_URB": "Cambio de titular: sí", "NO_CAMBTIT_URB": "no",
    "COD_PROV_RUS": "Prov.", "COD_MUN_RUS": "Mun.", "NUM_POL_RUS": "Pol.",
    "NUM_PARCELA_RUS": "Parcela", "REF_CATASTRAL_RUS": "Referencia catastral",
    "CULTIVO_RUS": "Cultivo", "SUPERFICIE_RUS": "Superficie m²", "VALOR_RUS": "Valor declarado",
    "EJEMPLAR": "Alea", "EJEMPLAR_BIS": "Ejemplar", "PAG_DOS": "Hoja",
}


def item(name):
    return gt.ITEM_BY_NAME[name]


def print_width(it):
    """Characters of the item's printed form, as its print type writes it."""
    name, imp, n = it["name"], it["imp"], it["lext"]
    if name in MARKS:
        return 1
    if name in ("EJEMPLAR", "EJEMPLAR_BIS"):
        return 40
    if name == "PAG_DOS":
        return 3
    if name == "OFI_LIQ":
        return 6
    if name == "NUM_TRANS_TRA":
        return 3
    if imp == "TEXTO_ESP":
        return 2 * n - 1
    if imp == "IMPORTE_DEC":
        return 16
    if imp == "PORC_DEC":
        return 7
    if imp == "FECHA_IMP":
        return 10
    if imp == "SUPERFICIE":
        return n + 3
    assert n > 0, name
    return n


def alignment(it):
    if it["name"] in MARKS:
        return "C"
    kind = gt.TYPE_BY_KEY[it["imp"]]["CLAVE_INTERNA"]
    return "D" if kind in ("NE", "ND", "PR", "IM") else "I"


def caption(it):
    text = SHORT.get(it["name"], it["desc"])
    return "%d %s" % (it["partida"], text) if it["partida"] else text


# ---------------------------------------------------------------------------
# Placeable metafile writer
# ---------------------------------------------------------------------------

def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


BLACK = rgb(0, 0, 0)
WHITE = rgb(255, 255, 255)
INK = rgb(40, 60, 110)
PAPER = rgb(226, 232, 244)


class Wmf:
    """Records in twips; one pen, brush and font selected at a time, each
    object deleted when replaced, so the object table stays small."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.records = []
        self.free = []
        self.nobjects = 0
        self.selected = {}
        self.rec(0x0103, 8)                 # SETMAPMODE anisotropic
        self.rec(0x020B, 0, 0)              # SETWINDOWORG y, x
        self.rec(0x020C, h, w)              # SETWINDOWEXT y, x
        self.rec(0x0102, 1)                 # SETBKMODE transparent
        self.rec(0x012E, 0)                 # SETTEXTALIGN top left
        self.text_color(BLACK)

    def rec(self, func, *words, raw=b""):
        body = b"".join(struct.pack("<h" if w < 0 else "<H", w) for w in words) + raw
        assert len(body) % 2 == 0
        size = 3 + len(body) // 2
        self.records.append(struct.pack("<IH", size, func) + body)

    def _create(self, kind, func, raw):
        old = self.selected.get(kind)
        idx = self.free.pop(0) if self.free else self.nobjects
        if idx == self.nobjects:
            self.nobjects += 1
        self.rec(func, raw=raw)
        self.rec(0x012D, idx)               # SELECTOBJECT
        if old is not None:
            self.rec(0x01F0, old)           # DELETEOBJECT
            self.free.append(old)
            self.free.sort()
        self.selected[kind] = idx

    def pen(self, width, color, style=0):
        self._create("pen", 0x02FA, struct.pack("<HhhI", style, width, 0, color))

    def no_pen(self):
        self.pen(0, BLACK, style=5)

    def brush(self, color):
        self._create("brush", 0x02FC, struct.pack("<HIH", 0, color, 0))

    def no_brush(self):
        self._create("brush", 0x02FC, struct.pack("<HIH", 1, 0, 0))

    def font(self, face, points, bold=False):
        name = face.encode("cp1252") + b"\0"
        if len(name) % 2:
            name += b"\0"
        raw = struct.pack("<hhhhhBBBBBBBB", -points * 20, 0, 0, 0,
                          700 if bold else 400, 0, 0, 0, 0, 0, 0, 2, 0x22) + name
        self._create("font", 0x02FB, raw)

    def text_color(self, color):
        self.rec(0x0209, color & 0xFFFF, color >> 16)

    def rect(self, x1, y1, x2, y2):
        self.rec(0x041B, y2, x2, y1, x1)

    def line(self, x1, y1, x2, y2):
        self.rec(0x0214, y1, x1)
        self.rec(0x0213, y2, x2)

    def text(self, x, y, s):
        b = s.encode("cp1252")
        n = len(b)
        if n % 2:
            b += b"\0"
        self.rec(0x0521, n, raw=b + struct.pack("<hh", y, x))

    def bytes(self):
        self.rec(0x0000)                    # EOF
        body = b"".join(self.records)
        words = 9 + len(body) // 2
        biggest = max(struct.unpack_from("<I", r)[0] for r in self.records)
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, max(self.nobjects, 1),
                             biggest, 0)
        place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, self.w, self.h, 1440, 0)
        check = 0
        for (w,) in struct.iter_unpack("<H", place):
            check ^= w
        return place + struct.pack("<H", check) + header + body


# ---------------------------------------------------------------------------
# Pages
# ---------------------------------------------------------------------------

class Page:
    def __init__(self, nn, title, kind):
        self.nn = nn
        self.wmf = Wmf(PAGE_W, PAGE_H)
        self.rows = []
        self.right = PAGE_W - MARGIN
        self.y = MARGIN
        self.band(title, kind)

    # one layout line
    def row(self, name, x, y, attr, ali=None, lon=None):
        it = item(name)
        self.rows.append([str(it["counter"]), str(x), str(y), attr,
                          ali if ali is not None else alignment(it),
                          str(lon if lon is not None else print_width(it)), name])

    def band(self, title, kind):
        w = self.wmf
        top, bottom = self.y, self.y + 1000
        w.no_pen()
        w.brush(INK)
        w.rect(MARGIN, top, self.right, bottom)
        w.font("Arial", 16, bold=True)
        w.text_color(WHITE)
        w.text(MARGIN + 160, top + 90, "817")
        w.font("Arial", 9, bold=True)
        w.text(MARGIN + 1200, top + 110, "Impuesto sobre Transmisiones Patrimoniales")
        w.text(MARGIN + 1200, top + 330, "y Actos Jurídicos Documentados")
        w.font("Arial", 7)
        w.text(MARGIN + 1200, top + 600, kind)
        w.text(MARGIN + 160, top + 600, "Hoja %s" % self.nn)
        # the copy caption, in Basque and in Spanish
        x = self.right - 40 * CHAR_W - 200
        w.brush(WHITE)
        w.rect(x, top + 120, self.right - 80, bottom - 120)
        w.text_color(BLACK)
        w.font("Arial", 5)
        w.text(x + 60, top + 140, "Alea / Ejemplar")
        attr = "C" if self.nn == "02" else PLAIN
        self.row("EJEMPLAR", x + 60, top + 330, attr)
        self.row("EJEMPLAR_BIS", x + 60, top + 540, attr)
        self.y = bottom + 120

    def section(self, title):
        w = self.wmf
        w.no_pen()
        w.brush(PAPER)
        w.rect(MARGIN, self.y, self.right, self.y + SECTION_H)
        w.font("Arial", 7, bold=True)
        w.text_color(INK)
        w.text(MARGIN + 80, self.y + 35, title)
        w.text_color(BLACK)
        self.y += SECTION_H + GAP

    def box(self, name, x, y, width, attr):
        """A numbered box with its caption; the value's line at its place."""
        w = self.wmf
        it = item(name)
        w.pen(10, INK)
        w.no_brush()
        if name in MARKS:
            w.rect(x, y + 60, x + 240, y + 300)
            w.font("Arial", 6)
            w.text(x + 300, y + 110, caption(it))
            self.row(name, x + 72, y + 90, attr)
            return
        w.rect(x, y, x + width, y + BOX_H)
        w.font("Arial", 5)
        w.text(x + 40, y + 20, caption(it))
        self.row(name, x + VALUE_DX, y + VALUE_DY, attr)

    def width(self, name):
        it = item(name)
        if name in MARKS:
            return 300 + 60 * len(caption(it)) + 120
        return max(print_width(it) * CHAR_W + 2 * VALUE_DX,
                   55 * len(caption(it)) + 80)

    def flow(self, names, attr=PLAIN, first_attr=None, left=None):
        """Boxes left to right, wrapping at the right edge; answers the top
        of each line of boxes.  The first box's line may take its own
        attribute (the first row of a block)."""
        left = MARGIN if left is None else left
        x, y = left, self.y
        tops = [y]
        for i, name in enumerate(names):
            wd = self.width(name)
            if x + wd > self.right:
                x, y = left, y + BOX_H + GAP
                tops.append(y)
            self.box(name, x, y, wd, first_attr if (i == 0 and first_attr) else attr)
            x += wd + GAP
        self.y = y + BOX_H + 2 * GAP
        return tops

    def table(self):
        return at_table([
            "DEF817%s.TAB: layout of page %s, '@'-separated." % (self.nn, self.nn),
            "F0_CON_VAL counter of the item (DEF_KX.TAB), F0_POS_HOR and F0_POS_VER",
            "twips from the printable area's top-left, F0_ATR_VIT attribute,",
            "F0_PAR_ALI alignment I, C or D to F0_PAR_LON characters.",
            "F0_NOMBRE names the item for the reader of this table.",
            ""], COLUMNS, self.rows, "end of page %s" % self.nn)


def at_table(comments, columns, rows, closing):
    out = ["# " + c if c else "#" for c in comments]
    for r in [columns] + rows:
        for v in r:
            assert "@" not in v and v == v.strip(" ") and v, repr(v)
            assert "Ç" not in v and "ç" not in v, repr(v)
        out.append("@".join(r))
    out.append("# " + closing)
    return out


def block_rows(page, names, first, further, marker, count, title_of):
    """A block of repeated rows: the first row's boxes carry the layout
    lines, the first of them marked `first` and followed by the `marker`
    line at the second row's height; the other rows are drawn only."""
    w = page.wmf
    top = page.y
    left = MARGIN + 300
    # height of one row from a dry run of the flow
    probe = Page.__new__(Page)
    probe.wmf, probe.rows, probe.right, probe.y = Wmf(PAGE_W, PAGE_H), [], page.right, 0
    probe.flow(names, left=left)
    step = probe.y + GAP
    for r in range(count):
        y = top + r * step
        w.font("Arial", 8, bold=True)
        w.text_color(INK)
        w.text(MARGIN + 60, y + 100, title_of(r))
        w.text_color(BLACK)
        page.y = y
        if r == 0:
            n0 = len(page.rows)
            page.flow(names, attr=further, first_attr=first, left=left)
            first_line = page.rows[n0]
            page.rows.insert(n0 + 1, [first_line[0], first_line[1],
                                      str(int(first_line[2]) + step), marker,
                                      first_line[4], first_line[5], first_line[6]])
        else:
            saved = page.rows
            page.rows = []
            page.flow(names, left=left)
            page.rows = saved
    page.y = top + count * step + GAP
    return step


def page_01():
    p = Page("01", "Autoliquidación", "Autoliquidación / Autolikidazioa")
    p.section("Presentador")
    p.flow(["NIF_PRE", "NOMBRE_PRE", "TELEFONO_PRE"])
    p.section("Declarante")
    p.flow(["EJERCICIO_DEC", "DESTINO_DEC", "OFI_LIQ", "NIF_DEC", "NOMBRE_DEC",
            "SIGLAS_VIA_DEC", "NOM_VIA_DEC", "NUM_VIA_DEC", "ESCALERA_DEC", "PISO_DEC",
            "PUERTA_DEC", "CP_DEC", "COD_PROV_DEC", "COD_MUN_DEC", "MUNICIPIO_DEC",
            "PROVINCIA_DEC", "TELEFONO_DEC", "NIF_REP_DEC", "NOMBRE_REP_DEC",
            "FECHA_DEVENGO_DEC"])
    p.section("Documento")
    p.flow(["NUM_EXPEDIENTE_EXP", "TIPO_EXP", "DOC_PUB_EXP", "DOC_PRIV_EXP",
            "COMPLEMENTARIA", "NOTARIO_EXP", "NIF_NOTARIO_EXP", "PROTOCOLO_EXP",
            "FECHA_DOCUMENTO_EXP", "LUGAR_OTORGAMIENTO_EXP", "NUM_MODELOS_EXP"])
    p.section("Sujeto pasivo y hecho imponible")
    p.flow(["NUM_AUTOLIQUIDACION_MOD", "NUM_AUTOLIQ_ANTERIOR_MOD", "NIF_MOD", "NOMBRE_MOD",
            "SIGLAS_VIA_MOD", "NOM_VIA_MOD", "NUM_VIA_MOD", "PISO_MOD", "PUERTA_MOD",
            "CP_MOD", "COD_PROV_MOD", "COD_MUN_MOD", "MUNICIPIO_MOD", "CONCEPTO_MOD",
            "DESCRIPCION_BIENES_MOD", "MODALIDAD", "MOD_MODAL1", "MOD_MODAL2", "MOD_MODAL3",
            "TIPO_GRAV_URB", "URB_MODAL1", "URB_MODAL2", "URB_MODAL3",
            "TIPO_GRAV_RUS", "RUS_MODAL1", "RUS_MODAL2", "RUS_MODAL3",
            "CLASE_EXENTO", "EXENTO_MOD", "NOSUJ_MOD", "FUNDAMENTO_EXENCION_MOD"])
    p.section("Liquidación")
    p.flow(["VALOR_DECLARADO_MOD", "BASE_IMPONIBLE_MOD", "REDUCCION_MOD",
            "IMPORTE_REDUCCION_MOD", "BASE_LIQUIDABLE_MOD", "TIPO_IMPOSITIVO_MOD",
            "CUOTA_MOD", "BONIFICACION_MOD", "IMPORTE_BONIFICACION_MOD", "A_DEDUCIR_MOD",
            "RECARGO_MOD", "INTERESES_MOD", "TOTAL_INGRESAR_MOD"])
    p.section("Transmitente (los demás, en la hoja de continuación)")
    p.flow(["NUM_TRANS_TRA"])
    p.y -= BOX_H + 2 * GAP
    p.flow(TRANSFEROR, attr="T", left=MARGIN + p.width("NUM_TRANS_TRA") + GAP)
    return p


TRANSFEROR = ["NIF_TRA", "NOMBRE_TRA", "SIGLAS_VIA_TRA", "NOM_VIA_TRA", "NUM_VIA_TRA",
              "PISO_TRA", "PUERTA_TRA", "CP_TRA", "COD_PROV_TRA", "COD_MUN_TRA",
              "MUNICIPIO_TRA", "COEF_PART_TRA"]
URBAN = ["REF_CATASTRAL_URB", "NUM_FIJO_URB", "CLASE_BIEN_URB", "SIGLAS_VIA_URB",
         "NOM_VIA_URB", "NUM_VIA_URB", "ESCALERA_URB", "PISO_URB", "PUERTA_URB",
         "COD_PROV_URB", "COD_MUN_URB", "MUNICIPIO_URB", "SUPERFICIE_URB",
         "PORCENTAJE_URB", "VALOR_URB", "VIV_HAB_URB", "SI_VIVHAB_URB", "NO_VIVHAB_URB",
         "REG_GAN_URB", "SI_REGGAN_URB", "NO_REGGAN_URB", "CAMB_TIT_URB",
         "SI_CAMBTIT_URB", "NO_CAMBTIT_URB"]
RUSTIC = ["REF_CATASTRAL_RUS", "COD_PROV_RUS", "COD_MUN_RUS", "MUNICIPIO_RUS",
          "NUM_POL_RUS", "NUM_PARCELA_RUS", "PARAJE_RUS", "CULTIVO_RUS",
          "SUPERFICIE_RUS", "VALOR_RUS"]


def page_02():
    p = Page("02", "Hoja de continuación", "Hoja de continuación / Jarraipen orria")
    p.flow(["NUM_AUTOLIQUIDACION_MOD", "NIF_MOD", "NOMBRE_MOD", "PAG_DOS"], attr="C")
    p.section("Bienes urbanos")
    p.flow(["TIPO_GRAV_URB", "URB_MODAL1", "URB_MODAL2", "URB_MODAL3"], attr="M")
    block_rows(p, URBAN, "1", "U", "2", 4, lambda r: "%d" % (r + 1))
    p.section("Transmitentes")
    block_rows(p, TRANSFEROR, "3", "T", "4", 3, lambda r: "%d" % (r + 2))
    p.section("Bien rústico")
    p.flow(["TIPO_GRAV_RUS", "RUS_MODAL1", "RUS_MODAL2", "RUS_MODAL3"], attr="N")
    p.flow(RUSTIC, attr="R", left=MARGIN + 300)
    return p


def page_03():
    p = Page("03", "Código de barras", "Código de barras / Barra-kodea")
    p.section("Presentador o declarante")
    tops = p.flow(["NIF_PRE", "NOMBRE_PRE"])
    # without presenter the root is the declaration: its NIF and name print
    # in the same boxes
    nif_x = int(p.rows[-2][1])
    name_x = int(p.rows[-1][1])
    p.row("NIF_DEC", nif_x, tops[0] + VALUE_DY, PLAIN)
    p.row("NOMBRE_DEC", name_x, tops[0] + VALUE_DY, PLAIN)
    p.section("Datos de la autoliquidación en código de barras (PDF417)")
    w = p.wmf
    gap_x = (p.right - MARGIN - 2 * BLOCK_W) // 3
    for n in range(8):
        col, line = n % 2, n // 2
        x = MARGIN + gap_x + col * (BLOCK_W + gap_x)
        y = p.y + 200 + line * (BLOCK_H + 420)
        w.pen(10, INK)
        w.no_brush()
        w.rect(x - 60, y - 60, x + BLOCK_W + 60, y + BLOCK_H + 60)
        w.font("Arial", 6)
        w.text_color(INK)
        w.text(x - 60, y - 250, "Bloque %d / %d. blokea" % (n + 1, n + 1))
        w.text_color(BLACK)
        p.row("BLOQUE_PDF%d" % (n + 1), x, y, PLAIN, ali="I", lon=0)
    p.y += 200 + 4 * (BLOCK_H + 420)
    assert p.y < PAGE_H - MARGIN, p.y
    return p


def page_04():
    p = Page("04", "Relación de declaraciones", "Presentación colectiva (2) / Aurkezpen kolektiboa (2)")
    p.section("Presentador")
    p.flow(["EJERCICIO_PRE", "NIF_PRE", "NOMBRE_PRE", "NUM_DECLARACIONES_PRE",
            "FECHA_PRESENTACION_PRE"])
    p.section("Primer expediente")
    p.flow(["NUM_EXPEDIENTE_EXP", "TIPO_EXP", "DOC_PUB_EXP", "DOC_PRIV_EXP",
            "COMPLEMENTARIA", "NOTARIO_EXP", "NIF_NOTARIO_EXP", "PROTOCOLO_EXP",
            "FECHA_DOCUMENTO_EXP", "LUGAR_OTORGAMIENTO_EXP", "NUM_MODELOS_EXP"])
    return p


def page_05():
    p = Page("05", "Presentación colectiva", "Presentación colectiva (1) / Aurkezpen kolektiboa (1)")
    p.section("Presentador")
    p.flow(["EJERCICIO_PRE", "NIF_PRE", "NOMBRE_PRE", "DOMICILIO_PRE", "CP_PRE",
            "COD_PROV_PRE", "COD_MUN_PRE", "MUNICIPIO_PRE", "TELEFONO_PRE",
            "NUM_DECLARACIONES_PRE", "FECHA_PRESENTACION_PRE"])
    return p


def page_06():
    p = Page("06", "Carátula", "Carátula / Azala")
    p.section("Declarante")
    p.flow(["EJERCICIO_DEC", "DESTINO_DEC", "OFI_LIQ", "NIF_DEC", "NOMBRE_DEC",
            "SIGLAS_VIA_DEC", "NOM_VIA_DEC", "NUM_VIA_DEC", "ESCALERA_DEC", "PISO_DEC",
            "PUERTA_DEC", "CP_DEC", "COD_PROV_DEC", "COD_MUN_DEC", "MUNICIPIO_DEC",
            "PROVINCIA_DEC", "TELEFONO_DEC", "NIF_REP_DEC", "NOMBRE_REP_DEC",
            "FECHA_DEVENGO_DEC"])
    return p


def pages():
    gt.check_tables()
    return [page_01(), page_02(), page_03(), page_04(), page_05(), page_06()]


def check(ps):
    by = {p.nn: p for p in ps}
    for p in ps:
        for r in p.rows:
            x, y = int(r[1]), int(r[2])
            assert 0 < x < PAGE_W and 0 < y < PAGE_H, (p.nn, r)
            if r[3] not in ("2", "4"):
                # the value stays inside the page
                assert x + int(r[5]) * CHAR_W <= PAGE_W, (p.nn, r)
    # every item of the data items has a line on some page
    printed = {r[6] for p in ps for r in p.rows}
    missing = [it["name"] for it in gt.ITEMS if it["name"] not in printed]
    assert not missing, missing
    # the barcode blocks print only on page 03
    for p in ps:
        blocks = [r for r in p.rows if r[6].startswith("BLOQUE_PDF")]
        assert (len(blocks) == 8) == (p.nn == "03"), p.nn
    # page 02: every line belongs to a block, the row markers each once and
    # right after their block's first line; the continuation mark prints
    two = by["02"]
    assert {r[3] for r in two.rows} <= set("CMN1U23T4R"), {r[3] for r in two.rows}
    for first, marker in (("1", "2"), ("3", "4")):
        firsts = [i for i, r in enumerate(two.rows) if r[3] == first]
        markers = [i for i, r in enumerate(two.rows) if r[3] == marker]
        assert len(firsts) == 1 and markers == [firsts[0] + 1], (first, firsts, markers)
        assert int(two.rows[markers[0]][2]) > int(two.rows[firsts[0]][2])
    assert any(r[6] == "PAG_DOS" and r[3] == "C" for r in two.rows)
    # on the other pages "T" is the first transferor, and only transferors
    for p in ps:
        if p.nn != "02":
            for r in p.rows:
                assert (r[3] == "T") == item(r[6])["sub"], (p.nn, r)
    # the sample's values fit their widths, so nothing prints cut
    lines = gt.render_data()
    road, _ = gt.run_road(lines)
    for _, vals in road.groups:
        for p in ps:
            for r in p.rows:
                it = item(r[6])
                if gt.TYPE_BY_KEY[it["imp"]]["CLAVE_INTERNA"] == "PDF":
                    continue
                for i in range(max(vals.count(it), 1)):
                    v = vals.sub(it, i) if vals.count(it) else vals.main(it)
                    shown = gt.MODEL_TYPES[it["imp"]].forma_imp(v)
                    assert len(shown) <= int(r[5]), (p.nn, r[6], shown)


def generate(check_only):
    ps = pages()
    check(ps)
    for p in ps:
        gt.write_bytes(os.path.join(IMP, "KX817%s.WMF" % p.nn), p.wmf.bytes(), check_only)
        gt.write(os.path.join(IMP, "DEF817%s.TAB" % p.nn), p.table(), check_only)


if __name__ == "__main__":
    generate("--check" in sys.argv[1:])
