/*
 * Puts the library's free functions behind one stateless object, so that callers of the interface
 * reach them as methods. Nearly every method hands its arguments unchanged to the function of the
 * same name in FuncionesBasicas and returns its answer; the window queries go to
 * WinApiGetWinHandle, and booBetween is computed here. Apart from Parar and strGetTempPath, the
 * methods add no error trap of their own, so an error that leaves the called function reaches the
 * caller.
 */
#include "General.h"

#include "FuncionesBasicas.h"
#include "WinApiGetWinHandle.h"
#include "rt/error.h"

namespace genlib {

namespace fb = FuncionesBasicas;
using Str = std::u16string;

// There is no result to replace on an error, so the call runs under rt::resume, which takes no
// failure value.
void General::Parar(int32_t p_lngMilliseconds) {
    rt::resume([&] { fb::Parar(p_lngMilliseconds); });
}

// An error here yields an empty string, so callers must test for one before building a path on it.
Str General::strGetTempPath() {
    return rt::trapLeave(Str(), [] { return fb::strGetTempPath(); });
}

// Not trapped, unlike strGetTempPath: an error leaving the function goes on to the caller.
rt::Variant General::strGetShortFileName(const Str& p_strFileName) {
    return fb::strGetShortFileName(p_strFileName);
}

bool General::booStrVacio(const Str& p_strString) { return fb::booStrVacio(p_strString); }
Str General::strAddBS(const Str& p_strPath) { return fb::strAddBS(p_strPath); }

Str General::strAlinNumeroDer(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) {
    return fb::strAlinNumeroDer(p_strNumero, p_intLong, p_strCarRelleno);
}

Str General::strAlinNumeroIzq(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) {
    return fb::strAlinNumeroIzq(p_strNumero, p_intLong, p_strCarRelleno);
}

Str General::strAlinCadenaIzq(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return fb::strAlinCadenaIzq(p_strCadena, p_longitud, p_strCarRelleno);
}

Str General::strAlinCadenaCen(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return fb::strAlinCadenaCen(p_strCadena, p_longitud, p_strCarRelleno);
}

Str General::strAlinCadenaDer(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return fb::strAlinCadenaDer(p_strCadena, p_longitud, p_strCarRelleno);
}

double General::dblMax(double p_dblNumero1, double p_dblNumero2) { return fb::dblMax(p_dblNumero1, p_dblNumero2); }
double General::dblMin(double p_dblNumero1, double p_dblNumero2) { return fb::dblMin(p_dblNumero1, p_dblNumero2); }

double General::dblRound(double p_dblNumero, int16_t p_intDecimales) {
    return fb::dblRound(p_dblNumero, p_intDecimales);
}

double General::dblTruncar(double p_dblNumero, int16_t p_intDecimales) {
    return fb::dblTruncar(p_dblNumero, p_intDecimales);
}

rt::Currency General::curRound(rt::Currency p_curNumero, int16_t p_intDecimales) {
    return fb::curRound(p_curNumero, p_intDecimales);
}

bool General::booExisteFile(const Str& p_strFile) { return fb::booExisteFile(p_strFile); }

// The entries come back through p_strEntradas, which is passed on by reference; the return value
// is a separate int16_t.
int16_t General::INI_intLeerSeccion(const Str& p_strFichero, const Str& p_strSeccion,
                                    std::vector<Str>& p_strEntradas) {
    return fb::INI_intLeerSeccion(p_strFichero, p_strSeccion, p_strEntradas);
}

Str General::INI_strLeerString(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                               const Str& p_strDefecto) {
    return fb::INI_strLeerString(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto);
}

int16_t General::INI_intEscribirString(const Str& p_strFichero, const Str& p_strSeccion,
                                       const Str& p_strEntrada, const Str& p_strValor) {
    return fb::INI_intEscribirString(p_strFichero, p_strSeccion, p_strEntrada, p_strValor);
}

// As in INI_intLeerSeccion, the caller's own vector is handed on to receive the pieces.
int16_t General::intTrocear(const Str& p_strLinea, const Str& p_strSeparador, std::vector<Str>& p_strDestino) {
    return fb::intTrocear(p_strLinea, p_strSeparador, p_strDestino);
}

Str General::strGetWindowsDirectory() { return fb::strGetWindowsDirectory(); }
Str General::strGetSystemDirectory() { return fb::strGetSystemDirectory(); }

// The two differ in what they can reach: this one gets the caller's reference itself and may
// change it, while lngClearColeccion gets it const and can act only on the collection behind it.
int32_t General::lngBorrarColeccion(rt::Ref<rt::Collection>& p_col) { return fb::lngBorrarColeccion(p_col); }
int32_t General::lngClearColeccion(const rt::Ref<rt::Collection>& p_col) { return fb::lngClearColeccion(p_col); }

Str General::strOemToAnsi(const Str& p_strOEM) { return fb::strOemToAnsi(p_strOEM); }
Str General::strAnsiToOem(const Str& p_strANSI) { return fb::strAnsiToOem(p_strANSI); }
Str General::strGetComputerName() { return fb::strGetComputerName(); }

// True means that a parentless top-level window of the process was found. A running process
// without such a window, or a failed search, gives false.
bool General::booIsAppRunning(int32_t p_hInstanceShell) {
    return WinApiGetWinHandle::lngGetWinHandle(p_hInstanceShell) != 0;
}

// The argument is compared with process ids, not with window or module handles.
int32_t General::lngGetWinHandle(int32_t p_hInstanceShell) {
    return WinApiGetWinHandle::lngGetWinHandle(p_hInstanceShell);
}

Str General::strSustituirString(const Str& p_strDonde, const Str& p_strOrigen, const Str& p_strDestino,
                                bool p_booCaseSensitive, int16_t p_intVeces) {
    return fb::strSustituirString(p_strDonde, p_strOrigen, p_strDestino, p_booCaseSensitive, p_intVeces);
}

bool General::booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal) {
    // Both ends belong to the range: 5 lies between 1 and 5. The bounds are not swapped when
    // reversed, so 5 between 10 and 1 is false.
    return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
}

}  // namespace genlib
