#!/usr/bin/env python3
# Writes the table fixtures of these tests: Windows-1252 text, CR LF line
# ends (except where a case is about the line ends).  Run from this folder.

def write(name, lines, end="\r\n", tail=None):
    data = end.join(lines) + end
    if tail is not None:
        data = end.join(lines) + tail
    with open(name, "wb") as f:
        f.write(data.encode("cp1252"))

# Columns by name, short and long rows, internal blanks, comments and blank
# lines between rows, blanks around header items and values.
write("tabla_basica.tab", [
    "# Tabla de prueba",
    "",
    "  codigo | DESCRIPCION |Importe  ",
    "a|b|1",
    "# comentario entre filas",
    "   ",
    "CORTA",
    "L1|L2|3|EXTRA|MAS",
    "\tTAB|#no es comentario|x#y",
    "CALLE\u00c7MAYOR|A\u00c7B\u00c7C|",
    "\u00c7X|\u00e7abc\u00c7|sin",
    "  \u00f1o\u00f1o  |  con blancos  |  ",
    "ULTIMA|fin|9",
    "# cierre",
])

# The same three rows with each possible ending after the last one.
ROWS = ["CODIGO|DESCRIPCION", "A|uno", "B|dos", "C|tres"]
write("fin_comentario.tab", ROWS + ["# fin"])
write("fin_blanco.tab", ROWS + ["", "   "])
write("fin_ultima_linea.tab", ROWS)
write("fin_sin_salto.tab", ROWS, tail="")
write("fin_comentario_sin_salto.tab", ROWS + ["# fin"], tail="")
write("fin_lf.tab", ROWS, end="\n")

# Empty, and nothing but skipped lines.
write("vacia.tab", [], tail="")
write("solo_comentarios.tab", ["# nada", "", "   # tampoco"])
write("solo_cabecera.tab", ["CODIGO|DESCRIPCION"])

# Fixed width: NUM:N5 and TEXTO:A10 give rows of 17 characters; five rows
# in ascending order of both columns and a closing comment line.
FIJO = ["NUM:N5|TEXTO:A10",
        "00003|ALFA      |",
        "00010|BETA      |",
        "00042|DELTA     |",
        "00200|GAMMA     |",
        "01000|OMEGA     |"]
write("fijo.tab", FIJO + ["#"])
# One byte more than the row count allows: read as an ordinary table.
write("fijo_mas_un_byte.tab", FIJO + ["##"])
# Fixed width with the "@" separator.
write("fijo_arroba.tab", ["CLAVE:A3@VALOR:N4", "AAA@0001@", "BBB@0020@", "CCC@0300@", "#"])

# Widths written with decimals or followed by other characters: N2.5 is 2
# (half to even) and "A 3x" is 3, so rows are 7 characters long.
write("fijo_anchos.tab", ["N:N2.5|T:A 3x", "12|abc|", "34|xyz|", "#"])

# Numbers through the number validator.
write("numeros.tab", [
    "CLAVE|VALOR",
    "coma|12,5",
    "punto|-3.25",
    "ceros|+007",
    "letras|abc",
    "vacio|",
    "miles|1.234,56",
    "sin_cero|,5",
])

# Page layouts: "@" separator, and an internal separator "~" standing for it.
write("pagina_arroba.tab", [
    "CAMPO@X@Y@TEXTO",
    "# posiciones en milimetros",
    "NIF@10@20@N.I.F.~C.I.F.",
    "NOMBRE@10@30@APELLIDOS\u00c7Y\u00c7NOMBRE",
    "FECHA@100@30@dd~mm~aa",
    "# fin",
])

# Two columns of the same name; two typed columns of the same name.
write("columnas_repetidas.tab", ["A|B|A", "1|2|3", "4|5|6"])
write("tipadas_repetidas.tab", ["A:N2|B:A3|A:N2|C", "01|XYZ|02|c"])

# Error catalogue.
ERR_HEAD = "TIPO|CLV_INTERNA|CLV_EXTERNA|GRUPO|DESCRIPCION"
write("err_valido.tab", [
    "# Errores l\u00f3gicos",
    ERR_HEAD,
    "G|1|0001|INF|Inicio\u00c7de proceso",
    "G|3|0003|GRV|Error de ejecuci\u00f3n",
    "",
    "G|16|0016|GRV|No existe el fichero de datos",
    "G|17|0017|AVI|L\u00ednea no convertible",
    "# fin",
])
write("err_sin_cierre.tab", [ERR_HEAD, "G|1|0001|INF|Inicio", "G|16|0016|GRV|Falta fichero"])
write("err_orden_libre.tab", [
    "DESCRIPCION|GRUPO|CLV_EXTERNA|CLV_INTERNA|TIPO",
    "Texto uno|GRV|E01|5|G",
    "Texto dos|AVI|E02|6|G",
])
write("err_duplicado.tab", [
    ERR_HEAD,
    "G|1|0001|INF|uno",
    "G|3|0003|GRV|dos",
    "G|5|0005|INF|tres",
    "G|6|0006|GRV|cuatro",
    "g|3|0033|GRV|repite la segunda",
    "G|7|0007|INF|seis",
    "# fin",
])
write("err_colision.tab", [
    ERR_HEAD,
    "G|11|0011|INF|G y 11",
    "G1|1|0101|INF|G1 y 1",
    "G|12|0012|INF|no llega",
    "# fin",
])
write("err_sin_grupo.tab", [
    "TIPO|CLV_INTERNA|CLV_EXTERNA|DESCRIPCION",
    "G|1|0001|uno",
    "G|3|0003|dos",
])
write("err_grupos.tab", [
    ERR_HEAD,
    "G|1|01|GRV|may\u00fasculas",
    "G|2|02|grv|min\u00fasculas",
    "G|3|03|   GRV   |con blancos",
    "G|4|04|GRVX|m\u00e1s largo",
    "G|5|05|GR\u00c7V|blanco dentro",
    "G|6|06||vac\u00edo",
    "# fin",
])

# Message catalogue: CLAVE first, one column per language.
write("men_valido.tab", [
    "# Mensajes",
    "CLAVE|C|E",
    "M_TITULO:817|\u00c7Modelo 817  |  817 Eredua",
    "M_TITULO:1|Impresi\u00f3n|Inprimaketa",
    "M_PROCESO:1|Iniciando\u00c7proceso|Prozesua hasten",
    "m_titulo:1|repetida|errepikatua",
    "M_SOLO_C|Solo castellano",
    "# fin",
])
write("men_sin_cierre.tab", ["CLAVE|C|E", "M_A|a|aa", "M_B|b|bb"])
write("men_cas.tab", ["CLAVE|CAS|C|cas", "M_X|por defecto|ce|repetida"])

# Code table.
write("codigos.tab", ["DESCRIPCION|CODIGO", "uno|A", "dos|b", "otra|A", "vacio|", "# fin"])
write("codigos_sin_descripcion.tab", ["CODIGO", "X", "Y"])
