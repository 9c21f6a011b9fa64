// The global functions of the library: the module functions under their own
// names, the range test and the window of a process.
#pragma once

#include "SORVANTEK_GENLIB.h"

namespace genlib {

// The object has no fields, so calls do not depend on one another and need no order. Each method
// overrides one of the _General interface: a signature changed here alone no longer compiles, and
// both must change together.
class General : public com::Implements<General, SORVANTEK_GENLIB::_General> {
public:
    using Str = std::u16string;
    General() = default;

    // Takes milliseconds; a value in seconds must be multiplied by 1000 first.
    void Parar(int32_t p_lngMilliseconds) override;
    Str strGetTempPath() override;
    // Answers a Variant, not a Str like its neighbours, so callers must convert the result before
    // using it as text.
    rt::Variant strGetShortFileName(const Str& p_strFileName) override;
    bool booStrVacio(const Str& p_strString) override;
    Str strAddBS(const Str& p_strPath) override;
    // The width is an int16_t in all five alignment methods, so 32767 is the largest that can be
    // asked for.
    Str strAlinNumeroDer(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) override;
    Str strAlinNumeroIzq(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) override;
    Str strAlinCadenaIzq(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) override;
    Str strAlinCadenaCen(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) override;
    Str strAlinCadenaDer(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) override;
    double dblMax(double p_dblNumero1, double p_dblNumero2) override;
    double dblMin(double p_dblNumero1, double p_dblNumero2) override;
    double dblRound(double p_dblNumero, int16_t p_intDecimales) override;
    double dblTruncar(double p_dblNumero, int16_t p_intDecimales) override;
    // Takes and returns rt::Currency, so this class makes no detour through double, which cannot
    // hold most decimal fractions exactly.
    rt::Currency curRound(rt::Currency p_curNumero, int16_t p_intDecimales) override;
    bool booExisteFile(const Str& p_strFile) override;
    int16_t INI_intLeerSeccion(const Str& p_strFichero, const Str& p_strSeccion,
                               std::vector<Str>& p_strEntradas) override;
    Str INI_strLeerString(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                          const Str& p_strDefecto) override;
    int16_t INI_intEscribirString(const Str& p_strFichero, const Str& p_strSeccion,
                                  const Str& p_strEntrada, const Str& p_strValor) override;
    int16_t intTrocear(const Str& p_strLinea, const Str& p_strSeparador,
                       std::vector<Str>& p_strDestino) override;
    Str strGetWindowsDirectory() override;
    Str strGetSystemDirectory() override;
    // The non-const reference needs a variable of the caller's; a temporary does not bind to it.
    int32_t lngBorrarColeccion(rt::Ref<rt::Collection>& p_col) override;
    int32_t lngClearColeccion(const rt::Ref<rt::Collection>& p_col) override;
    Str strOemToAnsi(const Str& p_strOEM) override;
    Str strAnsiToOem(const Str& p_strANSI) override;
    Str strGetComputerName() override;
    // Makes the same search as lngGetWinHandle. A caller that needs the handle as well can call
    // that one alone and test for 0.
    bool booIsAppRunning(int32_t p_hInstanceShell) override;
    int32_t lngGetWinHandle(int32_t p_hInstanceShell) override;
    Str strSustituirString(const Str& p_strDonde, const Str& p_strOrigen, const Str& p_strDestino,
                           bool p_booCaseSensitive, int16_t p_intVeces) override;
    // Wider arguments are narrowed before the test: 40000 arrives as -25536 and so falls outside 0
    // to 32767.
    bool booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal) override;
};

}  // namespace genlib
