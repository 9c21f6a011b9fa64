// The print module's part of the FuncionesBasicas module: rewriting a text
// into the characters the host system accepts.
#pragma once

#include <string>

namespace FuncionesBasicas {

// Rewrites p_strCadena in place, character by character by its Windows-1252
// code: upper case, accents dropped, quotes, brackets, braces and control
// characters to blanks, and asterisks to blanks when p_booAsteriscos is set.
// True when every character was rewritten and the length held.
bool booConvertir_Cadena_HOST(std::u16string& p_strCadena, bool p_booAsteriscos);

// booConvertir_Cadena_HOST with the asterisk flag set.
bool booConvertir_Cadena_HOST_SinAsteriscos(std::u16string& p_strCadena);

}  // namespace FuncionesBasicas
