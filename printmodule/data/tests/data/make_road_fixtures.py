#!/usr/bin/env python3
# Writes the layout fixtures of the record road's tests: Windows-1252 text,
# CR LF line ends.  Run from this folder.

def write(name, lines):
    with open(name, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))

COLUMNS = "REGISTRO|LONGITUD|NOMBRE|DESCRIPCION|TIPO|VACIO|VALOR|CONTADOR|IMPRIMIBLE|TRATABLE|OBLIGATORIO"

# Faults of the loading and the building, over the items of the sample
# DEF_KX.TAB: a default narrower than its field, amounts of seven and two
# digits, a field whose type does not exist, a mandatory field with a
# default, a counter the data master does not know; on output a field that
# nothing fills (text and amount), a mandatory field, a field of width 0,
# and a layout with a field without type.
write("camino.fmt", [
    "# layouts de prueba del camino de los registros",
    COLUMNS,
    "001|4|X_MODELO|Modelo|TEXTO||0817||N|N",
    "001|3|X_CORTO|Defecto estrecho|TEXTO||[AB]|103|S|S",
    "001|7|X_IMPORTE|Importe de siete cifras|IMPORTE|||432|S|S",
    "001|2|X_IMPORTE2|Importe de dos cifras|IMPORTE|||433|S|S",
    "001|4|X_OBLIG|Obligatorio con defecto|NUMERO||[0001]|110|S|S|S",
    "001|5|X_SINTIPO|Campo sin tipo|NOEXISTE|||104|S|S",
    "002|4|Y_MODELO|Modelo|TEXTO||0817||N|N",
    "002|5|Y_SINNADA|Sin dato ni valor|TEXTO||||N|N",
    "002|6|Y_IMPSINNADA|Importe sin dato ni valor|IMPORTE||||N|N",
    "002|3|Y_OBLIG|Obligatorio|TEXTO|||103|S|S|S",
    "002|0|Y_CERO|Sin anchura|TEXTO|||104|S|S",
    "002|2|Y_FIJO|Valor fijo|TEXTO||AB||N|N",
    "003|4|Z_MODELO|Modelo|TEXTO||0817||N|N",
    "003|2|Z_SINTIPO|Sin tipo|NOEXISTE|||105|S|S",
    "004|4|W_MODELO|Modelo|TEXTO||0817||N|N",
    "004|3|W_DESCONOCIDO|Contador que no existe|NUMERO|||999|S|S",
    "# fin",
])

# A data-item table that lacks most derived items, for the failures of the
# derivations: only the document type, the public-document mark and the
# protocol.
write("camino_def.tab", [
    "# partidas de prueba",
    "CONTADOR|PARTIDA|NOMBRE|MODELO|SUBPARTIDAS|TIPO_MEM|TIPO_EXT|LONG_EXT|TIPO_SAL|LONG_SAL|TIPO_IMP|AUXILIAR|OBLIGATORIO|DESCRIPCION",
    "303|1|TIPO_EXP|817|N|NUMERO|||||NUMERO|N|N|Clase de documento",
    "304|2|DOC_PUB_EXP|817|N|TEXTO|||||TEXTO|S|N|Documento publico",
    "308|3|PROTOCOLO_EXP|817|N|TEXTO|||||TEXTO|N|N|Protocolo",
    "# fin",
])
