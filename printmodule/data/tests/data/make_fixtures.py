#!/usr/bin/env python3
# Writes the table fixtures of these tests: Windows-1252 text, CR LF line
# ends.  Run from this folder.

def write(name, lines):
    with open(name, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))

# Data types the layout and data-item tests name.
write("tipos.tab", [
    "# tipos de prueba",
    "CLAVE_EXTERNA|ALIAS|CLAVE_INTERNA|NENTEROS|DECIMAL|NDECIMALES|ALINEACION|SEPARADOR|VAL_LOGICA",
    "TX|ALF|TX||||IZQ",
    "TX_DER||TX||||DER",
    "NE|NUM|NE||||DER",
    "IMP||IM||||DER",
    "IMP_DEC||IM||S|2|DER|.",
    "FECHA||FD||||||S",
    "FECHA_AMD||FA||||||S",
    "PDF||PDF",
    "IMG||IMG",
    "# fin",
])

# Loading: columns in another order, a missing column (MINIMO), flags in
# lower case, AGRUPAR empty / N / n, widths that round, a repeated key and a
# repeated alias.
TIP_COLUMNAS = ["VALORES", "ESPACIAR", "AGRUPAR", "SEPARADOR", "SUFIJO", "PREFIJO",
                "ALINEACION", "MAXIMO", "NDECIMALES", "DECIMAL", "NENTEROS", "SIGNO",
                "VAL_LOGICA", "VACIO_VALIDO", "JURIDICO", "FISICO", "CLAVE_INTERNA",
                "CLAVE_EXTERNA", "ALIAS"]

def fila(columnas, **valores):
    return "|".join(valores.get(c, "") for c in columnas)

write("tip_carga.tab", [
    "# carga",
    "|".join(TIP_COLUMNAS),
    fila(TIP_COLUMNAS, VALORES="SN", ESPACIAR="1", SEPARADOR=",", SUFIJO="]", PREFIJO="[",
         ALINEACION="DER", MAXIMO="99", NDECIMALES="2", DECIMAL="S", NENTEROS="5", SIGNO="S",
         VAL_LOGICA="S", VACIO_VALIDO="S", JURIDICO="S", FISICO="S", CLAVE_INTERNA="NE",
         CLAVE_EXTERNA="COMPLETO", ALIAS="COMP"),
    fila(TIP_COLUMNAS, AGRUPAR="N", DECIMAL="s", VAL_LOGICA="s", VACIO_VALIDO="s", JURIDICO="s",
         FISICO="s", CLAVE_INTERNA="TX", CLAVE_EXTERNA="MINUSCULAS"),
    fila(TIP_COLUMNAS, AGRUPAR="n", CLAVE_INTERNA="TX", CLAVE_EXTERNA="AGRUPA_N_MINUSCULA"),
    fila(TIP_COLUMNAS, ESPACIAR="2.5", NDECIMALES="2.5", NENTEROS="3.5", MAXIMO="-7",
         CLAVE_INTERNA="NE", CLAVE_EXTERNA="REDONDEO"),
    fila(TIP_COLUMNAS, CLAVE_INTERNA="TX", CLAVE_EXTERNA="completo", ALIAS="OTRO"),
    fila(TIP_COLUMNAS, CLAVE_INTERNA="TX", CLAVE_EXTERNA="ALIAS_REPETIDO", ALIAS="comp"),
    fila(TIP_COLUMNAS, CLAVE_INTERNA="XX", CLAVE_EXTERNA="DESCONOCIDO"),
    "# fin",
])

write("tip_desborde.tab", [
    "CLAVE_EXTERNA|CLAVE_INTERNA|NENTEROS",
    "BIEN|NE|5",
    "MAL|NE|40000",
    "DESPUES|NE|1",
    "# fin",
])

# Two layouts; without and with the closing comment line.
BASICO = [
    "REGISTRO|LONGITUD|NOMBRE|DESCRIPCION|TIPO|VACIO|VALOR|CONTADOR|IMPRIMIBLE|TRATABLE|OBLIGATORIO",
    "000|2|000_A|Campo A|TX|||1|S|S|S",
    "000|3|000_B|Campo B|NE|||2|N|S|",
    "001|1|001_A||TX||||S||",
]
write("basico.fmt", BASICO + ["# fin"])
write("basico_sin_cierre.fmt", BASICO)

# A code that comes back after another one, and a name twice in a layout.
write("repetido.fmt", [
    "REGISTRO|LONGITUD|NOMBRE|TIPO",
    "000|2|A|TX",
    "000|3|A|TX",
    "000|1|B|TX",
    "001|4|C|TX",
    "000|5|D|TX",
    "000|6|A|TX",
    "# fin",
])

# Obligation texts, rounded widths and counters, an unknown type.
write("obligatorio.fmt", [
    "REGISTRO|LONGITUD|NOMBRE|TIPO|CONTADOR|OBLIGATORIO",
    "OBL|2.5|S_MAYUS|TX|7.5|S",
    "OBL|2.5|S_MINUS|TX|6.5|s",
    "OBL|1|N|TX||N",
    "OBL|1|C_SOLO|TX||C",
    "OBL|1|C_VACIO|TX||C:",
    "OBL|1|C_LISTA|TX||C:A=1,2:B",
    "OBL|1|C_SIN_VALORES|TX||C:A=",
    "OBL|1|C_FINAL|TX||C:A:",
    "OBL|1|C_OTRO_SEP|TX||C-X=9",
    "OBL|x|NO_NUMERO|TIPO_QUE_NO_EXISTE||",
    "# fin",
])

# One field for each outcome of a check.
write("estados.fmt", [
    "REGISTRO|LONGITUD|NOMBRE|DESCRIPCION|TIPO|VACIO|VALOR|CONTADOR|IMPRIMIBLE|TRATABLE|OBLIGATORIO",
    "T01|2|F_TX|Texto libre|TX||||S|S|",
    "T01|2|F_OBL|Obligatorio|TX||||||S",
    "T01|2|F_CON|Obligatorio si F_TX|TX||||||C:F_TX",
    "T01|2|F_VAL|Obligatorio si F_NUM es 01 o 02|TX||||||C:F_NUM=01,02",
    "T01|2|F_VAC|Debe ir vacio|TX|S|||||",
    "T01|2|F_FIJO|Valor fijo|TX||XY||||",
    "T01|2|F_DEF|Con defecto|NE||[00]|5|||",
    "T01|2|F_NUM|Numero|NE||||||",
    "T01|2|F_SIN|Sin tipo|NO_EXISTE||||||",
    "T01|2|F_SINDEF|Sin tipo con defecto|NO_EXISTE||[ZZ]||||",
    "T01|2|F_NEGADA|Obligatorio si F_TX vacio|TX||||||C:!F_TX",
    "T01|2|F_IMP|Importe|IMP||||||",
    "T02|2|G_A|Texto|TX||||||",
    "T02|0|G_CERO|Ancho cero|TX||||||",
    "T02|-1|G_NEG|Ancho negativo|TX||||||",
    "# fin",
])

# Conditions that lead back to the field being checked.
write("ciclo.fmt", [
    "REGISTRO|LONGITUD|NOMBRE|TIPO|OBLIGATORIO",
    "C01|1|A|TX|C:B",
    "C01|1|B|TX|C:A",
    "C01|1|C|TX|C:C",
    "C01|1|D|TX|C:D=X:A",
    "C01|1|E|TX|C:NO_ESTA=X",
    "C01|1|F|TX|C:NO_ESTA",
    "# fin",
])

# Data items: a repeated counter, box number and name, a blank and an
# unknown memory type, an alias, barcode and picture items.
write("datos.tab", [
    "# datos de prueba",
    "CONTADOR|PARTIDA|NOMBRE|MODELO|SUBPARTIDAS|TIPO_MEM|TIPO_EXT|LONG_EXT|TIPO_SAL|LONG_SAL|TIPO_IMP|AUXILIAR|OBLIGATORIO|DESCRIPCION",
    "1|10|IMPORTE_A|817|N|IMP_DEC|IMP|12|IMP|12|IMP_DEC|N|S|Importe A",
    "7|11|TEXTO_B|817|S|TX|TX|5|TX|5|TX|S|N|Texto B",
    "7|12|REPETIDO_7|817|N|TX|||||TX|||Repite el contador 7",
    "8|11|PARTIDA_REPETIDA|817|N|TX|||||TX|||Repite la partida 11",
    "9|13|TEXTO_B|817|N|TX|||||TX|||Repite el nombre",
    "10|0|SIN_MEM|817|S||||||TX|||Sin tipo de memoria",
    "11|0|BLOQUE1|817|N|TX|||||PDF|||Bloque 1",
    "12|-3|BLOQUE2|817|N|TX|||||PDF|||Bloque 2",
    "13|14|FOTO|817|N|TX|||||IMG|||Imagen",
    "14|15|NUMERO_N|817|S|NE|||||NE|||Numero",
    "15|0|TIPO_DESCONOCIDO|817|N|NO_EXISTE|||||NO_EXISTE|||Tipo que no existe",
    "16|0|POR_ALIAS|817|N|ALF|||||NUM|||Tipos por alias",
    "17|0|BLOQUE1|817|N|TX|||||PDF|||Bloque con nombre repetido",
    "18|16|FECHA_F|817|S|FECHA|||||FECHA|||Fecha",
    "# fin",
])

write("datos_desborde.tab", [
    "CONTADOR|PARTIDA|NOMBRE|TIPO_MEM",
    "1|1|UNO|TX",
    "40000|2|DOS|TX",
    "3|3|TRES|TX",
    "# fin",
])
