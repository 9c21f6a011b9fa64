#!/usr/bin/env python3
"""Writes the print module's tables in samples/_TAB, the sample data file,
the sample run INI and the generated parts of samples/README.md.

Everything here is our own data.  The files are Windows-1252 with CR LF and
every table ends with a comment line, because the loaders read a row and then
ask for the end of the table.  Before writing, the script checks the tables
against each other and runs the sample data through a small model of the
record road (field checks, loading, derived items, output lines), so a table
change that would make the sample return report an error, or make an output
line need a developer message, stops here.

    python3 samples/tools/gen_tables.py          # write the files
    python3 samples/tools/gen_tables.py --check  # fail when a file differs
"""

import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.dirname(HERE)
TAB = os.path.join(SAMPLES, "_TAB")

# ---------------------------------------------------------------------------
# Data types (TIP_KX.TAB)
# ---------------------------------------------------------------------------

TYPE_COLUMNS = ["CLAVE_EXTERNA", "ALIAS", "CLAVE_INTERNA", "FISICO", "JURIDICO",
                "VACIO_VALIDO", "VAL_LOGICA", "SIGNO", "NENTEROS", "DECIMAL",
                "NDECIMALES", "MAXIMO", "MINIMO", "ALINEACION", "PREFIJO",
                "SUFIJO", "SEPARADOR", "AGRUPAR", "ESPACIAR", "VALORES"]


def T(key, internal, comment, **kw):
    t = {c: "" for c in TYPE_COLUMNS}
    t["CLAVE_EXTERNA"] = key
    t["CLAVE_INTERNA"] = internal
    for k, v in kw.items():
        t[k.upper()] = str(v)
    t["_comment"] = comment
    return t


TYPES = [
    T("TEXTO", "TX", "text, left-aligned", alias="ALF", alineacion="IZQ"),
    T("TEXTO_DER", "TX", "text, right-aligned", alineacion="DER"),
    T("TEXTO_ESP", "TX", "text printed with a blank between its characters",
      alineacion="IZQ", espaciar=1),
    T("SINO", "TX", "answer S or 1 (yes), N or 0 (no)", alineacion="IZQ",
      valores="SN10"),
    T("MARCA", "TX", "S/N or 1/0 from the data file, X or blank once derived",
      alineacion="IZQ", valores="SN01X"),
    T("NUMERO", "NE", "whole number or numeric code, zeros in front",
      alias="NUM", alineacion="DER"),
    T("ANIO", "NE", "year of the return", alineacion="DER", nenteros=4,
      minimo=1990, maximo=2099),
    T("OPCION2", "NE", "choice 1 or 2", alineacion="DER", maximo=2),
    T("OPCION3", "NE", "choice 1, 2 or 3", alineacion="DER", maximo=3),
    T("SUPERFICIE", "ND", "surface, decimal comma and two decimals",
      alineacion="DER", decimal="S", ndecimales=2, separador=","),
    T("PORCENTAJE", "PR", "percentage as six digits, three of them decimals",
      alineacion="DER", maximo=100000),
    T("PORC_DEC", "PR", "percentage with its decimal point, as kept and printed",
      alineacion="DER", decimal="S", ndecimales=3, separador="."),
    T("IMPORTE", "IM", "amount in a record: digits only, two implied decimals",
      alias="IMP", alineacion="DER"),
    T("IMPORTE_DEC", "IM", "amount as kept and printed, decimal point",
      alineacion="DER", decimal="S", ndecimales=2, separador="."),
    T("NIF", "NCF", "tax identifier of a person or a company, control checked",
      alias="CIF", val_logica="S"),
    T("NIF_PF", "NCF", "tax identifier of a natural person", fisico="S",
      val_logica="S"),
    T("FECHA", "FD", "date day, month, year, as kept", alias="FEC",
      val_logica="S"),
    T("FECHA_AMD", "FA", "date year, month, day, as in the records",
      val_logica="S"),
    T("FECHA_IMP", "FD", "date printed with slashes", val_logica="S",
      separador="/"),
    T("PDF", "PDF", "barcode block picture"),
    T("IMAGEN", "IMG", "picture"),
]
TYPE_BY_KEY = {t["CLAVE_EXTERNA"]: t for t in TYPES}
for _t in TYPES:
    if _t["ALIAS"]:
        TYPE_BY_KEY.setdefault(_t["ALIAS"], _t)

# ---------------------------------------------------------------------------
# Data items (DEF_KX.TAB).  Counters by group: presenter 1xx, declaration 2xx,
# case file 3xx, form model 4xx, transferor 5xx, urban 6xx, rustic 7xx,
# copy captions 9xx, barcode blocks 95x.
# ---------------------------------------------------------------------------

ITEMS = []          # in table order
ITEM_BY_NAME = {}


def I(counter, name, mem, imp, desc, sub=False, box=True, aux=False,
      oblig=False):
    it = dict(counter=counter, name=name, mem=mem, imp=imp, desc=desc, sub=sub,
              box=box, aux=aux, oblig=oblig, ext="", lext=0, sal="", lsal=0)
    assert name not in ITEM_BY_NAME, name
    ITEMS.append(it)
    ITEM_BY_NAME[name] = it
    return it


# presenter (record 99)
I(101, "EJERCICIO_PRE", "NUMERO", "TEXTO", "Ejercicio", oblig=True)
I(102, "NIF_PRE", "NIF", "TEXTO", "NIF del presentador", oblig=True)
I(103, "NOMBRE_PRE", "TEXTO", "TEXTO", "Apellidos y nombre o razón social del presentador", oblig=True)
I(104, "DOMICILIO_PRE", "TEXTO", "TEXTO", "Domicilio del presentador")
I(105, "CP_PRE", "TEXTO", "TEXTO", "Código postal del presentador")
I(106, "COD_PROV_PRE", "TEXTO", "TEXTO", "Código de provincia del presentador")
I(107, "COD_MUN_PRE", "TEXTO", "TEXTO", "Código de municipio del presentador")
I(108, "MUNICIPIO_PRE", "TEXTO", "TEXTO", "Municipio del presentador")
I(109, "TELEFONO_PRE", "TEXTO", "TEXTO", "Teléfono del presentador")
I(110, "NUM_DECLARACIONES_PRE", "NUMERO", "NUMERO", "Número de declaraciones presentadas", oblig=True)
I(111, "FECHA_PRESENTACION_PRE", "FECHA", "FECHA_IMP", "Fecha de presentación")

# declaration (record 00): the taxpayer who declares
I(201, "EJERCICIO_DEC", "NUMERO", "TEXTO", "Ejercicio de la declaración", oblig=True)
I(202, "DESTINO_DEC", "TEXTO", "TEXTO", "Oficina de destino indicada en la declaración")
I(203, "OFI_LIQ", "TEXTO", "TEXTO", "Oficina liquidadora", aux=True)
I(204, "NIF_DEC", "NIF", "TEXTO_ESP", "NIF del declarante", oblig=True)
I(205, "NOMBRE_DEC", "TEXTO", "TEXTO", "Apellidos y nombre o razón social del declarante", oblig=True)
I(206, "SIGLAS_VIA_DEC", "TEXTO", "TEXTO", "Tipo de vía del declarante")
I(207, "NOM_VIA_DEC", "TEXTO", "TEXTO", "Nombre de la vía pública del declarante")
I(208, "NUM_VIA_DEC", "TEXTO", "TEXTO", "Número de la vía del declarante")
I(209, "ESCALERA_DEC", "TEXTO", "TEXTO", "Escalera del declarante")
I(210, "PISO_DEC", "TEXTO", "TEXTO", "Piso del declarante")
I(211, "PUERTA_DEC", "TEXTO", "TEXTO", "Puerta del declarante")
I(212, "CP_DEC", "TEXTO", "TEXTO", "Código postal del declarante")
I(213, "COD_PROV_DEC", "TEXTO", "TEXTO", "Código de provincia del declarante")
I(214, "COD_MUN_DEC", "TEXTO", "TEXTO", "Código de municipio del declarante")
I(215, "MUNICIPIO_DEC", "TEXTO", "TEXTO", "Municipio del declarante")
I(216, "PROVINCIA_DEC", "TEXTO", "TEXTO", "Provincia del declarante")
I(217, "TELEFONO_DEC", "TEXTO", "TEXTO", "Teléfono del declarante")
I(218, "NIF_REP_DEC", "NIF", "TEXTO", "NIF del representante")
I(219, "NOMBRE_REP_DEC", "TEXTO", "TEXTO", "Apellidos y nombre del representante")
I(220, "FECHA_DEVENGO_DEC", "FECHA", "FECHA_IMP", "Fecha de devengo", oblig=True)

# case file (record 01): the document
I(301, "NUM_EXPEDIENTE_EXP", "TEXTO", "TEXTO", "Número de expediente", oblig=True)
I(302, "COMPLEMENTARIA", "MARCA", "TEXTO", "Autoliquidación complementaria")
I(303, "TIPO_EXP", "NUMERO", "NUMERO", "Clase de documento: 1 público, 2 privado", oblig=True)
I(304, "DOC_PUB_EXP", "TEXTO", "TEXTO", "Documento público", aux=True)
I(305, "DOC_PRIV_EXP", "TEXTO", "TEXTO", "Documento privado", aux=True)
I(306, "NOTARIO_EXP", "TEXTO", "TEXTO", "Notario autorizante")
I(307, "NIF_NOTARIO_EXP", "NIF_PF", "TEXTO", "NIF del notario")
I(308, "PROTOCOLO_EXP", "TEXTO", "TEXTO", "Número de protocolo")
I(309, "FECHA_DOCUMENTO_EXP", "FECHA", "FECHA_IMP", "Fecha del documento", oblig=True)
I(310, "LUGAR_OTORGAMIENTO_EXP", "TEXTO", "TEXTO", "Lugar de otorgamiento")
I(311, "NUM_MODELOS_EXP", "NUMERO", "NUMERO", "Número de autoliquidaciones del expediente")

# form model (record 02): the act and its self-assessment
I(401, "NUM_AUTOLIQUIDACION_MOD", "TEXTO", "TEXTO", "Número de autoliquidación", oblig=True)
I(402, "NUM_AUTOLIQ_ANTERIOR_MOD", "TEXTO", "TEXTO", "Número de la autoliquidación anterior")
I(403, "NIF_MOD", "NIF", "TEXTO_ESP", "NIF del sujeto pasivo", oblig=True)
I(404, "NOMBRE_MOD", "TEXTO", "TEXTO", "Apellidos y nombre o razón social del sujeto pasivo", oblig=True)
I(405, "SIGLAS_VIA_MOD", "TEXTO", "TEXTO", "Tipo de vía del sujeto pasivo")
I(406, "NOM_VIA_MOD", "TEXTO", "TEXTO", "Nombre de la vía pública del sujeto pasivo")
I(407, "NUM_VIA_MOD", "TEXTO", "TEXTO", "Número de la vía del sujeto pasivo")
I(408, "PISO_MOD", "TEXTO", "TEXTO", "Piso del sujeto pasivo")
I(409, "PUERTA_MOD", "TEXTO", "TEXTO", "Puerta del sujeto pasivo")
I(410, "CP_MOD", "TEXTO", "TEXTO", "Código postal del sujeto pasivo")
I(411, "COD_PROV_MOD", "TEXTO", "TEXTO", "Código de provincia del sujeto pasivo")
I(412, "COD_MUN_MOD", "TEXTO", "TEXTO", "Código de municipio del sujeto pasivo")
I(413, "MUNICIPIO_MOD", "TEXTO", "TEXTO", "Municipio del sujeto pasivo")
I(414, "CONCEPTO_MOD", "TEXTO", "TEXTO", "Concepto: código del acto o contrato", oblig=True)
I(415, "DESCRIPCION_BIENES_MOD", "TEXTO", "TEXTO", "Descripción de los bienes o derechos")
I(416, "MODALIDAD", "NUMERO", "NUMERO", "Modalidad: 1 transmisiones, 2 operaciones societarias, 3 actos jurídicos", oblig=True)
I(417, "MOD_MODAL1", "TEXTO", "TEXTO", "Modalidad transmisiones patrimoniales onerosas", aux=True)
I(418, "MOD_MODAL2", "TEXTO", "TEXTO", "Modalidad operaciones societarias", aux=True)
I(419, "MOD_MODAL3", "TEXTO", "TEXTO", "Modalidad actos jurídicos documentados", aux=True)
I(420, "TIPO_GRAV_URB", "NUMERO", "NUMERO", "Tipo de gravamen de los bienes urbanos")
I(421, "URB_MODAL1", "TEXTO", "TEXTO", "Urbanos: tipo general", aux=True)
I(422, "URB_MODAL2", "TEXTO", "TEXTO", "Urbanos: tipo reducido", aux=True)
I(423, "URB_MODAL3", "TEXTO", "TEXTO", "Urbanos: tipo incrementado", aux=True)
I(424, "TIPO_GRAV_RUS", "NUMERO", "NUMERO", "Tipo de gravamen de los bienes rústicos")
I(425, "RUS_MODAL1", "TEXTO", "TEXTO", "Rústicos: tipo general", aux=True)
I(426, "RUS_MODAL2", "TEXTO", "TEXTO", "Rústicos: tipo reducido", aux=True)
I(427, "RUS_MODAL3", "TEXTO", "TEXTO", "Rústicos: tipo incrementado", aux=True)
I(428, "CLASE_EXENTO", "TEXTO", "TEXTO", "Exención o no sujeción: E o 1 exento, 0 o blanco ninguna, otro no sujeto")
I(429, "EXENTO_MOD", "TEXTO", "TEXTO", "Exento", aux=True)
I(430, "NOSUJ_MOD", "TEXTO", "TEXTO", "No sujeto", aux=True)
I(431, "FUNDAMENTO_EXENCION_MOD", "TEXTO", "TEXTO", "Fundamento legal de la exención o no sujeción")
I(432, "VALOR_DECLARADO_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Valor declarado", oblig=True)
I(433, "BASE_IMPONIBLE_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Base imponible", oblig=True)
I(434, "REDUCCION_MOD", "PORC_DEC", "PORC_DEC", "Porcentaje de reducción")
I(435, "IMPORTE_REDUCCION_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Importe de la reducción")
I(436, "BASE_LIQUIDABLE_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Base liquidable")
I(437, "TIPO_IMPOSITIVO_MOD", "PORC_DEC", "PORC_DEC", "Tipo impositivo")
I(438, "CUOTA_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Cuota")
I(439, "BONIFICACION_MOD", "PORC_DEC", "PORC_DEC", "Porcentaje de bonificación")
I(440, "IMPORTE_BONIFICACION_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Importe de la bonificación")
I(441, "A_DEDUCIR_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Ingresado en la autoliquidación anterior")
I(442, "RECARGO_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Recargo por presentación fuera de plazo")
I(443, "INTERESES_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Intereses de demora")
I(444, "TOTAL_INGRESAR_MOD", "IMPORTE_DEC", "IMPORTE_DEC", "Total a ingresar")

# transferors (record 03): one sub-item each
I(501, "NIF_TRA", "NIF", "TEXTO", "NIF del transmitente", sub=True)
I(502, "NOMBRE_TRA", "TEXTO", "TEXTO", "Apellidos y nombre o razón social del transmitente", sub=True)
I(503, "SIGLAS_VIA_TRA", "TEXTO", "TEXTO", "Tipo de vía del transmitente", sub=True)
I(504, "NOM_VIA_TRA", "TEXTO", "TEXTO", "Nombre de la vía pública del transmitente", sub=True)
I(505, "NUM_VIA_TRA", "TEXTO", "TEXTO", "Número de la vía del transmitente", sub=True)
I(506, "PISO_TRA", "TEXTO", "TEXTO", "Piso del transmitente", sub=True)
I(507, "PUERTA_TRA", "TEXTO", "TEXTO", "Puerta del transmitente", sub=True)
I(508, "CP_TRA", "TEXTO", "TEXTO", "Código postal del transmitente", sub=True)
I(509, "COD_PROV_TRA", "TEXTO", "TEXTO", "Código de provincia del transmitente", sub=True)
I(510, "COD_MUN_TRA", "TEXTO", "TEXTO", "Código de municipio del transmitente", sub=True)
I(511, "MUNICIPIO_TRA", "TEXTO", "TEXTO", "Municipio del transmitente", sub=True)
I(512, "COEF_PART_TRA", "PORC_DEC", "PORC_DEC", "Coeficiente de participación del transmitente", sub=True)
I(513, "NUM_TRANS_TRA", "NUMERO", "NUMERO", "Número de transmitentes", aux=True)

# urban properties (record 04): one sub-item each
I(601, "REF_CATASTRAL_URB", "TEXTO", "TEXTO", "Referencia catastral del bien urbano", sub=True)
I(602, "NUM_FIJO_URB", "TEXTO", "TEXTO", "Número fijo del bien urbano", sub=True)
I(603, "SIGLAS_VIA_URB", "TEXTO", "TEXTO", "Tipo de vía del bien urbano", sub=True)
I(604, "NOM_VIA_URB", "TEXTO", "TEXTO", "Nombre de la vía pública del bien urbano", sub=True)
I(605, "NUM_VIA_URB", "TEXTO", "TEXTO", "Número de la vía del bien urbano", sub=True)
I(606, "ESCALERA_URB", "TEXTO", "TEXTO", "Escalera del bien urbano", sub=True)
I(607, "PISO_URB", "TEXTO", "TEXTO", "Piso del bien urbano", sub=True)
I(608, "PUERTA_URB", "TEXTO", "TEXTO", "Puerta del bien urbano", sub=True)
I(609, "COD_PROV_URB", "TEXTO", "TEXTO", "Código de provincia del bien urbano", sub=True)
I(610, "COD_MUN_URB", "TEXTO", "TEXTO", "Código de municipio del bien urbano", sub=True)
I(611, "MUNICIPIO_URB", "TEXTO", "TEXTO", "Municipio del bien urbano", sub=True)
I(612, "CLASE_BIEN_URB", "TEXTO", "TEXTO", "Clase de bien urbano: VI vivienda, LO local, GA garaje, TR trastero, SO solar", sub=True)
I(613, "SUPERFICIE_URB", "SUPERFICIE", "SUPERFICIE", "Superficie construida en metros cuadrados", sub=True)
I(614, "PORCENTAJE_URB", "PORC_DEC", "PORC_DEC", "Porcentaje transmitido del bien urbano", sub=True)
I(615, "VALOR_URB", "IMPORTE_DEC", "IMPORTE_DEC", "Valor declarado del bien urbano", sub=True)
I(616, "VIV_HAB_URB", "SINO", "TEXTO", "Vivienda habitual", sub=True)
I(617, "REG_GAN_URB", "SINO", "TEXTO", "Régimen de gananciales", sub=True)
I(618, "CAMB_TIT_URB", "SINO", "TEXTO", "Cambio de titularidad catastral", sub=True)
I(619, "SI_VIVHAB_URB", "TEXTO", "TEXTO", "Vivienda habitual: sí", sub=True, aux=True)
I(620, "NO_VIVHAB_URB", "TEXTO", "TEXTO", "Vivienda habitual: no", sub=True, aux=True)
I(621, "SI_REGGAN_URB", "TEXTO", "TEXTO", "Régimen de gananciales: sí", sub=True, aux=True)
I(622, "NO_REGGAN_URB", "TEXTO", "TEXTO", "Régimen de gananciales: no", sub=True, aux=True)
I(623, "SI_CAMBTIT_URB", "TEXTO", "TEXTO", "Cambio de titularidad: sí", sub=True, aux=True)
I(624, "NO_CAMBTIT_URB", "TEXTO", "TEXTO", "Cambio de titularidad: no", sub=True, aux=True)

# rustic properties (record 05): one sub-item each
I(701, "COD_PROV_RUS", "TEXTO", "TEXTO", "Código de provincia del bien rústico", sub=True)
I(702, "COD_MUN_RUS", "TEXTO", "TEXTO", "Código de municipio del bien rústico", sub=True)
I(703, "MUNICIPIO_RUS", "TEXTO", "TEXTO", "Municipio del bien rústico", sub=True)
I(704, "NUM_POL_RUS", "TEXTO", "TEXTO", "Número de polígono", sub=True)
I(705, "NUM_PARCELA_RUS", "TEXTO", "TEXTO", "Número de parcela", sub=True)
I(706, "PARAJE_RUS", "TEXTO", "TEXTO", "Paraje", sub=True)
I(707, "REF_CATASTRAL_RUS", "TEXTO", "TEXTO", "Referencia catastral del bien rústico", sub=True)
I(708, "CULTIVO_RUS", "TEXTO", "TEXTO", "Cultivo o aprovechamiento", sub=True)
I(709, "SUPERFICIE_RUS", "SUPERFICIE", "SUPERFICIE", "Superficie en metros cuadrados", sub=True)
I(710, "VALOR_RUS", "IMPORTE_DEC", "IMPORTE_DEC", "Valor declarado del bien rústico", sub=True)

# printed copies
I(901, "EJEMPLAR", "TEXTO", "TEXTO", "Destino del ejemplar, en euskera", box=False, aux=True)
I(902, "EJEMPLAR_BIS", "TEXTO", "TEXTO", "Destino del ejemplar, en castellano", box=False, aux=True)
I(903, "PAG_DOS", "TEXTO", "TEXTO", "Marca de la hoja de continuación", box=False, aux=True)

# barcode blocks, in block order
for _n in range(1, 9):
    I(950 + _n, "BLOQUE_PDF%d" % _n, "TEXTO", "PDF",
      "Bloque %d del código de barras" % _n, box=False, aux=True)

# Box numbers of the form, in table order.
_box = 0
for _it in ITEMS:
    if _it["box"]:
        _box += 1
        _it["partida"] = _box
    else:
        _it["partida"] = 0

# ---------------------------------------------------------------------------
# Record layouts (IN_KX.FMT)
# ---------------------------------------------------------------------------

FMT_COLUMNS = ["REGISTRO", "LONGITUD", "NOMBRE", "DESCRIPCION", "TIPO", "VACIO",
               "VALOR", "CONTADOR", "IMPRIMIBLE", "TRATABLE", "OBLIGATORIO"]


def F(name, width, type_, item=None, valor="", oblig="", desc="", vacio=False,
      printable=None):
    return dict(name=name, width=width, type=type_, item=item, valor=valor,
                oblig=oblig, desc=desc, vacio=vacio,
                printable=(item is not None) if printable is None else printable)


def head(code, rtype):
    return [F(code + "_MODELO", 4, "TEXTO", valor="0817", desc="Modelo"),
            F(code + "_TIPO_REG", 2, "TEXTO", valor=rtype, desc="Tipo de registro")]


def filler(code, layout, total):
    used = sum(f["width"] for f in layout)
    assert used < total, (code, used, total)
    return F(code + "_FILLER", total - used, "TEXTO", vacio=True, desc="Relleno")


def layout(code, rtype, total, fields):
    fs = head(code, rtype) + fields
    fs.append(filler(code, fs, total))
    return fs


LAYOUTS = {}
LAYOUTS["999"] = layout("999", "99", 200, [
    F("999_EJERCICIO", 4, "ANIO", "EJERCICIO_PRE", oblig="S", desc="Ejercicio"),
    F("999_NIF", 9, "NIF", "NIF_PRE", oblig="S", desc="NIF del presentador"),
    F("999_NOMBRE", 40, "TEXTO", "NOMBRE_PRE", oblig="S", desc="Nombre o razón social del presentador"),
    F("999_DOMICILIO", 40, "TEXTO", "DOMICILIO_PRE", desc="Domicilio del presentador"),
    F("999_COD_POSTAL", 5, "NUMERO", "CP_PRE", desc="Código postal del presentador"),
    F("999_COD_PROV", 2, "NUMERO", "COD_PROV_PRE", desc="Provincia del presentador"),
    F("999_COD_MUN", 3, "NUMERO", "COD_MUN_PRE", desc="Municipio del presentador (código)"),
    F("999_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_PRE", desc="Municipio del presentador"),
    F("999_TELEFONO", 9, "NUMERO", "TELEFONO_PRE", desc="Teléfono del presentador"),
    F("999_NUM_DECLARACIONES", 3, "NUMERO", "NUM_DECLARACIONES_PRE", oblig="S", desc="Número de declaraciones"),
    F("999_FECHA_PRESENTACION", 8, "FECHA_AMD", "FECHA_PRESENTACION_PRE", desc="Fecha de presentación"),
])
LAYOUTS["000"] = layout("000", "00", 300, [
    F("000_EJERCICIO", 4, "ANIO", "EJERCICIO_DEC", oblig="S", desc="Ejercicio"),
    F("000_DESTINO", 6, "TEXTO", "DESTINO_DEC", desc="Oficina de destino"),
    F("000_NIF", 9, "NIF", "NIF_DEC", oblig="S", desc="NIF del declarante"),
    F("000_LETRA_NIF", 1, "TEXTO", desc="Letra de control del NIF del declarante"),
    F("000_NOMBRE", 40, "TEXTO", "NOMBRE_DEC", oblig="S", desc="Nombre o razón social del declarante"),
    F("000_SIGLAS_VIA", 2, "TEXTO", "SIGLAS_VIA_DEC", desc="Tipo de vía del declarante"),
    F("000_NOM_VIA", 30, "TEXTO", "NOM_VIA_DEC", desc="Vía pública del declarante"),
    F("000_NUMERO", 5, "TEXTO", "NUM_VIA_DEC", desc="Número de la vía del declarante"),
    F("000_ESCALERA", 2, "TEXTO", "ESCALERA_DEC", desc="Escalera del declarante"),
    F("000_PISO", 2, "TEXTO", "PISO_DEC", desc="Piso del declarante"),
    F("000_PUERTA", 2, "TEXTO", "PUERTA_DEC", desc="Puerta del declarante"),
    F("000_COD_POSTAL", 5, "NUMERO", "CP_DEC", desc="Código postal del declarante"),
    F("000_COD_PROV", 2, "NUMERO", "COD_PROV_DEC", desc="Provincia del declarante (código)"),
    F("000_COD_MUN", 3, "NUMERO", "COD_MUN_DEC", desc="Municipio del declarante (código)"),
    F("000_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_DEC", desc="Municipio del declarante"),
    F("000_PROVINCIA", 20, "TEXTO", "PROVINCIA_DEC", desc="Provincia del declarante"),
    F("000_TELEFONO", 9, "NUMERO", "TELEFONO_DEC", desc="Teléfono del declarante"),
    F("000_NIF_REP", 9, "NIF", "NIF_REP_DEC", desc="NIF del representante"),
    F("000_NOMBRE_REP", 40, "TEXTO", "NOMBRE_REP_DEC", oblig="C:000_NIF_REP", desc="Nombre del representante"),
    F("000_FECHA_DEVENGO", 8, "FECHA_AMD", "FECHA_DEVENGO_DEC", oblig="S", desc="Fecha de devengo"),
])
LAYOUTS["001"] = layout("001", "01", 200, [
    F("001_NUM_EXPEDIENTE", 10, "NUMERO", "NUM_EXPEDIENTE_EXP", oblig="S", desc="Número de expediente"),
    F("001_COMPLEMENTARIA", 1, "MARCA", "COMPLEMENTARIA", valor="[N]", desc="Complementaria"),
    F("001_TIPO_EXP", 1, "OPCION2", "TIPO_EXP", oblig="S", desc="Clase de documento"),
    F("001_NOTARIO", 40, "TEXTO", "NOTARIO_EXP", oblig="C:001_TIPO_EXP=1", desc="Notario"),
    F("001_NIF_NOTARIO", 9, "NIF_PF", "NIF_NOTARIO_EXP", oblig="C:001_TIPO_EXP=1", desc="NIF del notario"),
    F("001_PROTOCOLO", 5, "NUMERO", "PROTOCOLO_EXP", oblig="C:001_TIPO_EXP=1", desc="Número de protocolo"),
    F("001_FECHA_DOCUMENTO", 8, "FECHA_AMD", "FECHA_DOCUMENTO_EXP", oblig="S", desc="Fecha del documento"),
    F("001_LUGAR_OTORGAMIENTO", 30, "TEXTO", "LUGAR_OTORGAMIENTO_EXP", desc="Lugar de otorgamiento"),
    F("001_NUM_MODELOS", 3, "NUMERO", "NUM_MODELOS_EXP", desc="Número de autoliquidaciones"),
])
LAYOUTS["002"] = layout("002", "02", 500, [
    F("002_COMPLEMENTARIA", 1, "MARCA", "COMPLEMENTARIA", valor="[N]", desc="Complementaria"),
    F("002_NUM_AUTOLIQUIDACION", 13, "NUMERO", "NUM_AUTOLIQUIDACION_MOD", oblig="S", desc="Número de autoliquidación"),
    F("002_NUM_AUTOLIQ_ANTERIOR", 13, "NUMERO", "NUM_AUTOLIQ_ANTERIOR_MOD", oblig="C:002_COMPLEMENTARIA=S,1", desc="Número de la autoliquidación anterior"),
    F("002_NIF", 9, "NIF", "NIF_MOD", oblig="S", desc="NIF del sujeto pasivo"),
    F("002_LETRA_NIF", 1, "TEXTO", desc="Letra de control del NIF del sujeto pasivo"),
    F("002_NOMBRE", 40, "TEXTO", "NOMBRE_MOD", oblig="S", desc="Nombre o razón social del sujeto pasivo"),
    F("002_SIGLAS_VIA", 2, "TEXTO", "SIGLAS_VIA_MOD", desc="Tipo de vía del sujeto pasivo"),
    F("002_NOM_VIA", 30, "TEXTO", "NOM_VIA_MOD", desc="Vía pública del sujeto pasivo"),
    F("002_NUMERO", 5, "TEXTO", "NUM_VIA_MOD", desc="Número de la vía del sujeto pasivo"),
    F("002_PISO", 2, "TEXTO", "PISO_MOD", desc="Piso del sujeto pasivo"),
    F("002_PUERTA", 2, "TEXTO", "PUERTA_MOD", desc="Puerta del sujeto pasivo"),
    F("002_COD_POSTAL", 5, "NUMERO", "CP_MOD", desc="Código postal del sujeto pasivo"),
    F("002_COD_PROV", 2, "NUMERO", "COD_PROV_MOD", desc="Provincia del sujeto pasivo (código)"),
    F("002_COD_MUN", 3, "NUMERO", "COD_MUN_MOD", desc="Municipio del sujeto pasivo (código)"),
    F("002_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_MOD", desc="Municipio del sujeto pasivo"),
    F("002_CONCEPTO", 5, "TEXTO", "CONCEPTO_MOD", oblig="S", desc="Concepto"),
    F("002_DESCRIPCION_BIENES", 40, "TEXTO", "DESCRIPCION_BIENES_MOD", desc="Descripción de los bienes"),
    F("002_MODALIDAD", 1, "OPCION3", "MODALIDAD", oblig="S", desc="Modalidad"),
    F("002_TIPO_GRAV_URB", 1, "OPCION3", "TIPO_GRAV_URB", desc="Tipo de gravamen de urbanos"),
    F("002_TIPO_GRAV_RUS", 1, "OPCION3", "TIPO_GRAV_RUS", desc="Tipo de gravamen de rústicos"),
    F("002_CLASE_EXENTO", 1, "TEXTO", "CLASE_EXENTO", desc="Exención o no sujeción"),
    F("002_FUNDAMENTO_EXENCION", 20, "TEXTO", "FUNDAMENTO_EXENCION_MOD", desc="Fundamento de la exención"),
    F("002_VALOR_DECLARADO", 12, "IMPORTE", "VALOR_DECLARADO_MOD", oblig="S", desc="Valor declarado"),
    F("002_BASE_IMPONIBLE", 12, "IMPORTE", "BASE_IMPONIBLE_MOD", oblig="S", desc="Base imponible"),
    F("002_REDUCCION", 6, "PORCENTAJE", "REDUCCION_MOD", desc="Porcentaje de reducción"),
    F("002_IMPORTE_REDUCCION", 12, "IMPORTE", "IMPORTE_REDUCCION_MOD", desc="Importe de la reducción"),
    F("002_BASE_LIQUIDABLE", 12, "IMPORTE", "BASE_LIQUIDABLE_MOD", desc="Base liquidable"),
    F("002_TIP", 6, "PORCENTAJE", "TIPO_IMPOSITIVO_MOD", desc="Tipo impositivo"),
    F("002_CUOTA", 12, "IMPORTE", "CUOTA_MOD", desc="Cuota"),
    F("002_BONIF", 6, "PORCENTAJE", "BONIFICACION_MOD", desc="Porcentaje de bonificación"),
    F("002_IMPORTE_BONIF", 12, "IMPORTE", "IMPORTE_BONIFICACION_MOD", desc="Importe de la bonificación"),
    F("002_A_DEDUCIR", 12, "IMPORTE", "A_DEDUCIR_MOD", desc="Ingresado anteriormente"),
    F("002_RECARGO", 12, "IMPORTE", "RECARGO_MOD", desc="Recargo"),
    F("002_INTERESES", 12, "IMPORTE", "INTERESES_MOD", desc="Intereses de demora"),
    F("002_TOTAL_INGRESAR", 12, "IMPORTE", "TOTAL_INGRESAR_MOD", desc="Total a ingresar"),
])
LAYOUTS["003"] = layout("003", "03", 200, [
    F("003_NIF", 9, "NIF", "NIF_TRA", oblig="S", desc="NIF del transmitente"),
    F("003_LETRA_NIF", 1, "TEXTO", desc="Letra de control del NIF del transmitente"),
    F("003_NOMBRE", 40, "TEXTO", "NOMBRE_TRA", oblig="S", desc="Nombre o razón social del transmitente"),
    F("003_SIGLAS_VIA", 2, "TEXTO", "SIGLAS_VIA_TRA", desc="Tipo de vía del transmitente"),
    F("003_NOM_VIA", 30, "TEXTO", "NOM_VIA_TRA", desc="Vía pública del transmitente"),
    F("003_NUMERO", 5, "TEXTO", "NUM_VIA_TRA", desc="Número de la vía del transmitente"),
    F("003_PISO", 2, "TEXTO", "PISO_TRA", desc="Piso del transmitente"),
    F("003_PUERTA", 2, "TEXTO", "PUERTA_TRA", desc="Puerta del transmitente"),
    F("003_COD_POSTAL", 5, "NUMERO", "CP_TRA", desc="Código postal del transmitente"),
    F("003_COD_PROV", 2, "NUMERO", "COD_PROV_TRA", desc="Provincia del transmitente (código)"),
    F("003_COD_MUN", 3, "NUMERO", "COD_MUN_TRA", desc="Municipio del transmitente (código)"),
    F("003_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_TRA", desc="Municipio del transmitente"),
    F("003_COEF_PART", 6, "PORCENTAJE", "COEF_PART_TRA", oblig="S", desc="Coeficiente de participación"),
])
LAYOUTS["004"] = layout("004", "04", 250, [
    F("004_REF_CATASTRAL", 20, "TEXTO", "REF_CATASTRAL_URB", desc="Referencia catastral"),
    F("004_NUM_FIJO", 9, "NUMERO", "NUM_FIJO_URB", desc="Número fijo"),
    F("004_SIGLAS_VIA", 2, "TEXTO", "SIGLAS_VIA_URB", desc="Tipo de vía del bien"),
    F("004_NOM_VIA", 30, "TEXTO", "NOM_VIA_URB", oblig="S", desc="Vía pública del bien"),
    F("004_NUMERO", 5, "TEXTO", "NUM_VIA_URB", desc="Número de la vía del bien"),
    F("004_ESCALERA", 2, "TEXTO", "ESCALERA_URB", desc="Escalera"),
    F("004_PISO", 2, "TEXTO", "PISO_URB", desc="Piso"),
    F("004_PUERTA", 2, "TEXTO", "PUERTA_URB", desc="Puerta"),
    F("004_COD_PROV", 2, "NUMERO", "COD_PROV_URB", desc="Provincia del bien (código)"),
    F("004_COD_MUN", 3, "NUMERO", "COD_MUN_URB", desc="Municipio del bien (código)"),
    F("004_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_URB", desc="Municipio del bien"),
    F("004_CLASE_BIEN", 2, "TEXTO", "CLASE_BIEN_URB", desc="Clase de bien"),
    F("004_SUPERFICIE", 10, "SUPERFICIE", "SUPERFICIE_URB", desc="Superficie construida"),
    F("004_PORCENTAJE", 6, "PORCENTAJE", "PORCENTAJE_URB", oblig="S", desc="Porcentaje transmitido"),
    F("004_VALOR_DECLARADO", 12, "IMPORTE", "VALOR_URB", oblig="S", desc="Valor declarado del bien"),
    F("004_VIV_HAB", 1, "SINO", "VIV_HAB_URB", desc="Vivienda habitual"),
    F("004_REG_GAN", 1, "SINO", "REG_GAN_URB", desc="Régimen de gananciales"),
    F("004_CAMB_TIT", 1, "SINO", "CAMB_TIT_URB", desc="Cambio de titularidad"),
])
LAYOUTS["005"] = layout("005", "05", 200, [
    F("005_COD_PROV", 2, "NUMERO", "COD_PROV_RUS", desc="Provincia del bien (código)"),
    F("005_COD_MUN", 3, "NUMERO", "COD_MUN_RUS", desc="Municipio del bien (código)"),
    F("005_MUNICIPIO", 30, "TEXTO", "MUNICIPIO_RUS", desc="Municipio del bien"),
    F("005_POLIGONO", 3, "NUMERO", "NUM_POL_RUS", desc="Polígono"),
    F("005_PARCELA", 5, "NUMERO", "NUM_PARCELA_RUS", desc="Parcela"),
    F("005_PARAJE", 30, "TEXTO", "PARAJE_RUS", desc="Paraje"),
    F("005_REF_CATASTRAL", 20, "TEXTO", "REF_CATASTRAL_RUS", desc="Referencia catastral"),
    F("005_CULTIVO", 20, "TEXTO", "CULTIVO_RUS", desc="Cultivo o aprovechamiento"),
    F("005_SUPERFICIE", 10, "SUPERFICIE", "SUPERFICIE_RUS", desc="Superficie"),
    F("005_VALOR_DECLARADO", 12, "IMPORTE", "VALOR_RUS", oblig="S", desc="Valor declarado del bien"),
])

LOG_LAYOUT = [
    F("E01_REGISTRO", 3, "TEXTO", valor="E01", desc="Tipo de registro"),
    F("E01_NUM_DECLARACION", 5, "NUMERO", desc="Número de la declaración en proceso"),
    F("E01_REFERENCIA", 32, "TEXTO", desc="Referencia de la declaración"),
    F("E01_CODIGO", 4, "TEXTO", desc="Código de error"),
    F("E01_GRAVE_AVISO", 3, "TEXTO", desc="Grupo del error"),
    F("E01_DESCRIPCION", 250, "TEXTO", desc="Descripción"),
]

# ---------------------------------------------------------------------------
# Error catalogue (ERR_KX.TAB) and messages (MEN_KX.TAB)
# ---------------------------------------------------------------------------

# key, external code, group, text.  GRV marks what stops a return.
ERRORS = [
    ("1", "1001", "INF", "Inicio del proceso"),
    ("3", "9003", "GRV", "Error de ejecución"),
    ("5", "1005", "INF", "Declaración impresa correctamente"),
    ("6", "2006", "AVI", "Declaración no impresa por errores graves"),
    ("7", "9007", "GRV", "Longitud de registro incorrecta"),
    ("8", "9008", "GRV", "Valor no válido para el tipo de dato del campo"),
    ("9", "9009", "GRV", "Campo obligatorio sin valor"),
    ("10", "9010", "GRV", "Campo que debe estar vacío con valor"),
    ("12", "9012", "GRV", "Proceso cancelado por el usuario"),
    ("14", "9014", "GRV", "No hay ninguna impresora instalada"),
    ("15", "1015", "INF", "Resumen del proceso"),
    ("16", "9016", "GRV", "No existe el fichero de datos"),
    ("17", "2017", "AVI", "Registro con caracteres no convertibles"),
    ("18", "9018", "GRV", "Declaración sin presentador fuera de secuencia"),
    ("19", "9019", "GRV", "Expediente sin declaración"),
    ("20", "9020", "GRV", "Autoliquidación sin expediente"),
]

MESSAGES = [
    ("M_TITULO:817", "Modelo 817", "817 eredua"),
    ("M_TITULO:1", "Impresión de autoliquidaciones", "Autolikidazioen inprimaketa"),
    ("M_PROCESO:1", "Iniciando el proceso...", "Prozesua abiarazten..."),
    ("M_PROCESO:2", "Leyendo los datos de la declaración...", "Aitorpenaren datuak irakurtzen..."),
    ("M_PROCESO:3", "Imprimiendo", "Inprimatzen"),
    ("M_CANCELAR:1", "¿Desea cancelar el proceso?", "Prozesua bertan behera utzi nahi duzu?"),
    ("M_CANCELAR:2", "&Cancelar", "&Utzi"),
    ("M_RESUMEN:1", "Declaraciones procesadas", "Prozesatutako aitorpenak"),
    ("M_RESUMEN:2", "Declaraciones impresas", "Inprimatutako aitorpenak"),
    ("M_RESUMEN:3", "Declaraciones no impresas", "Inprimatu gabeko aitorpenak"),
    ("M_EJEMPLAR:1", "Ejemplar para la Administración", "Administrazioarentzako alea"),
    ("M_EJEMPLAR:2", "Ejemplar para el interesado", "Interesdunarentzako alea"),
    ("M_EJEMPLAR:3", "Ejemplar para la entidad colaboradora", "Erakunde laguntzailearentzako alea"),
    ("M_EJEMPLAR:5", "Ejemplar sin validez oficial", "Baliozkotasun ofizialik gabeko alea"),
]

# ---------------------------------------------------------------------------
# Names that the print module asks for (the cross-check lists of the README)
# ---------------------------------------------------------------------------

NAMED_ITEMS = [
    "OFI_LIQ", "COMPLEMENTARIA", "TIPO_EXP", "DOC_PUB_EXP", "DOC_PRIV_EXP",
    "PROTOCOLO_EXP", "CLASE_EXENTO", "EXENTO_MOD", "NOSUJ_MOD", "MODALIDAD",
    "MOD_MODAL1", "MOD_MODAL2", "MOD_MODAL3", "TIPO_GRAV_URB", "URB_MODAL1",
    "URB_MODAL2", "URB_MODAL3", "TIPO_GRAV_RUS", "RUS_MODAL1", "RUS_MODAL2",
    "RUS_MODAL3", "NUM_TRANS_TRA", "VIV_HAB_URB", "REG_GAN_URB", "CAMB_TIT_URB",
    "SI_VIVHAB_URB", "NO_VIVHAB_URB", "SI_REGGAN_URB", "NO_REGGAN_URB",
    "SI_CAMBTIT_URB", "NO_CAMBTIT_URB", "NUM_FIJO_URB", "NUM_POL_RUS",
    "NUM_PARCELA_RUS", "EJEMPLAR", "EJEMPLAR_BIS", "PAG_DOS",
]
SUBITEM_ITEMS = [
    "VIV_HAB_URB", "REG_GAN_URB", "CAMB_TIT_URB", "SI_VIVHAB_URB",
    "NO_VIVHAB_URB", "SI_REGGAN_URB", "NO_REGGAN_URB", "SI_CAMBTIT_URB",
    "NO_CAMBTIT_URB", "NUM_FIJO_URB", "NUM_POL_RUS", "NUM_PARCELA_RUS",
]
NUMBER_ITEMS = ["TIPO_EXP", "MODALIDAD", "TIPO_GRAV_URB", "TIPO_GRAV_RUS"]
NAMED_FIELDS = [
    "000_DESTINO", "000_SIGLAS_VIA", "000_NOM_VIA", "000_LETRA_NIF",
    "000_COD_MUN", "000_COD_PROV", "000_FILLER",
    "001_FILLER",
    "002_SIGLAS_VIA", "002_NOM_VIA", "002_REDUCCION", "002_TIP", "002_BONIF",
    "002_LETRA_NIF", "002_COD_MUN", "002_COD_PROV", "002_FILLER",
    "003_SIGLAS_VIA", "003_NOM_VIA", "003_COEF_PART", "003_LETRA_NIF",
    "003_COD_MUN", "003_COD_PROV", "003_FILLER",
    "004_SIGLAS_VIA", "004_NOM_VIA", "004_PORCENTAJE", "004_COD_MUN",
    "004_COD_PROV", "004_FILLER",
    "005_COD_MUN", "005_COD_PROV", "005_FILLER",
    "999_COD_MUN", "999_COD_PROV", "999_FILLER",
]
LOG_FIELDS = ["E01_NUM_DECLARACION", "E01_REFERENCIA", "E01_CODIGO",
              "E01_GRAVE_AVISO", "E01_DESCRIPCION"]
ERROR_KEYS = ["G1", "G3", "G5", "G6", "G7", "G8", "G9", "G10", "G12", "G14",
              "G15", "G16", "G17", "G18", "G19", "G20"]
MESSAGE_KEYS = ["M_TITULO:817", "M_TITULO:1", "M_PROCESO:1", "M_PROCESO:2",
                "M_PROCESO:3", "M_CANCELAR:1", "M_CANCELAR:2", "M_RESUMEN:1",
                "M_RESUMEN:2", "M_RESUMEN:3", "M_EJEMPLAR:1", "M_EJEMPLAR:2",
                "M_EJEMPLAR:3", "M_EJEMPLAR:5"]
INTERNAL_KEYS = ["TX", "NE", "ND", "PR", "NCF", "FD", "FA", "IM", "PDF", "IMG"]
INI_KEYS = [
    ("FICHERODATOS", "DATOS817.TXT"),
    ("FICHEROERRORES", r"C:\TMP\KX817_ERRORES.LOG"),
    ("FICHEROINTERNET", ""),
    ("COPIASADMINISTRACION", "1"),
    ("COPIASINTERESADO", "1"),
    ("IMPRESORA", ""),
    ("IDIOMA", "C"),
    ("DESARROLLO", "N"),
    ("VDM", "N"),
    ("MOSTRARVENTANA", "S"),
    ("BOTONCANCELAR", "S"),
    ("MOSTRARNUMERODECLARACION", "N"),
    ("OFICIAL", "S"),
    ("COPIASALIDA", ""),
    ("PONERNCOPIAS", "S"),
    ("LOGINICIO", "S"),
    ("LOGRESUMEN", "N"),
    ("LOGIMPCORRECTA", "S"),
    ("ERRORGRAVEACTIVO", "S"),
    ("FORMATODATOS", "ANSI"),
    ("COPIADEBUG", "N"),
    ("UNIDAD", r"C:\TMP"),
    ("BORRARFICHEROERRORES", "N"),
    ("BORRARFICHERODATOS", "N"),
    ("BORRARFICHEROPARAMETROS", "N"),
]

# ---------------------------------------------------------------------------
# Sample return (DATOS817.TXT): a presenter and two declarations
# ---------------------------------------------------------------------------

NIF_LETTERS = "TRWAGMYFPDXBNJZSQVHLCKE"


def nif(number):
    return "%08d%s" % (number, NIF_LETTERS[number % 23])


def cif(kind, digits):
    s = 0
    for i, c in enumerate(digits):
        d = int(c)
        if i % 2 == 0:
            p = 2 * d
            s += p // 10 + p % 10
        else:
            s += d
    u = s % 10
    d = 0 if u == 0 else 10 - u
    return kind + digits + str(d)


def amount(text):
    """'12345,67' as the twelve digits of an amount field."""
    euros, cents = text.split(",")
    return "%010d%s" % (int(euros), cents)


RECORDS = [
    ("999", {"999_EJERCICIO": "2024", "999_NIF": cif("B", "0112233"),
             "999_NOMBRE": "GESTORIA ARABA SL",
             "999_DOMICILIO": "CL DATO 12 3 IZDA",
             "999_COD_POSTAL": "01001", "999_COD_PROV": "01",
             "999_COD_MUN": "059", "999_MUNICIPIO": "VITORIA-GASTEIZ",
             "999_TELEFONO": "945123456", "999_NUM_DECLARACIONES": "002",
             "999_FECHA_PRESENTACION": "20240614"}),
    # first declaration: a flat and a plot bought in a notarial deed
    ("000", {"000_EJERCICIO": "2024", "000_NIF": nif(16254987),
             "000_NOMBRE": "URIARTE LASA, MIREN",
             "000_SIGLAS_VIA": "CL", "000_NOM_VIA": "SAN PRUDENCIO",
             "000_NUMERO": "14", "000_PISO": "2", "000_PUERTA": "B",
             "000_COD_POSTAL": "01005", "000_COD_PROV": "01",
             "000_COD_MUN": "059", "000_MUNICIPIO": "VITORIA-GASTEIZ",
             "000_PROVINCIA": "ARABA/ALAVA", "000_TELEFONO": "600123456",
             "000_FECHA_DEVENGO": "20240603"}),
    ("001", {"001_NUM_EXPEDIENTE": "2024000117", "001_COMPLEMENTARIA": "N",
             "001_TIPO_EXP": "1", "001_NOTARIO": "GARCIA ORMAETXEA, JON",
             "001_NIF_NOTARIO": nif(15987321), "001_PROTOCOLO": "01234",
             "001_FECHA_DOCUMENTO": "20240603",
             "001_LUGAR_OTORGAMIENTO": "VITORIA-GASTEIZ",
             "001_NUM_MODELOS": "001"}),
    ("002", {"002_COMPLEMENTARIA": "N",
             "002_NUM_AUTOLIQUIDACION": "8172024000117",
             "002_NIF": nif(16254987), "002_NOMBRE": "URIARTE LASA, MIREN",
             "002_SIGLAS_VIA": "CL", "002_NOM_VIA": "SAN PRUDENCIO",
             "002_NUMERO": "14", "002_PISO": "2", "002_PUERTA": "B",
             "002_COD_POSTAL": "01005", "002_COD_PROV": "01",
             "002_COD_MUN": "059", "002_MUNICIPIO": "VITORIA-GASTEIZ",
             "002_CONCEPTO": "TP001",
             "002_DESCRIPCION_BIENES": "VIVIENDA Y FINCA RUSTICA",
             "002_MODALIDAD": "1", "002_TIPO_GRAV_URB": "1",
             "002_TIPO_GRAV_RUS": "1", "002_CLASE_EXENTO": "0",
             "002_VALOR_DECLARADO": amount("183500,00"),
             "002_BASE_IMPONIBLE": amount("183500,00"),
             "002_BASE_LIQUIDABLE": amount("183500,00"),
             "002_TIP": "004000", "002_CUOTA": amount("7340,00"),
             "002_TOTAL_INGRESAR": amount("7340,00")}),
    ("003", {"003_NIF": nif(72345678), "003_NOMBRE": "ZABALA ARANA, IKER",
             "003_SIGLAS_VIA": "AV", "003_NOM_VIA": "GASTEIZ",
             "003_NUMERO": "40", "003_PISO": "5", "003_PUERTA": "A",
             "003_COD_POSTAL": "01008", "003_COD_PROV": "01",
             "003_COD_MUN": "059", "003_MUNICIPIO": "VITORIA-GASTEIZ",
             "003_COEF_PART": "050000"}),
    ("003", {"003_NIF": nif(72876543), "003_NOMBRE": "ZABALA ARANA, NEREA",
             "003_SIGLAS_VIA": "CL", "003_NOM_VIA": "DOMINGO BELTRAN",
             "003_NUMERO": "7", "003_PISO": "1",
             "003_COD_POSTAL": "01012", "003_COD_PROV": "01",
             "003_COD_MUN": "059", "003_MUNICIPIO": "VITORIA-GASTEIZ",
             "003_COEF_PART": "050000"}),
    ("004", {"004_REF_CATASTRAL": "0159001234567890AB", "004_NUM_FIJO": "001234567",
             "004_SIGLAS_VIA": "CL", "004_NOM_VIA": "SAN PRUDENCIO",
             "004_NUMERO": "14", "004_PISO": "2", "004_PUERTA": "B",
             "004_COD_PROV": "01", "004_COD_MUN": "059",
             "004_MUNICIPIO": "VITORIA-GASTEIZ", "004_CLASE_BIEN": "VI",
             "004_SUPERFICIE": "0000085,50", "004_PORCENTAJE": "100000",
             "004_VALOR_DECLARADO": amount("155000,00"),
             "004_VIV_HAB": "S", "004_REG_GAN": "N", "004_CAMB_TIT": "S"}),
    ("005", {"005_COD_PROV": "01", "005_COD_MUN": "002",
             "005_MUNICIPIO": "AMURRIO", "005_POLIGONO": "007",
             "005_PARCELA": "00123", "005_PARAJE": "LEZAMA",
             "005_REF_CATASTRAL": "01002A00700123", "005_CULTIVO": "PRADO",
             "005_SUPERFICIE": "0012500,00",
             "005_VALOR_DECLARADO": amount("28500,00")}),
    # second declaration: a private sale in Bilbao, with a reduction
    ("000", {"000_EJERCICIO": "2024", "000_NIF": nif(30654321),
             "000_NOMBRE": "ETXEBARRIA GOIRI, ANDER",
             "000_SIGLAS_VIA": "PZ", "000_NOM_VIA": "MOYUA",
             "000_NUMERO": "3", "000_PISO": "4", "000_PUERTA": "D",
             "000_COD_POSTAL": "48009", "000_COD_PROV": "48",
             "000_COD_MUN": "020", "000_MUNICIPIO": "BILBAO",
             "000_PROVINCIA": "BIZKAIA", "000_TELEFONO": "944123456",
             "000_NIF_REP": nif(30111222), "000_NOMBRE_REP": "GOIRI SAEZ, AINHOA",
             "000_FECHA_DEVENGO": "20240610"}),
    ("001", {"001_NUM_EXPEDIENTE": "2024000118", "001_COMPLEMENTARIA": "N",
             "001_TIPO_EXP": "2", "001_PROTOCOLO": "99999",
             "001_FECHA_DOCUMENTO": "20240610",
             "001_LUGAR_OTORGAMIENTO": "BILBAO", "001_NUM_MODELOS": "001"}),
    ("002", {"002_COMPLEMENTARIA": "N",
             "002_NUM_AUTOLIQUIDACION": "8172024000118",
             "002_NIF": nif(30654321), "002_NOMBRE": "ETXEBARRIA GOIRI, ANDER",
             "002_SIGLAS_VIA": "PZ", "002_NOM_VIA": "MOYUA",
             "002_NUMERO": "3", "002_PISO": "4", "002_PUERTA": "D",
             "002_COD_POSTAL": "48009", "002_COD_PROV": "48",
             "002_COD_MUN": "020", "002_MUNICIPIO": "BILBAO",
             "002_CONCEPTO": "TP001",
             "002_DESCRIPCION_BIENES": "VIVIENDA Y HUERTA",
             "002_MODALIDAD": "1", "002_TIPO_GRAV_URB": "2",
             "002_TIPO_GRAV_RUS": "1", "002_CLASE_EXENTO": "0",
             "002_VALOR_DECLARADO": amount("240000,00"),
             "002_BASE_IMPONIBLE": amount("240000,00"),
             "002_REDUCCION": "010000",
             "002_IMPORTE_REDUCCION": amount("24000,00"),
             "002_BASE_LIQUIDABLE": amount("216000,00"),
             "002_TIP": "002500", "002_CUOTA": amount("5400,00"),
             "002_TOTAL_INGRESAR": amount("5400,00")}),
    ("003", {"003_NIF": cif("B", "4812345"), "003_NOMBRE": "INMOBILIARIA NERVION SL",
             "003_SIGLAS_VIA": "CL", "003_NOM_VIA": "ERCILLA",
             "003_NUMERO": "22", "003_COD_POSTAL": "48011",
             "003_COD_PROV": "48", "003_COD_MUN": "020",
             "003_MUNICIPIO": "BILBAO", "003_COEF_PART": "075000"}),
    ("003", {"003_NIF": nif(14789632), "003_NOMBRE": "ARRIETA URKIZA, JOSU",
             "003_SIGLAS_VIA": "CL", "003_NOM_VIA": "ELCANO",
             "003_NUMERO": "9", "003_PISO": "3", "003_PUERTA": "I",
             "003_COD_POSTAL": "48008", "003_COD_PROV": "48",
             "003_COD_MUN": "020", "003_MUNICIPIO": "BILBAO",
             "003_COEF_PART": "025000"}),
    ("004", {"004_REF_CATASTRAL": "4802012345678901CD", "004_NUM_FIJO": "999999999",
             "004_SIGLAS_VIA": "PZ", "004_NOM_VIA": "MOYUA",
             "004_NUMERO": "3", "004_PISO": "4", "004_PUERTA": "D",
             "004_COD_PROV": "48", "004_COD_MUN": "020",
             "004_MUNICIPIO": "BILBAO", "004_CLASE_BIEN": "VI",
             "004_SUPERFICIE": "0000112,30", "004_PORCENTAJE": "100000",
             "004_VALOR_DECLARADO": amount("210000,00"),
             "004_VIV_HAB": "S", "004_REG_GAN": "S", "004_CAMB_TIT": "N"}),
    ("005", {"005_COD_PROV": "48", "005_COD_MUN": "080",
             "005_MUNICIPIO": "LEMOA", "005_POLIGONO": "012",
             "005_PARCELA": "99999", "005_PARAJE": "ARRAIBI",
             "005_CULTIVO": "HUERTA", "005_SUPERFICIE": "0001800,00",
             "005_VALOR_DECLARADO": amount("30000,00")}),
]

# ===========================================================================
# A small model of the record road, to check the sample data and tables
# ===========================================================================

DIGITS = "0123456789"
NUMERIC = ("NE", "ND", "IM", "PR")
DATES = ("FD", "FA")
MARKER = "\x00"


class Num:
    """Number reading with the print module's defaults: "." and "," as
    decimal separators, a leading zero required."""

    def __init__(self, t):
        self.fmt = False
        self.signed = False
        self.sign = " "
        self.neg = False
        self.zeros = 0
        self.ent = ""
        self.nent = 0
        self.isdec = False
        self.sep = " "
        self.dec = ""
        self.value = 0.0
        if t == "":
            return
        p = 0
        if t[0] in DIGITS:
            pass
        elif t[0] in "+- ":
            self.signed, self.sign, self.neg, p = True, t[0], t[0] == "-", 1
        else:
            return
        seen = False
        while p < len(t):
            c = t[p]
            if c in DIGITS:
                if not seen and c == "0":
                    self.zeros += 1
                else:
                    seen = True
                    self.nent += 1
                    self.ent += c
                p += 1
            elif c in ".,":
                self.isdec, self.sep = True, c
                p += 1
                break
            else:
                return
        if self.zeros > 0 and self.nent == 0:
            self.ent, self.nent, self.zeros = "0", 1, self.zeros - 1
        while p < len(t):
            if t[p] not in DIGITS:
                return
            self.dec += t[p]
            p += 1
        v = (int(self.ent) if self.ent.strip() else 0)
        if self.dec:
            v += int(self.dec) / 10 ** len(self.dec)
        self.value = -v if self.neg else v
        self.fmt = True


class Date:
    """Date reading for the forms the tables use: eight digits, or day,
    month and year with one separator."""

    def __init__(self, t, order):
        self.fmt = self.val = False
        self.sep = None
        digits = t
        if len(t) == 10 and t[2] == t[5] and t[2] in "/-." and order == "DDMMAAAA":
            self.sep = t[2]
            digits = t[0:2] + t[3:5] + t[6:10]
        if len(digits) != 8 or any(c not in DIGITS for c in digits):
            return
        if order == "DDMMAAAA":
            d, m, y = digits[0:2], digits[2:4], digits[4:8]
        else:
            y, m, d = digits[0:4], digits[4:6], digits[6:8]
        self.d, self.m, self.y = d, m, y
        self.fmt = True
        try:
            datetime.date(int(y), int(m), int(d))
            self.val = 1500 <= int(y) <= 2500
        except ValueError:
            self.val = False


def nif_valid(t):
    """(format, natural person, legal person, control right)."""
    t = t.strip(" ").upper()
    if len(t) != 9:
        return False, False, False, False
    kind = "0" if t[0] in DIGITS else t[0]
    if kind in "0KLXTMWYZ" and all(c in DIGITS for c in t[1 if kind != "0" else 0:8]):
        num = int(t[1:8] if kind != "0" else t[0:8]) + {"Y": 10000000, "Z": 20000000}.get(kind, 0)
        r = num % 23
        return True, True, False, t[8] == "RWAGMYFPDXBNJZSQVHLCKET"[r - 1 if r else 22]
    if t[0] in DIGITS or t[0] not in "ABCDEFGHNPQSW" or any(c not in DIGITS for c in t[1:8]):
        return False, False, False, False
    s = 0
    for i, c in enumerate(t[1:8]):
        d = int(c)
        s += (2 * d // 10 + 2 * d % 10) if i % 2 == 0 else d
    u = s % 10
    d = 0 if u == 0 else 10 - u
    ok = t[8] == "JABCDEFGHI"[d] or (t[0] not in "PQSN" and t[8] == str(d))
    return True, False, True, ok


def alin_num_der(t, w, fill="0"):
    sign = t[0] if t[:1] in ("+", "-") else ""
    body = t[len(sign):]
    bw = w - len(sign)
    body = body[-bw:] if len(body) > bw else fill * (bw - len(body)) + body
    return sign + body


def alin_num_izq(t, w, fill="0"):
    sign = t[0] if t[:1] in ("+", "-") else ""
    body = t[len(sign):]
    bw = w - len(sign)
    body = body[:bw] if len(body) > bw else body + fill * (bw - len(body))
    return sign + body


class Type:
    def __init__(self, row):
        self.row = row
        self.key = row["CLAVE_EXTERNA"]
        self.ik = row["CLAVE_INTERNA"]
        self.pf = row["FISICO"] == "S"
        self.pj = row["JURIDICO"] == "S"
        self.vv = row["VACIO_VALIDO"] == "S"
        self.vl = row["VAL_LOGICA"] == "S"
        self.signo = row["SIGNO"]
        self.ent = int(row["NENTEROS"] or 0)
        self.decimal = row["DECIMAL"] == "S"
        self.ndec = int(row["NDECIMALES"] or 0)
        self.max = int(row["MAXIMO"] or 0)
        self.min = int(row["MINIMO"] or 0)
        self.alin = row["ALINEACION"]
        self.pre = row["PREFIJO"]
        self.suf = row["SUFIJO"]
        self.sep = row["SEPARADOR"]
        self.agrupar = row["AGRUPAR"] != "N"
        self.esp = int(row["ESPACIAR"] or 0)
        self.valores = row["VALORES"]

    def strip(self, v):
        if self.pre and v.startswith(self.pre):
            v = v[len(self.pre):]
        if self.suf and v.endswith(self.suf):
            v = v[:-len(self.suf)]
        return v

    def vacio(self, v):
        if self.vv:
            return False
        s = self.strip(v)
        if self.ik in NUMERIC or self.ik in DATES:
            n = Num(s)
            return n.fmt and n.value == 0
        return s.strip(" ") == ""

    def validar(self, v):
        s = self.strip(v)
        if self.ik in ("PDF", "IMG"):
            return True
        if self.ik == "TX":
            return self.valores == "" or s.strip(" ") == "" or s in self.valores
        if self.ik in DATES:
            d = Date(s, "AAAAMMDD" if self.ik == "FA" else "DDMMAAAA")
            if not d.fmt or (self.vl and not d.val):
                return False
            if self.sep == "":
                return d.sep is None
            if self.sep == "S":
                return d.sep is not None
            return (d.sep or "0") in self.sep
        if self.ik in NUMERIC:
            n = Num(s)
            if not n.fmt:
                return False
            if self.signo == "":
                if n.signed:
                    return False
            elif self.signo == "S":
                if not n.signed:
                    return False
            elif not n.signed or n.sign not in self.signo:
                return False
            if n.isdec and not self.decimal:
                return False
            if self.max > 0 and n.value > self.max:
                return False
            if self.min > 0 and n.value < self.min:
                return False
            if self.sep and self.decimal and n.isdec and n.sep not in self.sep:
                return False
            if self.decimal and self.sep.strip(" ") == "" and self.ent > 0 and self.ndec > 0:
                return n.zeros + n.nent + len(n.dec) == self.ent + self.ndec
            if self.ent > 0 and n.zeros + n.nent != self.ent:
                return False
            if self.decimal and self.ndec > 0 and len(n.dec) != self.ndec:
                return False
            return True
        if self.ik == "NCF":
            fmt, pf, pj, ok = nif_valid(s)
            if not fmt:
                return False
            if self.pf and not self.pj and not pf:
                return False
            if self.pj and not self.pf and not pj:
                return False
            return ok or not self.vl
        return False

    def dbl(self, v):
        if self.ik in NUMERIC:
            n = Num(v)
            return n.value if n.fmt else 0.0
        return 0.0

    def forma_out(self, v, w):
        if v == MARKER:
            return " " * w, True
        inner = w - len(self.pre) - len(self.suf)
        if self.ik in DATES:
            d = Date(v, "DDMMAAAA")
            ok = d.val if self.vl else d.fmt
            t = v
            if ok:
                t = d.y + d.m + d.d if self.ik == "FA" else d.d + d.m + d.y
                assert self.sep == ""
            t = alin_num_der(t, inner)
        elif self.ik in NUMERIC:
            n = Num("0" if v.strip(" ") == "" else v)
            if not n.fmt:
                t = v
            else:
                t = n.ent
                if len(t) < self.ent:
                    t = alin_num_der(t, self.ent)
                if self.decimal:
                    if self.sep:
                        t += self.sep[0]
                    t += n.dec if self.ndec < 1 else alin_num_izq(n.dec, self.ndec)
                if self.signo == "S":
                    t = (n.sign if n.signed and n.sign != " " else "+") + t
                elif self.signo:
                    t = self.signo[0] + t
                t = alin_num_izq(t, inner) if self.alin == "IZQ" else alin_num_der(t, inner)
        else:
            if self.alin == "DER":
                t = v[-inner:] if len(v) > inner else " " * (inner - len(v)) + v
            else:
                t = v[:inner] if len(v) > inner else v + " " * (inner - len(v))
        return self.pre + t + self.suf, False

    def forma_imp(self, v):
        if v == MARKER:
            return ""
        if self.ik in DATES:
            d = Date(v, "DDMMAAAA")
            if not d.fmt:
                return v
            if self.sep == "":
                t = d.d + d.m + d.y
            else:
                s = "/" if self.sep == "S" else self.sep[0]
                t = (d.y + s + d.m + s + d.d) if self.ik == "FA" else (d.d + s + d.m + s + d.y)
        elif self.ik in ("NE", "ND", "PR"):
            n = Num(v)
            if not n.fmt:
                return v
            t = n.ent
            if self.signo == "S":
                t = (n.sign if n.signed and n.sign != " " else "+") + t
            if self.decimal:
                dd = n.dec
                if self.ndec > 0:
                    dd = alin_num_izq(dd, self.ndec)
                if dd:
                    t += "," + dd
        elif self.ik == "IM":
            n = Num(v)
            if not n.fmt:
                return v
            g = ""
            c = 0
            for ch in reversed(n.ent):
                if c == 3:
                    g = "." + g
                    c = 1
                else:
                    c += 1
                g = ch + g
            t = ("-" if n.neg else "") + g
            if n.isdec and n.dec:
                t += "," + n.dec
        else:
            t = v.strip(" ")
        if self.esp > 0:
            t = "".join(ch + " " * self.esp for ch in t.strip(" ")).strip(" ")
        return self.pre + t + self.suf

    def agrupado(self, values):
        if not self.agrupar:
            return ""
        if self.ik in ("NE", "ND", "IM"):
            total = 0.0
            ndec = 0
            sep = ""
            for v in values:
                if v.strip(" ") == "":
                    continue
                n = Num(v)
                if not n.fmt:
                    continue
                total += n.value
                ndec = max(ndec, len(n.dec))
                if n.isdec and n.sep != sep:
                    sep = n.sep
            t = ("%.15g" % total).replace(".", ",")
            assert "e" not in t, "merged sum in exponent form"
            n = Num(t)
            out = (n.sign if n.signed else "") + n.ent
            if ndec > 0:
                out += sep + n.dec + "0" * (ndec - len(n.dec))
            return out
        ans = None
        for v in values:
            if v.strip(" ") == "":
                continue
            if ans is None:
                ans = v
            elif v.strip(" ") != ans.strip(" "):
                return MARKER
            else:
                ans = v
        return ans or ""


MODEL_TYPES = {}
for _t in TYPES:
    MODEL_TYPES.setdefault(_t["CLAVE_EXTERNA"], Type(_t))
for _t in TYPES:
    if _t["ALIAS"]:
        MODEL_TYPES.setdefault(_t["ALIAS"], MODEL_TYPES[_t["CLAVE_EXTERNA"]])


class Field:
    def __init__(self, f, start):
        self.f = f
        self.name = f["name"]
        self.ini = start
        self.fin = start + f["width"] - 1
        self.type = MODEL_TYPES.get(f["type"])
        self.valor = f["valor"]
        self.vacio = f["vacio"]
        self.counter = ITEM_BY_NAME[f["item"]]["counter"] if f["item"] else 0
        o = f["oblig"]
        self.oblig = o == "S"
        self.cond = []
        self.condicionado = False
        if len(o) >= 2 and o[0] == "C":
            self.condicionado = True
            for piece in o[2:].split(":"):
                if piece == "":
                    continue
                if "=" not in piece:
                    self.cond.append((piece, ""))
                else:
                    nm, vals = piece.split("=", 1)
                    for v in vals.split(","):
                        if v != "":
                            self.cond.append((nm, v))
        self.esta_vacio = False

    def defecto(self):
        if self.vacio:
            return ""
        if self.valor:
            if self.valor[0] != "[":
                return self.valor
            return self.valor[1:self.valor.index("]")]
        return None if self.counter <= 0 else ""


class Layout:
    def __init__(self, code, fields):
        self.code = code
        self.fields = []
        e = 0
        for f in fields:
            self.fields.append(Field(f, e + 1))
            e += f["width"]
        self.length = e
        self.by_name = {f.name: f for f in self.fields}
        self.rec = None
        self.state = 0
        self.depth = 0

    def check(self, f, v):
        if f.type is None:
            self.state = 110
        else:
            e = f.type.vacio(v)
            f.esta_vacio = e
            if e:
                # the conditions extract other fields; the state is this field's
                s = 30
                if f.oblig:
                    s = 40
                elif f.condicionado and self.cumple(f):
                    s = 50
                self.state = s
            elif f.vacio:
                self.state = 60
            elif not f.type.validar(v):
                self.state = 20
        if f.valor:
            if f.valor[0] != "[":
                if v != f.valor:
                    self.state, v = 70, f.valor
            elif self.state in (20, 40, 50, 110):
                d = f.valor[1:f.valor.index("]")]
                if v != d:
                    self.state, v = 80, d
        return v

    def cumple(self, f):
        if self.rec is None or not f.condicionado:
            return False
        self.depth += 1
        assert self.depth < 20, "condition cycle at " + f.name
        try:
            for nm, w in f.cond:
                g = self.by_name[nm]
                x = self.extract(g)
                if w != "":
                    if x == w:
                        return True
                elif not g.type.vacio(x):
                    return True
            return False
        finally:
            self.depth -= 1

    def extract(self, f):
        self.state = 100
        if self.rec is None:
            return ""
        if len(self.rec) < f.ini:
            self.state = 10
            return ""
        self.state = 0
        return self.check(f, self.rec[f.ini - 1:f.fin])

    def place(self, f, v):
        w = f.fin - f.ini + 1
        self.state = 0
        t, grouped = f.type.forma_out("" if v is None else v, w)
        if not grouped:
            t = self.check(f, t)
        t = t[:w]
        self.rec = self.rec[:f.ini - 1] + t + self.rec[f.ini - 1 + len(t):]
        return True


class Values:
    """One group's value list: counter -> [main, values]."""

    def __init__(self):
        self.rec = {}

    def add(self, item, v, sub=0, unique=None):
        if sub > 0 and not item["sub"]:
            raise AssertionError("sub-item %d of %s without SUBPARTIDAS" % (sub, item["name"]))
        if unique is None:
            unique = sub == 0
        r = self.rec.setdefault(item["counter"], ["", []])
        vals = r[1]
        while len(vals) < sub:
            vals.append("")
        if len(vals) > sub:
            vals[sub] = v
        else:
            vals.append(v)
        if unique:
            r[0] = v
        if len(vals) > 1:
            r[0] = MODEL_TYPES[item["mem"]].agrupado(vals)

    def main(self, item):
        r = self.rec.get(item["counter"])
        return r[0] if r else ""

    def sub(self, item, i):
        r = self.rec.get(item["counter"])
        if not r or i < 0 or i >= len(r[1]):
            return ""
        return r[1][i]

    def count(self, item):
        r = self.rec.get(item["counter"])
        return len(r[1]) if r else 0


ITEM_BY_COUNTER = {it["counter"]: it for it in ITEMS}


class Road:
    """Loads the sample records and rebuilds their output lines, collecting
    every report and developer message the print module would give."""

    STATE_REPORT = {20: "G8", 40: "G9", 50: "G9", 60: "G10", 100: "dev", 110: "dev"}

    def __init__(self):
        self.inp = {c: Layout(c, fs) for c, fs in LAYOUTS.items()}
        self.out = {c: Layout(c, fs) for c, fs in LAYOUTS.items()}
        self.reports = []
        self.lines = []
        self.groups = []

    def store(self, vals, f, v, sub=0):
        it = ITEM_BY_COUNTER[f.counter]
        if f.type.ik == "IM" and len(v) > 2:
            v = v[:-2] + "." + v[-2:]
        elif f.type.ik == "FA":
            d = Date(v, "AAAAMMDD")
            if d.val:
                v = d.d + d.m + d.y
        vals.add(it, v, sub)

    def template(self, lay, line):
        t = ""
        for f in lay.fields:
            d = f.defecto() or ""
            if d.strip(" "):
                t += d
            elif f.type.ik in NUMERIC:
                t += "0" * (f.fin - f.ini + 1)
            else:
                t += " " * (f.fin - f.ini + 1)
        short = line.rstrip(" ")
        return short + t[len(short):] if len(t) >= len(line) else t

    def load(self, code, line, vals, sub=None):
        lay = self.inp[code]
        if sub is None:
            assert len(line) <= lay.length, "G7 " + code
            line = self.template(lay, line)
        else:
            assert len(line) == lay.length, "G7 " + code
        lay.rec = line
        self.groups.append((code, vals))
        prefix = ""
        for f in lay.fields:
            v = lay.extract(f)
            # sub-item records are not reported by the print module; the
            # sample keeps them clean all the same
            if lay.state in self.STATE_REPORT:
                self.reports.append((code, f.name, lay.state, repr(v)))
            n = f.name[4:]
            if f.name == "000_DESTINO":
                vals.add(ITEM_BY_NAME["OFI_LIQ"], "VARNEO", 0, None)
            elif n == "SIGLAS_VIA":
                prefix = "" if v.strip(" ") == "" else v + "/"
            elif n == "NOM_VIA" and v.strip(" ") != "":
                v = prefix + v.strip(" ")
            elif f.name in ("002_REDUCCION", "002_TIP", "002_BONIF",
                            "003_COEF_PART", "004_PORCENTAJE"):
                v = v[:3] + "." + v[-3:]
            if not f.esta_vacio and f.counter > 0:
                self.store(vals, f, v, sub or 0)

    def build(self, code, n, vals):
        lay = self.out[code]
        lay.rec = " " * lay.length
        for f in lay.fields:
            nm = f.name[4:]
            it = ITEM_BY_COUNTER.get(f.counter)
            iv = ""
            if it is not None:
                iv = vals.sub(it, n - 1) if n and vals.count(it) else vals.main(it)
            if nm == "NOM_VIA":
                v = iv.split("/", 1)[1] if "/" in iv else iv
            elif f.name in ("002_REDUCCION", "002_TIP", "002_BONIF"):
                v = vals.main(it)
                v = v[:3] + v[-3:]
            elif f.name in ("003_COEF_PART", "004_PORCENTAJE"):
                v = vals.sub(it, n - 1)
                v = v[:3] + v[-3:]
            elif nm == "LETRA_NIF" or nm == "FILLER":
                v = ""
            elif nm in ("COD_MUN", "COD_PROV"):
                v = "0"
            elif f.counter <= 0:
                v = f.defecto()
            else:
                v = iv
            if f.type.ik == "IM":
                assert v is not None, "amount field without value: " + f.name
                v = quitar_decimales(v, 2)
            if v is None:
                self.reports.append((code, f.name, "sin tratar", ""))
                v = ""
            lay.place(f, v)
            if lay.state not in (0, 30):
                self.reports.append((code + " out", f.name, lay.state, lay.rec[f.ini - 1:f.fin]))
        assert len(lay.rec) == lay.length
        return lay.rec


def quitar_decimales(t, n):
    out, dec, started = "", 0, False
    for c in t:
        if c in ".,":
            started = True
            continue
        out += c
        if started:
            dec += 1
            if dec == n:
                break
    return out + "0" * (n - dec)


def mark(vals, name, sub=0, on=True):
    vals.add(ITEM_BY_NAME[name], "X" if on else " ", sub)


def curvalor(vals, name):
    it = ITEM_BY_NAME[name]
    return round(MODEL_TYPES[it["mem"]].dbl(vals.main(it)), 4)


def componer_expediente(vals):
    c = vals.main(ITEM_BY_NAME["COMPLEMENTARIA"])
    if c in ("S", "1"):
        mark(vals, "COMPLEMENTARIA")
    elif c in ("N", "0"):
        mark(vals, "COMPLEMENTARIA", on=False)
    t = curvalor(vals, "TIPO_EXP")
    if t == 1:
        mark(vals, "DOC_PUB_EXP")
    elif t == 2:
        mark(vals, "DOC_PRIV_EXP")
    if vals.main(ITEM_BY_NAME["PROTOCOLO_EXP"]) == "99999":
        vals.add(ITEM_BY_NAME["PROTOCOLO_EXP"], "")


def componer_modelo(vals):
    c = vals.main(ITEM_BY_NAME["COMPLEMENTARIA"])
    if c in ("S", "1"):
        mark(vals, "COMPLEMENTARIA")
    elif c in ("N", "0"):
        mark(vals, "COMPLEMENTARIA", on=False)
    e = vals.main(ITEM_BY_NAME["CLASE_EXENTO"]).strip(" ")
    if e in ("E", "1"):
        mark(vals, "EXENTO_MOD")
    elif e not in ("0", ""):
        mark(vals, "NOSUJ_MOD")
    for item, prefix in (("MODALIDAD", "MOD_MODAL"), ("TIPO_GRAV_URB", "URB_MODAL"),
                         ("TIPO_GRAV_RUS", "RUS_MODAL")):
        v = curvalor(vals, item)
        if v in (1, 2, 3):
            mark(vals, prefix + str(int(v)))


def componer_urbana(vals, s):
    for item, yes, no in (("VIV_HAB_URB", "SI_VIVHAB_URB", "NO_VIVHAB_URB"),
                          ("REG_GAN_URB", "SI_REGGAN_URB", "NO_REGGAN_URB"),
                          ("CAMB_TIT_URB", "SI_CAMBTIT_URB", "NO_CAMBTIT_URB")):
        v = vals.sub(ITEM_BY_NAME[item], s)
        if v in ("S", "1"):
            mark(vals, yes, s)
        elif v in ("N", "0"):
            mark(vals, no, s)
    if vals.sub(ITEM_BY_NAME["NUM_FIJO_URB"], s).strip(" ") == "999999999":
        vals.add(ITEM_BY_NAME["NUM_FIJO_URB"], "", s)


def componer_rustica(vals, s):
    if vals.sub(ITEM_BY_NAME["NUM_POL_RUS"], s).strip(" ") == "999":
        vals.add(ITEM_BY_NAME["NUM_POL_RUS"], "", s)
    if vals.sub(ITEM_BY_NAME["NUM_PARCELA_RUS"], s).strip(" ") == "99999":
        vals.add(ITEM_BY_NAME["NUM_PARCELA_RUS"], "", s)


def run_road(lines):
    """Dispatches the data lines as the data-file reading does."""
    road = Road()
    root = Values()
    decl = case = model = None
    counts = None
    for line in lines:
        rt = line[4:6]
        if rt == "99":
            road.load("999", line, root)
            road.lines.append(road.build("999", 0, root))
        elif rt == "00":
            decl = Values()
            road.load("000", line, decl)
            road.lines.append(road.build("000", 0, decl))
        elif rt == "01":
            case = Values()
            road.load("001", line, case)
            componer_expediente(case)
            road.lines.append(road.build("001", 0, case))
        elif rt == "02":
            model = Values()
            counts = {"03": 0, "04": 0, "05": 0}
            road.load("002", line, model)
            componer_modelo(model)
            road.lines.append(road.build("002", 0, model))
        elif rt in ("03", "04", "05"):
            k = counts[rt]
            code = "0" + rt
            road.load(code, line, model, k)
            counts[rt] = k + 1
            if rt == "03":
                model.add(ITEM_BY_NAME["NUM_TRANS_TRA"], str(k + 1))
            elif rt == "04":
                componer_urbana(model, k)
            else:
                componer_rustica(model, k)
            road.lines.append(road.build(code, k + 1, model))
    return road, root


# ===========================================================================
# Consistency of the tables
# ===========================================================================

def check_tables():
    keys = [t["CLAVE_EXTERNA"] for t in TYPES]
    assert len(keys) == len(set(k.upper() for k in keys)), "repeated type key"
    aliases = [t["ALIAS"] for t in TYPES if t["ALIAS"]]
    assert len(aliases) == len(set(a.upper() for a in aliases)), "repeated alias"
    assert not set(aliases) & set(keys), "alias shadowed by a type key"
    assert sorted(set(t["CLAVE_INTERNA"] for t in TYPES)) == sorted(INTERNAL_KEYS)

    counters = [it["counter"] for it in ITEMS]
    assert len(counters) == len(set(counters)), "repeated counter"
    assert all(0 < c < 32768 for c in counters)
    boxes = [it["partida"] for it in ITEMS if it["partida"] > 0]
    assert len(boxes) == len(set(boxes)), "repeated box number"
    for it in ITEMS:
        for k in ("mem", "imp"):
            assert it[k] in TYPE_BY_KEY, (it["name"], it[k])
    pdf = [it for it in ITEMS if TYPE_BY_KEY[it["imp"]]["CLAVE_INTERNA"] == "PDF"]
    assert len(pdf) == 8, "eight barcode items"

    for name in NAMED_ITEMS:
        assert name in ITEM_BY_NAME, "missing item " + name
    for name in SUBITEM_ITEMS:
        assert ITEM_BY_NAME[name]["sub"], "item without sub-items " + name
    for name in NUMBER_ITEMS:
        assert MODEL_TYPES[ITEM_BY_NAME[name]["mem"]].dbl("1") == 1.0, name

    all_fields = {}
    for code, fs in list(LAYOUTS.items()) + [("E01", LOG_LAYOUT)]:
        names = [f["name"] for f in fs]
        assert len(names) == len(set(n.upper() for n in names)), "repeated field in " + code
        for f in fs:
            assert f["type"] in TYPE_BY_KEY, (f["name"], f["type"])
            assert f["width"] > 0
            if f["valor"]:
                v = f["valor"]
                text = v[1:v.index("]")] if v[0] == "[" else v
                assert len(text) == f["width"], "value not at full width: " + f["name"]
            if f["item"]:
                assert f["item"] in ITEM_BY_NAME, (f["name"], f["item"])
            all_fields[f["name"]] = (code, f)
        if code != "E01":
            lay = Layout(code, fs)
            for f in lay.fields:
                special = f.name[4:] in ("FILLER", "LETRA_NIF", "COD_MUN", "COD_PROV")
                # an output field that nothing fills would need a developer message
                assert special or f.counter > 0 or f.valor, "unfilled output field " + f.name
                for nm, _ in f.cond:
                    assert nm in lay.by_name, "condition on unknown field " + nm
                    assert not lay.by_name[nm].condicionado, "chained condition " + nm
    for name in NAMED_FIELDS:
        assert name in all_fields, "missing field " + name
    for name in LOG_FIELDS:
        assert all_fields[name][0] == "E01"
    log = Layout("E01", LOG_LAYOUT)
    for f in log.fields:
        assert f.name in LOG_FIELDS or f.defecto() is not None, "log field without value " + f.name

    # items fed from the data file take their record types from their first field
    for code, fs in LAYOUTS.items():
        for f in fs:
            if f["item"]:
                it = ITEM_BY_NAME[f["item"]]
                if not it["ext"]:
                    it["ext"] = it["sal"] = f["type"]
                    it["lext"] = it["lsal"] = f["width"]
                assert (it["ext"], it["lext"]) == (f["type"], f["width"]), f["name"]
                assert it["sub"] == (code in ("003", "004", "005")), (f["name"], it["name"])

    assert [("G" + k) for k, _, _, _ in ERRORS] == ERROR_KEYS
    assert [k for k, _, _ in MESSAGES] == MESSAGE_KEYS


# ===========================================================================
# Writing
# ===========================================================================

def tab_line(values):
    for v in values:
        assert "|" not in v and v == v.strip(" "), repr(v)
        # the reader turns the first Ç or ç of every value into a blank as soon
        # as the row holds one; these tables need neither
        assert "Ç" not in v and "ç" not in v, repr(v)
    return "|".join(values)


def table(comments, columns, rows, closing):
    out = ["# " + c if c else "#" for c in comments]
    out.append(tab_line(columns))
    for r in rows:
        out.append(tab_line(r).rstrip("|"))
    out.append("# " + closing)
    return out


def render_types():
    rows = [[t[c] for c in TYPE_COLUMNS] for t in TYPES]
    return table([
        "TIP_KX.TAB: data types of the print module.",
        "CLAVE_EXTERNA is the key the layouts and the data items use; ALIAS a second key.",
        "Amounts in records (IMPORTE) carry digits only: the loading puts the point",
        "before the last two digits and the output takes it out again, so IMPORTE has",
        "no decimals of its own.  Kept and printed amounts use IMPORTE_DEC.",
        "Flags are S or empty; AGRUPAR empty means yes.",
        ""], TYPE_COLUMNS, rows, "end of the data types")


def render_fmt(layouts, title, closing):
    rows = []
    for code, fs in layouts:
        for f in fs:
            counter = ITEM_BY_NAME[f["item"]]["counter"] if f["item"] else ""
            rows.append([code, str(f["width"]), f["name"], f["desc"], f["type"],
                         "S" if f["vacio"] else "", f["valor"], str(counter),
                         "S" if f["printable"] else "N",
                         "S" if (f["item"] or code == "E01") else "N", f["oblig"]])
    return table(title, FMT_COLUMNS, rows, closing)


def render_in():
    return render_fmt(list(LAYOUTS.items()), [
        "IN_KX.FMT: record layouts of the data file and of the barcode-content file.",
        "999 presenter, 000 declaration, 001 case file, 002 form model,",
        "003 transferor, 004 urban property, 005 rustic property.",
        "Fields follow each other from column 1; the record type stands in columns 5-6.",
        "CONTADOR is the counter of the data item in DEF_KX.TAB.",
        "OBLIGATORIO: S mandatory; C: and a condition list, mandatory when one is met.",
        ""], "end of the record layouts")


def render_log():
    return render_fmt([("E01", LOG_LAYOUT)], [
        "LOG_KX.FMT: layout of the records of the error log.",
        ""], "end of the log layout")


DEF_COLUMNS = ["CONTADOR", "PARTIDA", "NOMBRE", "MODELO", "SUBPARTIDAS",
               "TIPO_MEM", "TIPO_EXT", "LONG_EXT", "TIPO_SAL", "LONG_SAL",
               "TIPO_IMP", "AUXILIAR", "OBLIGATORIO", "DESCRIPCION"]


def render_def():
    rows = []
    for it in ITEMS:
        rows.append([str(it["counter"]), str(it["partida"]), it["name"], "817",
                     "S" if it["sub"] else "N", it["mem"], it["ext"],
                     str(it["lext"]) if it["lext"] else "", it["sal"],
                     str(it["lsal"]) if it["lsal"] else "", it["imp"],
                     "S" if it["aux"] else "N", "S" if it["oblig"] else "N",
                     it["desc"]])
    return table([
        "DEF_KX.TAB: data items of the return.",
        "CONTADOR 1xx presenter, 2xx declaration, 3xx case file, 4xx form model,",
        "5xx transferors, 6xx urban properties, 7xx rustic properties, 9xx copies,",
        "951-958 the barcode blocks in block order.  PARTIDA is the box on the form.",
        ""], DEF_COLUMNS, rows, "end of the data items")


def render_err():
    rows = [["G", k, ext, grp, txt] for k, ext, grp, txt in ERRORS]
    return table([
        "ERR_KX.TAB: logical errors of a run.",
        "GRUPO GRV: grave, the return is not printed and CODIGOERROR takes CLV_EXTERNA;",
        "AVI: warning; INF: information.",
        ""], ["TIPO", "CLV_INTERNA", "CLV_EXTERNA", "GRUPO", "DESCRIPCION"], rows,
        "end of the error catalogue")


def render_men():
    rows = [[k, c, e] for k, c, e in MESSAGES]
    return table([
        "MEN_KX.TAB: texts shown by the print module.",
        "C Spanish, E Basque.",
        ""], ["CLAVE", "C", "E"], rows, "end of the messages")


def pad(f, v):
    w = f["width"]
    ik = TYPE_BY_KEY[f["type"]]["CLAVE_INTERNA"]
    if v is None:
        v = f["valor"] if f["valor"] and f["valor"][0] != "[" else ""
        if v == "" and ik in NUMERIC + DATES:
            v = "0" * w
    assert len(v) <= w, (f["name"], v)
    if ik in NUMERIC:
        assert len(v) == w, ("numbers are written at full width", f["name"], v)
    return v + " " * (w - len(v))


def render_data():
    out = []
    for code, values in RECORDS:
        fs = LAYOUTS[code]
        # the data-entry program repeats the identifier's last character
        if code + "_LETRA_NIF" in {f["name"] for f in fs}:
            values = dict(values)
            values[code + "_LETRA_NIF"] = values[code + "_NIF"][-1]
        names = {f["name"] for f in fs}
        assert set(values) <= names, set(values) - names
        out.append("".join(pad(f, values.get(f["name"])) for f in fs))
    return out


def render_ini():
    return ["; Run parameters of the sample return.", "[Parametros]"] + \
        ["%s=%s" % kv for kv in INI_KEYS]


def write(path, lines, check_only):
    write_bytes(path, ("\r\n".join(lines) + "\r\n").encode("cp1252"), check_only)


def write_bytes(path, data, check_only):
    if check_only:
        with open(path, "rb") as fh:
            if fh.read() != data:
                raise SystemExit("out of date: " + path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as fh:
        fh.write(data)


# ===========================================================================
# README parts
# ===========================================================================

def md_fields(fs):
    out = ["| field | columns | type | item | value | mandatory |",
           "|---|---|---|---|---|---|"]
    e = 0
    for f in fs:
        item = f["item"] or ""
        if item:
            item = "%s (%d)" % (item, ITEM_BY_NAME[item]["counter"])
        out.append("| `%s` | %d-%d | %s | %s | %s | %s |" % (
            f["name"], e + 1, e + f["width"], f["type"], item,
            f["valor"].replace("|", "\\|"), f["oblig"]))
        e += f["width"]
    return out


def generated_readme():
    g = {}
    out = []
    for code, fs in LAYOUTS.items():
        out.append("")
        out.append("Layout `%s`, %d characters:" % (code, sum(f["width"] for f in fs)))
        out.append("")
        out += md_fields(fs)
    out.append("")
    out.append("Layout `E01` (`LOG_KX.FMT`), %d characters:" % sum(f["width"] for f in LOG_LAYOUT))
    out.append("")
    out += md_fields(LOG_LAYOUT)
    g["layouts"] = out

    out = ["| counter | box | item | sub-items | kept as | printed as | description |",
           "|---|---|---|---|---|---|---|"]
    for it in ITEMS:
        out.append("| %d | %s | `%s` | %s | %s | %s | %s |" % (
            it["counter"], it["partida"] or "", it["name"], "S" if it["sub"] else "",
            it["mem"], it["imp"], it["desc"]))
    g["items"] = out

    out = ["| key | alias | internal | settings | use |", "|---|---|---|---|---|"]
    for t in TYPES:
        s = ", ".join("%s %s" % (c, t[c]) for c in TYPE_COLUMNS[3:] if t[c])
        out.append("| `%s` | %s | %s | %s | %s |" % (
            t["CLAVE_EXTERNA"], t["ALIAS"], t["CLAVE_INTERNA"], s, t["_comment"]))
    g["types"] = out

    def names(title, lst):
        return ["```", "# list: " + title] + list(lst) + ["```"]

    out = []
    out += names("items", NAMED_ITEMS)
    out += names("items-with-sub-items", SUBITEM_ITEMS)
    out += names("items-read-as-numbers", NUMBER_ITEMS)
    out += names("barcode-items", [it["name"] for it in ITEMS
                                   if TYPE_BY_KEY[it["imp"]]["CLAVE_INTERNA"] == "PDF"])
    out += names("input-layouts", list(LAYOUTS))
    out += names("fields", NAMED_FIELDS)
    out += names("log-layouts", ["E01"])
    out += names("log-fields", LOG_FIELDS)
    out += names("errors", ERROR_KEYS)
    out += names("errors-grave", ["G" + k for k, _, grp, _ in ERRORS if grp == "GRV"])
    out += names("messages", MESSAGE_KEYS)
    out += names("message-languages", ["C", "E"])
    out += names("type-internal-keys", INTERNAL_KEYS)
    out += names("ini-keys", [k for k, _ in INI_KEYS] + ["FINPROCESO", "CODIGOERROR"])
    g["names"] = out
    return g


def fill_readme(text, parts):
    for key, lines in parts.items():
        b = "<!-- generated: %s -->" % key
        e = "<!-- end: %s -->" % key
        i, j = text.index(b), text.index(e)
        text = text[:i + len(b)] + "\n" + "\n".join(lines) + "\n" + text[j:]
    return text


def main():
    check_only = "--check" in sys.argv[1:]
    check_tables()
    data = render_data()
    road, root = run_road(data)
    assert not road.reports, "\n".join(map(str, road.reports))
    for line, (code, _) in zip(road.lines, RECORDS):
        assert len(line) == Layout(code, LAYOUTS[code]).length

    # the data file's lines come back unchanged but for the fields the output
    # blanks or zeroes and the derived check marks
    for src, dst, (code, _) in zip(data, road.lines, RECORDS):
        lay = Layout(code, LAYOUTS[code])
        for f in lay.fields:
            a, b = src[f.ini - 1:f.fin], dst[f.ini - 1:f.fin]
            nm = f.name[4:]
            if nm in ("LETRA_NIF", "COD_MUN", "COD_PROV", "COMPLEMENTARIA",
                      "PROTOCOLO", "NUM_FIJO", "PARCELA", "POLIGONO"):
                continue
            assert a == b, (f.name, a, b)

    # one amount, one percentage and one date through loading, printing and
    # the output line
    model = [v for c, v in road.groups if c == "002"][0]
    it = ITEM_BY_NAME["VALOR_DECLARADO_MOD"]
    f = Layout("002", LAYOUTS["002"]).by_name["002_VALOR_DECLARADO"]
    cols = slice(f.ini - 1, f.fin)
    assert data[3][cols] == "000018350000", data[3][cols]
    assert model.main(it) == "0000183500.00"
    assert MODEL_TYPES[it["imp"]].forma_imp(model.main(it)) == "183.500,00"
    assert road.lines[3][cols] == "000018350000"
    it = ITEM_BY_NAME["TIPO_IMPOSITIVO_MOD"]
    assert model.main(it) == "004.000"
    assert MODEL_TYPES[it["imp"]].forma_imp(model.main(it)) == "4,000"
    decl = [v for c, v in road.groups if c == "000"][0]
    it = ITEM_BY_NAME["FECHA_DEVENGO_DEC"]
    assert decl.main(it) == "03062024"
    assert MODEL_TYPES[it["imp"]].forma_imp(decl.main(it)) == "03/06/2024"
    # values of several transferors merge by the memory type
    assert model.main(ITEM_BY_NAME["COEF_PART_TRA"]) == "050.000"
    assert model.main(ITEM_BY_NAME["NIF_TRA"]) == MARKER
    assert model.main(ITEM_BY_NAME["NUM_TRANS_TRA"]) == "2"
    assert decl.main(ITEM_BY_NAME["OFI_LIQ"]) == "VARNEO"

    write(os.path.join(TAB, "TIP_KX.TAB"), render_types(), check_only)
    write(os.path.join(TAB, "IN_KX.FMT"), render_in(), check_only)
    write(os.path.join(TAB, "LOG_KX.FMT"), render_log(), check_only)
    write(os.path.join(TAB, "DEF_KX.TAB"), render_def(), check_only)
    write(os.path.join(TAB, "ERR_KX.TAB"), render_err(), check_only)
    write(os.path.join(TAB, "MEN_KX.TAB"), render_men(), check_only)
    write(os.path.join(SAMPLES, "DATOS817.TXT"), data, check_only)
    write(os.path.join(SAMPLES, "KX817.INI"), render_ini(), check_only)

    # Further sample files, each written by a module of its own beside this
    # one (gen_<name>.py with generate(check_only)).
    import importlib
    sys.path.insert(0, HERE)
    for name in sorted(os.listdir(HERE)):
        if name.startswith("gen_") and name.endswith(".py") and name != "gen_tables.py":
            importlib.import_module(name[:-3]).generate(check_only)

    readme = os.path.join(SAMPLES, "README.md")
    with open(readme, encoding="utf-8") as fh:
        text = fh.read()
    new = fill_readme(text, generated_readme())
    if check_only:
        if new != text:
            raise SystemExit("out of date: " + readme)
    else:
        with open(readme, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(new)


if __name__ == "__main__":
    main()
