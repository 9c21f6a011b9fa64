/*
 * Wraps runtime and platform calls so that an error raised inside ends as a plain answer.
 * rt::trapLeave answers the value given first when its body raises, dropping any partial work.
 * rt::resume gives up only its own step, so variables declared outside it keep what they had
 * reached. The platform text calls fill a buffer and report a length, and the text is cut to that
 * length before it is answered. The alignment functions share two helpers, and reading an INI
 * section goes through intTrocear. No state is held between calls.
 */
#include "FuncionesBasicas.h"

#include <cmath>
#include <limits>

#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "win/win.h"

namespace FuncionesBasicas {

namespace {

// Buffer sizes the platform calls are given, in characters.
constexpr uint32_t kTempPathSize = 1024;
constexpr uint32_t kWindowsDirSize = 1024;
constexpr uint32_t kSystemDirSize = 256;
constexpr uint32_t kComputerNameSize = 256;
constexpr uint32_t kShortPathSize = 512;
// Counts the closing null, so a value read in one go has at most 254 characters.
constexpr uint32_t kIniValueSize = 255;
constexpr uint32_t kIniSectionSize = 4096;

// The counts are 16-bit.
constexpr int16_t kMaxPieces = std::numeric_limits<int16_t>::max();

// A folder answer: as many characters as the call reports; an answer at or
// above the size is the size needed, not a folder.
Str folderAnswer(uint32_t n, const Str& buffer, uint32_t size) {
    if (n == 0 || n >= size) return Str();
    return rt::Left(buffer, n);
}

// The fill character; the runtime refuses an empty fill (5).
Str fill(int64_t count, const Str& fillText) {
    // Callers come here only when padding is needed, so an empty fill does not matter for a text
    // that is cut. The raise must stay inside their rt::resume or rt::trapLeave.
    if (fillText.empty()) rt::raise(5);
    return rt::String(count, fillText[0]);
}

// Turns an infinity or a NaN into a raised overflow (6), so that the trap around the calculation
// answers its failure value instead of passing it on.
double finiteOrOverflow(double d) {
    if (!std::isfinite(d)) rt::raise(6);
    return d;
}

bool isSign(const Str& s) { return !s.empty() && (s[0] == u'+' || s[0] == u'-'); }

// The two number alignments: the sign is set aside, the rest aligned in one
// less; a failing step is skipped, so the rest stays as it was.
Str alignNumber(const Str& numero, int16_t width, const Str& fillText, bool right) {
    Str sign;
    Str rest = numero;
    // Held in 32 bits: the lowest 16-bit width, -32768, less one for the sign would wrap to 32767
    // and ask for padding.
    int32_t restWidth = width;
    if (isSign(numero)) {
        sign = numero.substr(0, 1);
        rest = numero.substr(1);
        restWidth = int32_t(width) - 1;
    }
    // For "-5" in width 4 with "0", the rest "5" is aligned in 3: right gives "-005", left gives
    // "-500". The sign stays outside this step, so a failure still answers the whole number.
    rt::resume([&] {
        const int32_t len = rt::Len(rest);
        if (len < restWidth) {
            rest = right ? fill(restWidth - len, fillText) + rest : rest + fill(restWidth - len, fillText);
        } else {
            rest = right ? rt::Right(rest, restWidth) : rt::Left(rest, restWidth);
        }
    });
    return sign + rest;
}

// Where the text itself stands; Left and Right put the fill on the opposite side.
enum class Side { Left, Centre, Right };

// The three text alignments; the text as given on a failure.
Str alignText(const Str& cadena, int16_t width, const Str& fillText, Side side) {
    return rt::trapLeave(cadena, [&] {
        const int32_t len = rt::Len(cadena);
        // A negative width also comes this way, since no length is below it. A centred text that
        // is too long is cut like a left one.
        if (len >= width) return side == Side::Right ? rt::Right(cadena, width) : rt::Left(cadena, width);
        const int32_t d = width - len;
        switch (side) {
            case Side::Left: return cadena + fill(d, fillText);
            case Side::Right: return fill(d, fillText) + cadena;
            case Side::Centre: break;
        }
        // The right side gets half, rounded to even; the left the rest.
        const int32_t r = rt::CLng(d / 2.0);
        // With 3 places to fill, 1.5 rounds to 2 on the right and leaves 1 on the left; with 5,
        // 2.5 also rounds to 2 and leaves 3 on the left.
        return fill(d - r, fillText) + cadena + fill(r, fillText);
    });
}

}  // namespace

void Parar(int32_t p_lngMilliseconds) {
    // A negative count would be read as an endless wait.
    if (p_lngMilliseconds > 0) win::Sleep(static_cast<uint32_t>(p_lngMilliseconds));
}

Str strGetTempPath() {
    return rt::trapLeave(Str(), [] {
        Str buffer(kTempPathSize, u' ');
        return folderAnswer(win::GetTempPathA(kTempPathSize, buffer), buffer, kTempPathSize);
    });
}

rt::Variant strGetShortFileName(const Str& p_strFileName) {
    if (booStrVacio(p_strFileName)) return rt::Variant();
    // A raised error and a zero or too large length both end in the name as given, so
    // folderAnswer, which would give "", does not fit here.
    return rt::trapLeave(rt::Variant(p_strFileName), [&] {
        Str buffer(kShortPathSize, u' ');
        const uint32_t n = win::GetShortPathNameA(p_strFileName, buffer, kShortPathSize);
        if (n == 0 || n >= kShortPathSize) return rt::Variant(p_strFileName);
        return rt::Variant(rt::Left(buffer, n));
    });
}

bool booStrVacio(const Str& p_strString) { return rt::Trim(p_strString).empty(); }

Str strAddBS(const Str& p_strPath) {
    Str path = rt::UCase(rt::Trim(p_strPath));
    if (path.empty() || path.back() != u'\\') path.push_back(u'\\');
    return path;
}

Str strAlinNumeroDer(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) {
    return alignNumber(p_strNumero, p_intLong, p_strCarRelleno, true);
}

Str strAlinNumeroIzq(const Str& p_strNumero, int16_t p_intLong, const Str& p_strCarRelleno) {
    return alignNumber(p_strNumero, p_intLong, p_strCarRelleno, false);
}

Str strAlinCadenaIzq(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Side::Left);
}

Str strAlinCadenaCen(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Side::Centre);
}

Str strAlinCadenaDer(const Str& p_strCadena, int16_t p_longitud, const Str& p_strCarRelleno) {
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Side::Right);
}

// Comparisons with a NaN are false, so dblMax then answers its second argument and dblMin its
// first, whichever of them is the NaN.
double dblMax(double p_dblNumero1, double p_dblNumero2) {
    return p_dblNumero1 >= p_dblNumero2 ? p_dblNumero1 : p_dblNumero2;
}

double dblMin(double p_dblNumero1, double p_dblNumero2) {
    return p_dblNumero1 > p_dblNumero2 ? p_dblNumero2 : p_dblNumero1;
}

double dblRound(double p_dblNumero, int16_t p_intDecimales) {
    return rt::trapLeave(0.0, [&] {
        const double x = p_dblNumero;
        // Leaving early also spares a whole number the power: 5 with 400 decimals stays 5, where
        // 10^400 would overflow and give 0.
        if (x == std::floor(x) && p_intDecimales >= 0) return x;
        const double p = finiteOrOverflow(std::pow(10.0, p_intDecimales));
        const double y = finiteOrOverflow(x * p);
        double f = std::floor(y);
        // Testing the fraction avoids adding 0.5 first, which would carry 0.49999999999999994 up
        // to 1. At 0 decimals 2.5 gives 3, and -2.5 has floor -3 and fraction 0.5, so it gives -2.
        // With -2 decimals 1250 becomes 12.5, then 13, then 1300.
        if (y - f >= 0.5) f += 1;
        // A very negative count such as -400 makes the power 0, and 0 / 0 is a NaN, which the
        // check turns into the answer 0.
        return finiteOrOverflow(f / p);
    });
}

double dblTruncar(double p_dblNumero, int16_t p_intDecimales) {
    return rt::trapLeave(p_dblNumero, [&] {
        const double x = p_dblNumero;
        if (x == std::floor(x)) return x;
        const double p = finiteOrOverflow(std::pow(10.0, p_intDecimales));
        // The floor moves negatives away from zero: -1.25 with 1 decimal becomes -12.5, then -13,
        // then -1.3.
        return finiteOrOverflow(std::floor(finiteOrOverflow(x * p)) / p);
    });
}

rt::Currency curRound(rt::Currency p_curNumero, int16_t p_intDecimales) {
    return rt::trapLeave(rt::Currency(), [&] {
        const rt::Currency x = p_curNumero;
        // A whole amount skips the product, which could overflow for a large one.
        if (rt::Int(x) == x && p_intDecimales >= 0) return x;
        const rt::Currency p = rt::CCur(std::pow(10.0, p_intDecimales));
        const rt::Currency y = x * p;
        rt::Currency f = rt::Int(y);
        // Half of kScale in raw units is exactly one half, so the comparison needs no binary
        // fraction.
        if (y - f >= rt::Currency::fromRaw(rt::Currency::kScale / 2)) f += rt::Currency::fromInt(1);
        return rt::CCur(f / p);
    });
}

bool booExisteFile(const Str& p_strFile) {
    if (booStrVacio(p_strFile)) return false;
    return rt::trapLeave(false, [&] {
        // Only the raise matters: the attributes are dropped, and a name that cannot be queried
        // lands in the trap as false.
        rt::GetAttr(p_strFile);
        return true;
    });
}

int16_t INI_intLeerSeccion(const Str& p_strFichero, const Str& p_strSeccion,
                           std::vector<Str>& p_strEntradas) {
    return rt::trapLeave(int16_t(0), [&] {
        Str buffer(kIniSectionSize, u' ');
        const uint32_t n =
            win::GetPrivateProfileStringA(&p_strSeccion, nullptr, u"", buffer, kIniSectionSize, p_strFichero);
        // The separator is built by count because a literal holding only a null would convert to
        // an empty text, and intTrocear would then not split. If something raises before this
        // call, p_strEntradas stays as it came.
        return intTrocear(rt::Left(buffer, n), Str(1, u'\0'), p_strEntradas);
    });
}

Str INI_strLeerString(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                      const Str& p_strDefecto) {
    return rt::trapLeave(Str(), [&] {
        Str buffer(kIniValueSize, u' ');
        const uint32_t n = win::GetPrivateProfileStringA(&p_strSeccion, &p_strEntrada, p_strDefecto,
                                                         buffer, kIniValueSize, p_strFichero);
        return rt::Left(buffer, n);
    });
}

Str INI_strLeerStringEntero(const Str& p_strFichero, const Str& p_strSeccion, const Str& p_strEntrada,
                            const Str& p_strDefecto) {
    Str valor = INI_strLeerString(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto);
    // A value of 254 characters may be whole or cut, and the length cannot tell which, so it is
    // read again.
    if (valor.size() + 1 < kIniValueSize) return valor;
    // It filled the buffer: read it again in one large enough.
    return rt::trapLeave(Str(), [&] {
        // Sizes run 1020, 2040, 4080 and so on; the limit ends the doubling well before 32 bits
        // could wrap.
        for (uint32_t size = 4 * kIniValueSize; size <= (1u << 30); size *= 2) {
            Str buffer;
            const uint32_t n = win::GetPrivateProfileStringA(&p_strSeccion, &p_strEntrada, p_strDefecto, buffer,
                                                             size, p_strFichero);
            if (n + 1 < size) return rt::Left(buffer, n);
        }
        // No size was enough: "" is answered rather than a cut value.
        return Str();
    });
}

int16_t INI_intEscribirString(const Str& p_strFichero, const Str& p_strSeccion,
                              const Str& p_strEntrada, const Str& p_strValor) {
    return rt::trapLeave(int16_t(0), [&] {
        return int16_t(win::WritePrivateProfileStringA(&p_strSeccion, &p_strEntrada, &p_strValor,
                                                       p_strFichero));
    });
}

int16_t intTrocear(const Str& p_strLinea, const Str& p_strSeparador, std::vector<Str>& p_strDestino) {
    int16_t count = 0;
    rt::resume([&] {
        p_strDestino.assign(1, Str());
        const size_t length = p_strLinea.size();
        // Without a separator every search would stop where it started.
        if (p_strSeparador.empty()) {
            if (length > 0) {
                p_strDestino[0] = p_strLinea;
                count = 1;
            }
            return;
        }
        size_t c = 0;
        // Stopping at the limit keeps the 16-bit count from overflowing; the text after the last
        // piece taken is dropped.
        while (c < length && count < kMaxPieces) {
            size_t at = p_strLinea.find(p_strSeparador, c);
            if (at == Str::npos) at = length;
            Str piece = p_strLinea.substr(c, at - c);
            // The first piece takes over the empty element put there at the start, so the array
            // has one element even for 0 pieces.
            if (count == 0) p_strDestino[0] = std::move(piece);
            else p_strDestino.push_back(std::move(piece));
            ++count;
            // For "a;b;" c goes 0, 2, 4 and stops at the length with 2 pieces, while "a;;b" gives
            // 3, the middle one empty. After the last piece c passes the length, which also ends
            // the loop.
            c = at + p_strSeparador.size();
        }
    });
    return count;
}

Str strGetWindowsDirectory() {
    return rt::trapLeave(Str(), [] {
        Str buffer(kWindowsDirSize, u' ');
        return folderAnswer(win::GetWindowsDirectoryA(buffer, kWindowsDirSize), buffer, kWindowsDirSize);
    });
}

Str strGetSystemDirectory() {
    return rt::trapLeave(Str(), [] {
        Str buffer(kSystemDirSize, u' ');
        return folderAnswer(win::GetSystemDirectoryA(buffer, kSystemDirSize), buffer, kSystemDirSize);
    });
}

int32_t lngClearColeccion(const rt::Ref<rt::Collection>& p_col) {
    if (!p_col) return 0;
    // Held here too: an item's release must not take the collection along.
    rt::Ref<rt::Collection> col = p_col;
    const int32_t count = col->Count();
    // Takes the first item each time, as the rest move down. Each removal has its own rt::resume,
    // so one failure does not stop the others, and the fixed number of turns ends the loop even if
    // removals fail.
    for (int32_t i = 0; i < count; ++i) rt::resume([&] { col->Remove(1); });
    return count;
}

int32_t lngBorrarColeccion(rt::Ref<rt::Collection>& p_col) {
    if (!p_col) return 0;
    // Emptied before the reference is dropped, so other holders of the same collection see it
    // empty too.
    const int32_t count = lngClearColeccion(p_col);
    p_col.reset();
    return count;
}

Str strOemToAnsi(const Str& p_strOEM) {
    return rt::trapLeave(p_strOEM, [&] {
        std::string out;
        // The characters stand for OEM bytes that were read as ANSI; rt::toAnsi gets those bytes
        // back for the conversion.
        if (!win::OemToCharA(rt::toAnsi(p_strOEM), out)) return p_strOEM;
        return rt::fromAnsi(out);
    });
}

Str strAnsiToOem(const Str& p_strANSI) {
    return rt::trapLeave(p_strANSI, [&] {
        std::string out;
        if (!win::CharToOemA(rt::toAnsi(p_strANSI), out)) return p_strANSI;
        return rt::fromAnsi(out);
    });
}

Str strGetComputerName() {
    return rt::trapLeave(Str(), [] {
        Str buffer(kComputerNameSize, u' ');
        uint32_t size = kComputerNameSize;
        if (!win::GetComputerNameA(buffer, size) || size >= kComputerNameSize) return Str();
        return rt::Left(buffer, size);
    });
}

Str strSustituirString(const Str& p_strDonde, const Str& p_strOrigen, const Str& p_strDestino,
                       bool p_booCaseSensitive, int16_t p_intVeces) {
    if (p_strDonde.empty()) return Str();
    if (p_strOrigen.empty() || p_intVeces == 0) return p_strDonde;
    return rt::trapLeave(p_strDonde, [&] {
        const bool textCompare = !p_booCaseSensitive;
        // Searching again from the inserted text would find it for ever.
        const bool pastInserted =
            p_intVeces < 0 && rt::InStr(p_strDestino, p_strOrigen, textCompare) > 0;
        Str text = p_strDonde;
        int64_t start = 1;
        int32_t remaining = p_intVeces;
        for (;;) {
            const int32_t k = rt::InStr(start, text, p_strOrigen, textCompare);
            if (k > 0) {
                text = rt::Left(text, k - 1) + p_strDestino + rt::Mid(text, int64_t(k) + rt::Len(p_strOrigen));
                // Starting at k lets a replacement form a new match with what follows: "ab" by "a"
                // in "abbb", with a negative count, gives "abb", "ab", "a". When pastInserted
                // holds, "a" by "aa" in "ba" gives "baa" and goes on from position 4.
                start = pastInserted ? int64_t(k) + rt::Len(p_strDestino) : k;
            }
            // A positive count ends here or at the first search without a match; a negative one
            // never counts down and ends only when nothing more is found.
            if (remaining > 0 && --remaining == 0) break;
            if (k == 0) break;
        }
        return text;
    });
}

}  // namespace FuncionesBasicas
