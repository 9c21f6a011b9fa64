/*
 * Reads a typed date character by character, completes its year, tests it against the calendar and
 * answers its parts and layouts. Assigning a changed text clears the part members, then Analizar
 * hands a 1-based position from part to part, and a text read to its end goes on to Validar_Fecha.
 * Verdicts and error codes live in estado_, the parts in members of this class, and the getters
 * answer from both without reading the text again. A changed setting sends the held text down the
 * same path. Run-time errors are trapped per step: atrapar reports them, while trapLeave and
 * resume are used where no box is shown.
 */
#include "FechaCore.h"

#include <utility>

#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace valcore {

namespace {

using Str = std::u16string;

// These two serve twice: as the starting range of valid years and as the outer limits that the
// range setters enforce.
constexpr int16_t kAnoMinimo = 1500;
constexpr int16_t kAnoMaximo = 2500;
// One letter per month, January first: "S" for a month of 31 days.
constexpr std::u16string_view kMeses31 = u"SNSNSNSSNSNS";

// ASCII digits only. Any other character, digits of other scripts included, is treated as a
// possible separator.
bool esDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Steps that trap silently have no title; their fault points go by these.
constexpr std::u16string_view kPasoCalendario = u"calendario";
constexpr std::u16string_view kPasoBisiesto = u"bisiesto";

}  // namespace

// The policy is copied, but its string views are not owned: the text behind them must outlive this
// object. Iniciar_Propiedades touches only the parts, so the settings are given their defaults
// here.
FechaCore::FechaCore(const FechaPolicy& policy) : policy_(policy) {
    Iniciar_Propiedades();
    strSeparadores_Validos_ = u"/-.";
    intAno_Menor_Valido_ = kAnoMinimo;
    intAno_Mayor_Valido_ = kAnoMaximo;
    formato_ = kDiaMesAno;
}

// Common trap of the reporting members: answers the body's value, or fallo after a run-time error
// has been reported. The title is also the fault-point name, so changing a title changes the name
// a test has to arm.
template <class R, class Body>
R FechaCore::atrapar(std::u16string_view titulo, R fallo, Body&& body) const {
    return rt::trapLeave(
        std::move(fallo),
        [&]() -> R {
            // Checked inside the trapped body, so that an armed error takes the same way through
            // informar as a real one.
            faults::check(titulo);
            return body();
        },
        [&](const rt::ErrObject&) { informar(titulo); });
}

void FechaCore::informar(std::u16string_view titulo) const {
    const rt::ErrObject& e = rt::Err();
    // A failure of the box itself is swallowed here, so that the code below is still recorded and
    // nothing escapes from the report.
    try {
        ui::MsgBox(u"[" + rt::CStrNum(e.Number) + u"]:" + e.Description, 10, Str(titulo));
    } catch (...) {
        rt::catchCurrent();
    }
    rt::resume([&] { estado_.intError(kErrorEjecucion); });
}

// Answers a temporary that callers pass straight on as a view. It stays alive until the whole
// atrapar call ends; a view of it kept longer would dangle.
Str FechaCore::titulo(std::u16string_view prefijo, std::u16string_view nombre) const {
    return Str(prefijo) + Str(nombre);
}

// Silent counterpart of booFmt_Correcto for use inside other getters: an error while reading the
// verdict counts as not well-formed, with no box of its own.
bool FechaCore::formatoCorrecto() const {
    return rt::trapLeave(false, [&] { return estado_.booFormato_Correcto(); });
}

// ---- the text and the verdicts ----

void FechaCore::strValor(const Str& text) {
    // The 0 answered here and in the other setters only gives atrapar a value to return; nobody
    // reads it.
    atrapar(u"Let_strValor", 0, [&] {
        estado_.strValor(text);
        // The text is stored first because the analysis reads it back from estado_. The parts must
        // be cleared before Analizar, which appends digits to them, and the changed mark is
        // dropped last, so the next pass needs a new one.
        if (estado_.booValor_Iniciado() && estado_.booValor_Cambiado()) {
            Iniciar_Propiedades();
            if (Analizar()) Validar_Fecha();
            estado_.booValor_Cambiado(false);
        }
        return 0;
    });
}

Str FechaCore::strValor() const {
    return rt::trapLeave(Str(), [&] {
        faults::check(u"Get_strValor");
        return estado_.strValor();
    });
}

// Trapped without informar, so a failure while reading the code does not overwrite it with
// kErrorEjecucion.
int16_t FechaCore::intError() const {
    return rt::trapLeave(int16_t(0), [&] {
        faults::check(u"Get_intError");
        return estado_.intError();
    });
}

bool FechaCore::booFmt_Correcto() const {
    return atrapar(u"Get_booFmt_Correcto", false, [&] { return estado_.booFormato_Correcto(); });
}

bool FechaCore::booVal_Correcto() const {
    return atrapar(u"Get_booVal_Correcto", false, [&] { return estado_.booValor_Correcto(); });
}

// ---- settings ----

void FechaCore::reanalizar() {
    // With no text held there is nothing to read again. Otherwise the mark must be set by hand,
    // since a finished analysis has dropped it and strValor skips a text that is not marked.
    if (!estado_.booValor_Iniciado()) return;
    estado_.booValor_Cambiado(true);
    strValor(estado_.strValor());
}

void FechaCore::strSeparadores_Validos(const Str& value) {
    atrapar(u"Let_strSeparadores_Validos", 0, [&] {
        if (value == strSeparadores_Validos_) return 0;
        // Stored before the new analysis, which already reads with the new list.
        strSeparadores_Validos_ = value;
        reanalizar();
        return 0;
    });
}

Str FechaCore::strSeparadores_Validos() const {
    return atrapar(u"Get_strSeparadores_Validos", Str(), [&] { return strSeparadores_Validos_; });
}

void FechaCore::intAno_Menor_Valido(int16_t value) {
    atrapar(u"Let_intAno_Menor_Valido", 0, [&] {
        if (value == intAno_Menor_Valido_) return 0;
        // A refused value is dropped without a code or a box, and equal bounds are refused too. To
        // move the range upwards, set the upper bound first: from 1900-1950 to 2000-2050, a lower
        // bound of 2000 is refused while the upper one is still 1950.
        if (value < kAnoMinimo || value > kAnoMaximo || value >= intAno_Mayor_Valido_) return 0;
        intAno_Menor_Valido_ = value;
        reanalizar();
        return 0;
    });
}

int16_t FechaCore::intAno_Menor_Valido() const {
    return atrapar(u"Get_intAno_Menor_Valido", int16_t(0), [&] { return intAno_Menor_Valido_; });
}

void FechaCore::intAno_Mayor_Valido(int16_t value) {
    atrapar(u"Let_intAno_Mayor_Valido", 0, [&] {
        if (value == intAno_Mayor_Valido_) return 0;
        // The mirror case: to move the range downwards, set the lower bound first. From 1900-1950
        // to 1800-1850, an upper bound of 1850 is refused while the lower one is still 1900.
        if (value < kAnoMinimo || value > kAnoMaximo || value <= intAno_Menor_Valido_) return 0;
        intAno_Mayor_Valido_ = value;
        reanalizar();
        return 0;
    });
}

int16_t FechaCore::intAno_Mayor_Valido() const {
    return atrapar(u"Get_intAno_Mayor_Valido", int16_t(0), [&] { return intAno_Mayor_Valido_; });
}

void FechaCore::Formato(int32_t value) {
    atrapar(titulo(u"Let_", policy_.nombreFormato), 0, [&] {
        if (value == formato_) return 0;
        // No range test here: under an unknown order Analizar ends at once, without setting an
        // error code.
        formato_ = value;
        reanalizar();
        return 0;
    });
}

int32_t FechaCore::Formato() const {
    return atrapar(titulo(u"Get_", policy_.nombreFormato), int32_t(0), [&] { return formato_; });
}

// ---- analysis ----

void FechaCore::Iniciar_Propiedades() {
    atrapar(u"Iniciar_Propiedades", 0, [&] {
        // Clears what an analysis fills in, never the settings. A leftover digit or count would
        // run into the next text, as Analizar_Parte only appends and increments.
        fallo_ = false;
        booHay_Separador_ = false;
        intNum_Digitos_Dia_ = intNum_Digitos_Mes_ = intNum_Digitos_Ano_ = 0;
        intDia_ = intMes_ = intAno_ = 0;
        intAno_con_siglo_ = 0;
        strDia_.clear();
        strMes_.clear();
        strAno_.clear();
        strAno_con_Siglo_.clear();
        // A marker, not a character read from the text; layouts must ask booHay_Separador before
        // using it.
        strSeparador_ = u"0";
        return 0;
    });
}

bool FechaCore::Analizar() {
    return atrapar(titulo(policy_.tagAnalisis, u"Analizar"), false, [&] {
        if (!estado_.booValor_Iniciado()) return false;
        int32_t p = 0;
        if (formato_ == kDiaMesAno) {
            // Only the first part may choose the separator. Each later part runs only if the one
            // before left a position and no fault.
            p = Analizar_Parte(Parte::Dia, 1, true);
            if (!fallo_ && p != 0) p = Analizar_Parte(Parte::Mes, p, false);
            if (!fallo_ && p != 0) p = Analizar_Parte(Parte::Ano, p, false);
        } else if (formato_ == kAnoMesDia) {
            p = Analizar_Parte(Parte::Ano, 1, true);
            if (!fallo_ && p != 0) p = Analizar_Parte(Parte::Mes, p, false);
            if (!fallo_ && p != 0) p = Analizar_Parte(Parte::Dia, p, false);
        } else {
            return false;
        }
        // Both tests matter: a fault of the text sets fallo_ and its part's code, while a trapped
        // run-time error answers 0 and leaves fallo_ false.
        if (fallo_ || p == 0) return false;
        // A complete text leaves p one past its end: "1/2/2024" has 8 characters and ends with p =
        // 9. In "1/2/20245" the year stops after four digits, also at p = 9, but the length is 9,
        // so a character is left over and code 4 is set.
        if (p > rt::Len(estado_.strValor())) {
            estado_.booFormato_Correcto(true);
            Asignar_Siglo_Ano();
            return true;
        }
        estado_.intError(4);
        return false;
    });
}

// Reads one part from position p (1-based) and answers the position after
// it, or 0 on a fault.  A separator may end the first part only; the month
// takes the separator read there, if any, and no other.
int32_t FechaCore::Analizar_Parte(Parte parte, int32_t p, bool separadorPermitido) {
    // The switch picks the code, the digit limit and the three members to fill, so that one loop
    // serves the three parts.
    std::u16string_view nombre;
    int16_t codigo = 0;
    int16_t maximo = 2;
    Str* digitos = nullptr;
    int16_t* cuenta = nullptr;
    int16_t* numero = nullptr;
    switch (parte) {
        case Parte::Dia:
            nombre = u"Analizar_Dia";
            codigo = 1;
            digitos = &strDia_;
            cuenta = &intNum_Digitos_Dia_;
            numero = &intDia_;
            break;
        case Parte::Mes:
            nombre = u"Analizar_Mes";
            codigo = 2;
            digitos = &strMes_;
            cuenta = &intNum_Digitos_Mes_;
            numero = &intMes_;
            break;
        case Parte::Ano:
            nombre = u"Analizar_Ano";
            codigo = 3;
            maximo = 4;
            digitos = &strAno_;
            cuenta = &intNum_Digitos_Ano_;
            numero = &intAno_;
            break;
    }
    return atrapar(titulo(policy_.tagAnalisis, nombre), int32_t(0), [&]() -> int32_t {
        const Str texto = estado_.strValor();
        const int32_t largo = rt::Len(texto);
        while (p <= largo) {
            const char16_t c = texto[static_cast<size_t>(p - 1)];
            if (esDigito(c)) {
                // A full part stops without consuming the digit, which then opens the next part:
                // "010203" splits into 01, 02 and 03. Digits are taken as long as they fit, so a
                // year-first text without separators needs all four year digits.
                if (*cuenta >= maximo) break;
                digitos->push_back(c);
                ++*cuenta;
                ++p;
                continue;
            }
            // Day and year share this branch. The one read first may end in an accepted character,
            // or in any non-digit when the list is empty; the one read last may not, so
            // "1/2/2024x" fails with code 3.
            if (parte != Parte::Mes) {
                if (separadorPermitido && (strSeparadores_Validos_.empty() ||
                                           strSeparadores_Validos_.find(c) != Str::npos)) {
                    booHay_Separador_ = true;
                    strSeparador_ = Str(1, c);
                    ++p;
                } else {
                    fallo_ = true;
                }
            } else if (booHay_Separador_ && Str(1, c) == strSeparador_) {
                // The separator after the month is accepted but not required: "1/0203" reads as 1,
                // 02 and 03, while "1/2-2024" fails with code 2.
                ++p;
            } else {
                fallo_ = true;
            }
            break;
        }
        // Catches a text that ends too early and a separator with no digits before it: "/2/2024"
        // in day-first order fails with code 1.
        if (*cuenta == 0) fallo_ = true;
        if (fallo_) {
            estado_.intError(codigo);
            return 0;
        }
        // At most four digits reach this point, so the value stays within 9999 and fits 16 bits.
        int16_t valor = 0;
        for (char16_t d : *digitos) valor = static_cast<int16_t>(valor * 10 + (d - u'0'));
        *numero = valor;
        return p;
    });
}

void FechaCore::Asignar_Siglo_Ano() {
    atrapar(u"Asignar_Siglo_Ano", 0, [&] {
        const int16_t y = intAno_;
        // The number of digits typed decides, not the value: "5", "05" and "005" can each be
        // completed differently. Number and text are built side by side and must stay equal.
        switch (intNum_Digitos_Ano_) {
            case 1:
                intAno_con_siglo_ = static_cast<int16_t>(2000 + y);
                strAno_con_Siglo_ = u"200" + strAno_;
                break;
            case 2:
                // With a limit of 30, for example, "30" becomes 1930 and "29" becomes 2029.
                if (y >= policy_.primerAnoSiglo19) {
                    intAno_con_siglo_ = static_cast<int16_t>(1900 + y);
                    strAno_con_Siglo_ = u"19" + strAno_;
                } else {
                    intAno_con_siglo_ = static_cast<int16_t>(2000 + y);
                    strAno_con_Siglo_ = u"20" + strAno_;
                }
                break;
            case 3:
                // Three digits land between 1500 and 2499: "500" gives 1500, "999" gives 1999 and
                // "499" gives 2499.
                if (y >= 500) {
                    intAno_con_siglo_ = static_cast<int16_t>(1000 + y);
                    strAno_con_Siglo_ = u"1" + strAno_;
                } else {
                    intAno_con_siglo_ = static_cast<int16_t>(2000 + y);
                    strAno_con_Siglo_ = u"2" + strAno_;
                }
                break;
            default:
                // Four digits are taken as typed, so "0024" stays year 24 and later fails the
                // lower bound with code 13.
                intAno_con_siglo_ = y;
                strAno_con_Siglo_ = strAno_;
                break;
        }
        return 0;
    });
}

// The calendar test: the first rule that fails sets its code.
void FechaCore::Validar_Fecha() {
    // An error in here shows no box and sets no code; the date is just not marked correct.
    rt::resume([&] {
        faults::check(kPasoCalendario);
        if (intDia_ < 1 || intDia_ > 31) {
            estado_.intError(10);
        } else if (intMes_ < 1 || intMes_ > 12) {
            estado_.intError(11);
        } else if (intAno_con_siglo_ > intAno_Mayor_Valido_) {
            estado_.intError(12);
        } else if (intAno_con_siglo_ < intAno_Menor_Valido_) {
            estado_.intError(13);
        } else if (intDia_ == 31 && kMeses31[static_cast<size_t>(intMes_ - 1)] != u'S') {
            estado_.intError(14);
        } else if (intMes_ == 2 && intDia_ >= 30) {
            estado_.intError(15);
        } else if (intMes_ == 2 && intDia_ == 29 && !esBisiesto(intAno_con_siglo_)) {
            estado_.intError(16);
        } else {
            estado_.booValor_Correcto(true);
        }
    });
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not. On an error the answer is false, so
// 29 February is then refused with code 16.
bool FechaCore::esBisiesto(int32_t ano) const {
    return rt::trapLeave(false, [&] {
        faults::check(kPasoBisiesto);
        if (ano % 100 != 0) return ano % 4 == 0;
        return ano % 400 == 0;
    });
}

// ---- parts ----

int16_t FechaCore::intDia() const {
    // The verdict is asked first because a failed analysis leaves behind what it had read: after
    // "12/x" the member still holds 12, but the answer is 0. The other part getters are guarded in
    // the same way.
    return atrapar(u"Get_intDia", int16_t(0),
                   [&] { return formatoCorrecto() ? intDia_ : int16_t(0); });
}

int16_t FechaCore::intMes() const {
    return atrapar(u"Get_intMes", int16_t(0),
                   [&] { return formatoCorrecto() ? intMes_ : int16_t(0); });
}

int16_t FechaCore::intAno() const {
    return atrapar(u"Get_intAno", int16_t(0),
                   [&] { return formatoCorrecto() ? intAno_ : int16_t(0); });
}

int16_t FechaCore::intAno_con_siglo() const {
    // The title is spelled with a capital S, unlike the method; a fault has to be armed under the
    // title.
    return atrapar(u"Get_intAno_con_Siglo", int16_t(0),
                   [&] { return formatoCorrecto() ? intAno_con_siglo_ : int16_t(0); });
}

int16_t FechaCore::intNum_Digitos_Dia() const {
    return atrapar(u"Get_intNum_Digitos_Dia", int16_t(0),
                   [&] { return formatoCorrecto() ? intNum_Digitos_Dia_ : int16_t(0); });
}

int16_t FechaCore::intNum_Digitos_Mes() const {
    return atrapar(u"Get_intNum_Digitos_Mes", int16_t(0),
                   [&] { return formatoCorrecto() ? intNum_Digitos_Mes_ : int16_t(0); });
}

int16_t FechaCore::intNum_Digitos_Ano() const {
    return atrapar(u"Get_intNum_Digitos_Ano", int16_t(0),
                   [&] { return formatoCorrecto() ? intNum_Digitos_Ano_ : int16_t(0); });
}

Str FechaCore::strDia() const {
    return atrapar(u"Get_strDia", Str(), [&] { return formatoCorrecto() ? strDia_ : Str(); });
}

Str FechaCore::strMes() const {
    return atrapar(u"Get_strMes", Str(), [&] { return formatoCorrecto() ? strMes_ : Str(); });
}

Str FechaCore::strAno() const {
    return atrapar(u"Get_strAno", Str(), [&] { return formatoCorrecto() ? strAno_ : Str(); });
}

bool FechaCore::booHay_Separador() const {
    return atrapar(u"Get_booHay_Separador", false,
                   [&] { return formatoCorrecto() && booHay_Separador_; });
}

Str FechaCore::strSeparador() const {
    return atrapar(u"Get_strSeparador", Str(),
                   [&] { return formatoCorrecto() ? strSeparador_ : Str(); });
}

Str FechaCore::strDia_dd() const {
    return atrapar(u"Get_strDia_dd", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        // A well-formed text has one or two day digits, so one zero is enough to make the result
        // two characters long. The month below relies on the same rule.
        return intNum_Digitos_Dia_ == 1 ? u"0" + strDia_ : strDia_;
    });
}

Str FechaCore::strMes_mm() const {
    return atrapar(u"Get_strMes_mm", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        return intNum_Digitos_Mes_ == 1 ? u"0" + strMes_ : strMes_;
    });
}

Str FechaCore::strAno_con_Siglo() const {
    return atrapar(u"Get_strAno_con_Siglo", Str(),
                   [&] { return formatoCorrecto() ? strAno_con_Siglo_ : Str(); });
}

// These two trap nothing themselves; the getter they call does.
Str FechaCore::strAno_aaaa() const {
    return strAno_con_Siglo();
}

Str FechaCore::strAno_aa() const {
    // Cut from the completed year, not from the digits typed: "5" becomes "2005" and then "05".
    const Str ano = strAno_con_Siglo();
    return ano.empty() ? Str() : rt::Right(ano, 2);
}

// ---- layouts ----

Str FechaCore::separadorPara(const rt::Variant& p_strSeparador) const {
    // Has no trap of its own: an error raised here ends the layout that called it, under that
    // layout's title.
    const Str pedido = p_strSeparador.IsMissing() ? Str() : p_strSeparador.toStr();
    if (pedido.empty() || pedido[0] == u' ') return booHay_Separador() ? strSeparador() : Str(u"/");
    // A longer argument is cut to its first character: "--" separates with "-".
    return pedido.substr(0, 1);
}

// With no argument "5/3/2024" gives "05/03/2024"; with "-" it gives "05-03-2024". The nested
// getters trap for themselves, so an error in one is reported under its own title.
Str FechaCore::strFechaS_ddmmaaaa(const rt::Variant& p_strSeparador) const {
    return atrapar(u"Get_strFechaS_ddmmaaaa", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        const Str s = separadorPara(p_strSeparador);
        return strDia_dd() + s + strMes_mm() + s + strAno_aaaa();
    });
}

Str FechaCore::strFechaS_aaaammdd(const rt::Variant& p_strSeparador) const {
    return atrapar(u"Get_strFechaS_aaaammdd", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        const Str s = separadorPara(p_strSeparador);
        return strAno_aaaa() + s + strMes_mm() + s + strDia_dd();
    });
}

Str FechaCore::strFechaS_ddmmaa(const rt::Variant& p_strSeparador) const {
    return atrapar(u"Get_strFechaS_ddmmaa", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        const Str s = separadorPara(p_strSeparador);
        // Only the last two year digits appear here, so 1924 and 2024 look alike in this layout
        // and in the other short ones.
        return strDia_dd() + s + strMes_mm() + s + strAno_aa();
    });
}

Str FechaCore::strFechaS_aammdd(const rt::Variant& p_strSeparador) const {
    return atrapar(u"Get_strFechaS_aammdd", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        const Str s = separadorPara(p_strSeparador);
        return strAno_aa() + s + strMes_mm() + s + strDia_dd();
    });
}

Str FechaCore::strFecha_ddmmaa() const {
    return atrapar(u"Get_strFecha_ddmmaa", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        return strDia_dd() + strMes_mm() + strAno_aa();
    });
}

Str FechaCore::strFecha_ddmmaaaa() const {
    return atrapar(u"Get_strFecha_ddmmaaaa", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        return strDia_dd() + strMes_mm() + strAno_aaaa();
    });
}

// The completed year has four characters and month and day two each, so the result has eight
// digits and sorts as text in date order.
Str FechaCore::strFecha_aaaammdd() const {
    return atrapar(u"Get_strFecha_aaaammdd", Str(), [&] {
        if (!formatoCorrecto()) return Str();
        return strAno_aaaa() + strMes_mm() + strDia_dd();
    });
}

Str FechaCore::strFecha() const {
    return atrapar(u"Get_strFecha", Str(), [&] {
        // No verdict test is needed here: the layout called answers "" itself when the text is not
        // well-formed.
        if (formato_ == kDiaMesAno) return strFecha_ddmmaaaa();
        if (formato_ == kAnoMesDia) return strFecha_aaaammdd();
        return Str();
    });
}

Str FechaCore::strFechaS() const {
    return atrapar(u"Get_strFechaS", Str(), [&] {
        // The missing argument makes separadorPara fall back on the separator typed: under
        // day-first order "5-3-2024" comes back as "05-03-2024", and "05032024" as "05/03/2024".
        if (formato_ == kDiaMesAno) return strFechaS_ddmmaaaa(rt::Variant::Missing());
        if (formato_ == kAnoMesDia) return strFechaS_aaaammdd(rt::Variant::Missing());
        return Str();
    });
}

}  // namespace valcore
