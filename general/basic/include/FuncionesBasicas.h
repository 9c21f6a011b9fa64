// General-purpose free functions: blank test, trailing backslash, alignment
// in a width, rounding, folder and file queries, INI files, splitting,
// OEM/ANSI conversion, replacing, emptying a collection and waiting.
// They keep no state, show no messages and never raise: on a failure each
// answers its failure value (empty text, 0, false, or the text as given).
//
// Text arrays are 1-based as the callers count them: element i is
// vector[i - 1].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rt/collection.h"
#include "rt/number.h"
#include "rt/variant.h"

namespace FuncionesBasicas {

using Str = std::u16string;

// Waits that many milliseconds; a negative count does not wait.
void Parar(int32_t p_lngMilliseconds);

// The temporary folder with its trailing backslash; "" on a failure.
Str strGetTempPath();
// Empty for a blank name; else the short form of the path, or the name as
// given when there is none.
rt::Variant strGetShortFileName(const Str& p_strFileName);

// True when the text is empty once spaces (U+0020 only) are trimmed.
bool booStrVacio(const Str& p_strString);
// The path trimmed, in upper case, with one trailing backslash ("" gives "\").
Str strAddBS(const Str& p_strPath);

// Alignment in a width; the fill is the first character of the fill text.
// The number forms keep a leading "+" or "-" first and align the rest in one
// less.  A short text is filled (number right / text right: in front;
// number left / text left: behind; centre: both sides), a long one cut
// (right forms keep the rightmost characters, the others the leftmost).
// A negative width or an empty fill that is needed leaves the text as given.
Str strAlinNumeroDer(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno = u"0");
Str strAlinNumeroIzq(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno = u"0");
Str strAlinCadenaIzq(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno = u" ");
Str strAlinCadenaCen(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno = u" ");
Str strAlinCadenaDer(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno = u" ");

double dblMax(double p_dblNumero1, double p_dblNumero2);
double dblMin(double p_dblNumero1, double p_dblNumero2);

// Rounds to p_intDecimales decimals (negative: tens, hundreds...), halves
// toward plus infinity; 0 when a step overflows.
double dblRound(double p_dblNumero, int16_t p_intDecimales = 0);
// Cuts toward minus infinity; the number as given when a step overflows.
double dblTruncar(double p_dblNumero, int16_t p_intDecimales = 0);
// dblRound on the currency type; 0 when a step overflows.
rt::Currency curRound(rt::Currency p_curNumero, int16_t p_intDecimales = 0);

// The file or folder exists; false for a blank name.
bool booExisteFile(const Str& p_strFile);

// Key names of a section into p_strEntradas; answers their count (0 for a
// missing or empty section, the array then holding one empty element).
int16_t INI_intLeerSeccion(const Str& p_strFichero, const Str& p_strSeccion,
                           std::vector<Str>& p_strEntradas);
// One value, at most 254 characters; "" on a failure.
Str INI_strLeerString(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                      const Str& p_strDefecto);
// The same, with the value whole however long: for a path, whose cut would
// name another file.  "" on a failure.
Str INI_strLeerStringEntero(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                            const Str& p_strDefecto);
// Non-zero on success.
int16_t INI_intEscribirString(const Str& p_strFichero, const Str& p_strSeccion,
                              const Str& p_strEntrada, const Str& p_strValor);

// Splits at the separator (exact comparison) into p_strDestino; a trailing
// separator adds no empty piece; an empty text gives 0 pieces and one empty
// element; an empty separator gives the text as one piece.  At most 32,767
// pieces are taken.
int16_t intTrocear(const Str& p_strLinea, const Str& p_strSeparador, std::vector<Str>& p_strDestino);

Str strGetWindowsDirectory();
Str strGetSystemDirectory();

// Removes every item and answers how many there were; 0 without a
// collection.  lngBorrarColeccion also drops the caller's reference.
int32_t lngBorrarColeccion(rt::Ref<rt::Collection>& p_col);
int32_t lngClearColeccion(const rt::Ref<rt::Collection>& p_col);

// Each character read as a byte of one code page and answered as the
// character of that byte in the other; the text as given on a failure.
Str strOemToAnsi(const Str& p_strOEM);
Str strAnsiToOem(const Str& p_strANSI);

// The computer's name; "" on a failure.
Str strGetComputerName();

// p_strDonde with p_strOrigen replaced by p_strDestino, p_intVeces times
// (negative: every occurrence).  Each search starts again where the last
// replacement was put, except when a negative count meets a replacement
// holding the searched text: then the search goes on after it.
Str strSustituirString(const Str& p_strDonde, const Str& p_strOrigen, const Str& p_strDestino,
                       bool p_booCaseSensitive = true, int16_t p_intVeces = 1);

}  // namespace FuncionesBasicas
