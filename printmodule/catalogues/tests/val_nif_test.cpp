// The tax-identifier validators of both deliverables: one table of
// identifiers run against each version, the sequences of the two modes and
// the run-time error reports seen through the recording backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "general/src/clsValNIF.h"
#include "printmodule/catalogues/include/clsValNIF.h"
#include "rt/text.h"
#include "test_boxes.h"
#include "valfaults.h"

namespace {

// Converts to UTF-8 because trace messages are built as std::string, which a u16string cannot be
// joined to. Comparing the converted texts also lets a failure print them readably.
std::string u8(const std::u16string& s) {
    return rt::toUtf8(s);
}

// The kind getters that both versions have, by class and letter.
template <class P>
struct Tipo {
    // Printed when a check on this getter fails, since every getter is called from the same line
    // of the table test.
    const char* nombre;
    char clase;  // 'F' natural person, 'J' legal person
    char16_t letra;
    // Takes the pointer by const reference because one of the two pointer types is a unique_ptr,
    // which cannot be copied.
    std::function<bool(const P&)> leer;
};

// Built once for each pointer type, so the same lambdas compile against both versions as long as
// the getters share their names. The letter '0' stands for an identifier that starts with a digit.
// W is listed twice, once for each class, so a getter is identified by class and letter together,
// never by the letter alone. Y and Z have no entry, so for those identifiers every getter listed
// here must answer false.
template <class P>
std::vector<Tipo<P>> tipos() {
    return {
        {"booPFNormal", 'F', u'0', [](const P& v) { return v->booPFNormal(); }},
        {"booPFMenorDeEdad", 'F', u'K', [](const P& v) { return v->booPFMenorDeEdad(); }},
        {"booPFResidenteEnExtranjero", 'F', u'L',
         [](const P& v) { return v->booPFResidenteEnExtranjero(); }},
        {"booPFExtranjeroConNie", 'F', u'X', [](const P& v) { return v->booPFExtranjeroConNie(); }},
        {"booPFExtranjeroConNieNoResidente", 'F', u'M',
         [](const P& v) { return v->booPFExtranjeroConNieNoResidente(); }},
        {"booPFExtranjeroSinNie", 'F', u'T', [](const P& v) { return v->booPFExtranjeroSinNie(); }},
        {"booPFProvisionalVdm", 'F', u'W', [](const P& v) { return v->booPFProvisionalVdm(); }},
        {"booPJSociedadAnonima", 'J', u'A', [](const P& v) { return v->booPJSociedadAnonima(); }},
        {"booPJSociedadLimitada", 'J', u'B', [](const P& v) { return v->booPJSociedadLimitada(); }},
        {"booPJSociedadColectiva", 'J', u'C',
         [](const P& v) { return v->booPJSociedadColectiva(); }},
        {"booPJSociedadComanditaria", 'J', u'D',
         [](const P& v) { return v->booPJSociedadComanditaria(); }},
        {"booPJComunidadDeBienes", 'J', u'E',
         [](const P& v) { return v->booPJComunidadDeBienes(); }},
        {"booPJSociedadCooperativa", 'J', u'F',
         [](const P& v) { return v->booPJSociedadCooperativa(); }},
        {"booPJAsociacion", 'J', u'G', [](const P& v) { return v->booPJAsociacion(); }},
        {"booPJComunidadDePropietarios", 'J', u'H',
         [](const P& v) { return v->booPJComunidadDePropietarios(); }},
        {"booPJEntidadNoResidente", 'J', u'N',
         [](const P& v) { return v->booPJEntidadNoResidente(); }},
        {"booPJCorporacionLocal", 'J', u'P', [](const P& v) { return v->booPJCorporacionLocal(); }},
        {"booPJOrganismoAutonomo", 'J', u'Q',
         [](const P& v) { return v->booPJOrganismoAutonomo(); }},
        {"booPJOrganoDeLaAdministracion", 'J', u'S',
         [](const P& v) { return v->booPJOrganoDeLaAdministracion(); }},
        {"booPJProvisionalVdm", 'J', u'W', [](const P& v) { return v->booPJProvisionalVdm(); }},
    };
}

// The print module's version.
struct Torvalen {
    // Put at the front of the trace, to tell which version failed on a row that both of them run.
    static constexpr const char* nombre = "print module";
    // Joined to a procedure or property name to form the name under which a fault is armed. For
    // the procedures, the same text is the expected box title.
    static constexpr std::u16string_view kPrefijo = u"[VALNIF10]";
    // The number 1 gets its letter R here, so 00000001R is correct in this version.
    static constexpr bool kUnoSinLetra = false;
    // This version stores the error number first, so code that runs while the box is up already
    // reads 13.
    static constexpr bool kCajaAntesDelCodigo = false;
    using Ptr = std::unique_ptr<torvalen::clsValNIF>;
    // Gives each test its own validator. The tests depend on this, because a validator remembers
    // its last text and skips the analysis when the same text is given again.
    static Ptr crear() { return std::make_unique<torvalen::clsValNIF>(); }
    // The format verdict, where the version makes it public.
    static std::optional<bool> fmt(const Ptr& v) { return v->booFmt_Correcto(); }
};

// The general library's version, through its public interface, where the
// format verdict is private.
struct Genlib {
    static constexpr const char* nombre = "general library";
    // Differs from the other version's prefix, so a fault armed with the wrong one would not match
    // this version's procedures.
    static constexpr std::u16string_view kPrefijo = u"[ValNif]";
    // For a row marked as the number 1, the tests expect an empty control letter and a false
    // verdict, while the error code stays the same as in the other version.
    static constexpr bool kUnoSinLetra = true;
    // While the box is up, the validator still holds the code left by the previous step, which is
    // 0 if none had failed.
    static constexpr bool kCajaAntesDelCodigo = true;
    using Ptr = rt::Ref<SORVANTEK_GENLIB::_clsValNIF>;
    // Creates the concrete class but hands it back as its interface, so the tests reach only what
    // the interface offers.
    static Ptr crear() { return Ptr(new genlib::clsValNIF()); }
    // The empty optional makes each test skip its format checks for this version instead of
    // comparing against an invented value.
    static std::optional<bool> fmt(const Ptr&) { return std::nullopt; }
};

// Empty because the tests share no state. It exists to give the typed suite a class to instantiate
// for each version.
template <class V>
class ValNif : public testing::Test {};

using Versiones = testing::Types<Torvalen, Genlib>;
// Each TYPED_TEST below runs once with each type in the list, reading the differences from that
// type's constants.
TYPED_TEST_SUITE(ValNif, Versiones);

// Selects which of the three assignments receives the text. Traces print the numeric value: 0 for
// either class, 1 for NIF only, 2 for CIF only.
enum Clase { kAmbas, kNif, kCif };

// The rows are filled by position, so inserting or reordering a field means changing every row.
// Only the last field has a default and may be left out.
struct Fila {
    std::u16string texto;
    Clase clase;
    // Set on the validator before the text is assigned, because the zeros are filled in during the
    // assignment.
    bool autoFormato;
    // The text as read back afterwards: trimmed, in upper case and, when asked for, filled with
    // zeros. It is kept even when the identifier is malformed.
    std::u16string guardado;
    // Two separate verdicts: 12345678K is well-formed, yet its control letter is wrong, so it
    // expects true and then false.
    bool fmt, val;
    // Zero does not mean correct: a well-formed natural person with the wrong letter also expects
    // 0, so the verdict must be checked as well.
    int16_t error;
    // 'F', 'J' or 0 for no class, and the kind letter found.
    char clase_hallada;
    // Holds '0' when a natural person's identifier starts with a digit, and 0 when no class was
    // found. The two must not be mixed up.
    char16_t tipo;
    // What the validator works out, not what was typed: 12345678K expects Z. Natural persons have
    // no control digit, and neither do legal persons of kind N.
    std::u16string letra, digito;
    // The number is 1: the general library computes no letter for it, so
    // the identifier is never correct there.
    bool uno = false;
};

// A natural person's letter comes from the number modulo 23: 12345678 leaves 14, which is Z. A
// leading Y counts as a 1, so Y1234567 is 11234567, which leaves 10, giving X. For a legal person
// with 1234567, the digits in even places add up to 12 and the doubled others, with their digits
// summed, to 14. The total of 26 needs 4 to reach the next ten, so the control is 4 or D.
const std::vector<Fila>& filas() {
    // Built on the first call and then shared, so both versions are measured against the very same
    // rows.
    static const std::vector<Fila> f = {
        // Natural persons.
        {u"12345678Z", kAmbas, false, u"12345678Z", true, true, 0, 'F', u'0', u"Z", u""},
        {u"12345678K", kAmbas, false, u"12345678K", true, false, 0, 'F', u'0', u"Z", u""},
        {u"X1234567L", kAmbas, false, u"X1234567L", true, true, 0, 'F', u'X', u"L", u""},
        {u"K1234567L", kAmbas, false, u"K1234567L", true, true, 0, 'F', u'K', u"L", u""},
        {u"L1234567L", kAmbas, false, u"L1234567L", true, true, 0, 'F', u'L', u"L", u""},
        {u"M1234567L", kAmbas, false, u"M1234567L", true, true, 0, 'F', u'M', u"L", u""},
        {u"T1234567L", kAmbas, false, u"T1234567L", true, true, 0, 'F', u'T', u"L", u""},
        {u"W1234567L", kAmbas, false, u"W1234567L", true, true, 0, 'F', u'W', u"L", u""},
        {u"W1234567D", kAmbas, false, u"W1234567D", true, false, 0, 'F', u'W', u"L", u""},
        {u"00000000T", kAmbas, false, u"00000000T", true, true, 0, 'F', u'0', u"T", u""},
        {u"00000023T", kAmbas, false, u"00000023T", true, true, 0, 'F', u'0', u"T", u""},
        {u"00000001R", kAmbas, false, u"00000001R", true, true, 0, 'F', u'0', u"R", u"", true},
        {u"X0000001R", kAmbas, false, u"X0000001R", true, true, 0, 'F', u'X', u"R", u"", true},
        {u"00000001A", kAmbas, false, u"00000001A", true, false, 0, 'F', u'0', u"R", u"", true},
        {u"x1234567l", kAmbas, false, u"X1234567L", true, true, 0, 'F', u'X', u"L", u""},
        {u"  12345678z ", kAmbas, false, u"12345678Z", true, true, 0, 'F', u'0', u"Z", u""},
        // Foreigners' numbers beginning with Y (a leading 1) or Z (a leading 2).
        {u"Y1234567X", kAmbas, false, u"Y1234567X", true, true, 0, 'F', u'Y', u"X", u""},
        {u"Y1234567L", kAmbas, false, u"Y1234567L", true, false, 0, 'F', u'Y', u"X", u""},
        {u"Z1234567R", kAmbas, false, u"Z1234567R", true, true, 0, 'F', u'Z', u"R", u""},
        {u"z1234567r", kAmbas, false, u"Z1234567R", true, true, 0, 'F', u'Z', u"R", u""},
        {u"Z1234567X", kAmbas, false, u"Z1234567X", true, false, 0, 'F', u'Z', u"R", u""},
        {u"Y0000001S", kAmbas, false, u"Y0000001S", true, true, 0, 'F', u'Y', u"S", u""},
        {u"Z0000000M", kAmbas, false, u"Z0000000M", true, true, 0, 'F', u'Z', u"M", u""},
        {u"Y123456AB", kAmbas, false, u"Y123456AB", false, false, 4, 0, 0, u"", u""},
        {u"Y1234567X", kCif, false, u"Y1234567X", false, false, 4, 0, 0, u"", u""},
        {u"Z1234567R", kNif, false, u"Z1234567R", true, true, 0, 'F', u'Z', u"R", u""},
        // Legal persons: the failed NIF analysis leaves its code until a
        // control character matches.
        {u"G12345674", kAmbas, false, u"G12345674", true, true, 0, 'J', u'G', u"D", u"4"},
        {u"G1234567D", kAmbas, false, u"G1234567D", true, true, 0, 'J', u'G', u"D", u"4"},
        {u"G12345670", kAmbas, false, u"G12345670", true, false, 4, 'J', u'G', u"D", u"4"},
        {u"A1234567X", kAmbas, false, u"A1234567X", true, false, 4, 'J', u'A', u"D", u"4"},
        {u"A58818501", kAmbas, false, u"A58818501", true, true, 0, 'J', u'A', u"A", u"1"},
        {u"B99999997", kAmbas, false, u"B99999997", true, true, 0, 'J', u'B', u"G", u"7"},
        {u"B00000000", kAmbas, false, u"B00000000", true, true, 0, 'J', u'B', u"J", u"0"},
        {u"C0000000J", kAmbas, false, u"C0000000J", true, true, 0, 'J', u'C', u"J", u"0"},
        {u"D12345674", kAmbas, false, u"D12345674", true, true, 0, 'J', u'D', u"D", u"4"},
        {u"E12345674", kAmbas, false, u"E12345674", true, true, 0, 'J', u'E', u"D", u"4"},
        {u"F12345674", kAmbas, false, u"F12345674", true, true, 0, 'J', u'F', u"D", u"4"},
        {u"H12345674", kAmbas, false, u"H12345674", true, true, 0, 'J', u'H', u"D", u"4"},
        {u"P1234567D", kAmbas, false, u"P1234567D", true, true, 0, 'J', u'P', u"D", u"4"},
        {u"P12345674", kAmbas, false, u"P12345674", true, false, 4, 'J', u'P', u"D", u"4"},
        {u"Q1234567D", kAmbas, false, u"Q1234567D", true, true, 0, 'J', u'Q', u"D", u"4"},
        {u"Q12345674", kAmbas, false, u"Q12345674", true, false, 4, 'J', u'Q', u"D", u"4"},
        {u"S1234567D", kAmbas, false, u"S1234567D", true, true, 0, 'J', u'S', u"D", u"4"},
        {u"S12345674", kAmbas, false, u"S12345674", true, false, 4, 'J', u'S', u"D", u"4"},
        {u"N1234567D", kAmbas, false, u"N1234567D", true, true, 0, 'J', u'N', u"D", u""},
        {u"N12345674", kAmbas, false, u"N12345674", true, false, 4, 'J', u'N', u"D", u""},
        // Not well-formed.
        {u"X123456AB", kAmbas, false, u"X123456AB", false, false, 4, 0, 0, u"", u""},
        {u"1K2345678", kAmbas, false, u"1K2345678", false, false, 3, 0, 0, u"", u""},
        {u"G1234A674", kAmbas, false, u"G1234A674", false, false, 5, 0, 0, u"", u""},
        {u"1234567890", kAmbas, false, u"1234567890", false, false, 1, 0, 0, u"", u""},
        {u"12345678", kAmbas, false, u"12345678", false, false, 2, 0, 0, u"", u""},
        {u"", kAmbas, false, u"", false, false, 0, 0, 0, u"", u""},
        {u"   ", kAmbas, false, u"", false, false, 0, 0, 0, u"", u""},
        // One class only.
        {u"W1234567L", kCif, false, u"W1234567L", true, false, 0, 'J', u'W', u"D", u"4"},
        {u"W1234567D", kCif, false, u"W1234567D", true, true, 0, 'J', u'W', u"D", u"4"},
        {u"12345678Z", kCif, false, u"12345678Z", false, false, 3, 0, 0, u"", u""},
        {u"12345678Z", kNif, false, u"12345678Z", true, true, 0, 'F', u'0', u"Z", u""},
        {u"G12345674", kNif, false, u"G12345674", false, false, 4, 0, 0, u"", u""},
        {u"X1234567L", kCif, false, u"X1234567L", false, false, 4, 0, 0, u"", u""},
        // Filled with zeros.
        {u"x123p", kAmbas, true, u"X0000123P", true, true, 0, 'F', u'X', u"P", u""},
        {u"y1s", kAmbas, true, u"Y0000001S", true, true, 0, 'F', u'Y', u"S", u""},
        {u"1234567L", kAmbas, true, u"01234567L", true, true, 0, 'F', u'0', u"L", u""},
        {u"1234567", kAmbas, true, u"01234567", false, false, 2, 0, 0, u"", u""},
        {u"12345678", kAmbas, true, u"12345678", false, false, 2, 0, 0, u"", u""},
        {u"1", kAmbas, true, u"00000001", false, false, 2, 0, 0, u"", u""},
        {u"r", kAmbas, true, u"R00000000", false, false, 4, 0, 0, u"", u""},
        {u"g123", kAmbas, true, u"G00000123", true, false, 4, 'J', u'G', u"E", u"5"},
        {u" 1r ", kAmbas, true, u"00000001R", true, true, 0, 'F', u'0', u"R", u"", true},
        {u"123456789Z", kAmbas, true, u"123456789Z", false, false, 1, 0, 0, u"", u""},
    };
    // Returned by reference, which stays valid because the table is static.
    return f;
}

// A template because the two pointer types are unrelated. It relies only on both versions naming
// their assignments alike.
template <class P>
void asignar(const P& v, const std::u16string& texto, Clase clase) {
    // Has no default branch, so a new enumerator needs its own case here; without one the text
    // would silently never be assigned.
    switch (clase) {
        case kAmbas:
            // Tries the NIF analysis first and goes on to the CIF analysis only if that fails.
            // W1234567D is well-formed as a NIF, so it stays a natural person with a wrong letter
            // although D would be right for a CIF.
            v->strValor(texto);
            break;
        case kNif:
            v->strValorNIF(texto);
            break;
        case kCif:
            v->strValorCIF(texto);
            break;
    }
}

TYPED_TEST(ValNif, TablaDeIdentificadores) {
    using P = typename TypeParam::Ptr;
    const auto kinds = tipos<P>();
    for (const Fila& f : filas()) {
        SCOPED_TRACE(std::string(TypeParam::nombre) + ": \"" + u8(f.texto) + "\" class " +
                     std::to_string(f.clase) + (f.autoFormato ? " auto" : ""));
        // Made anew for each row, so that a box can be blamed on the row in the trace.
        Grabadora cajas;
        // A new validator for each row keeps the previous row's text and verdicts from deciding
        // this one. Consecutive rows may carry the same identifier under different classes.
        auto v = TypeParam::crear();
        // Must come before the assignment: switching it on later leaves a value already held as it
        // is.
        v->booAutoFormato(f.autoFormato);
        asignar(v, f.texto, f.clase);
        // True only when both the row and the version call for it. For 00000001R the print module
        // must answer correct with letter R, the general library not correct with no letter.
        const bool sinLetra = f.uno && TypeParam::kUnoSinLetra;
        EXPECT_EQ(u8(v->strValor()), u8(f.guardado));
        if (auto fmt = TypeParam::fmt(v)) {
            EXPECT_EQ(*fmt, f.fmt);
        }
        EXPECT_EQ(v->booVal_Correcto(), f.val && !sinLetra);
        // Compared without regard to the missing letter, because that case leaves the code at 0 in
        // both versions.
        EXPECT_EQ(v->intError(), f.error);
        EXPECT_EQ(v->booPF(), f.clase_hallada == 'F');
        EXPECT_EQ(v->booPJ(), f.clase_hallada == 'J');
        // The number 1 is the only case in which the expected letter differs between the versions.
        EXPECT_EQ(u8(v->strLetra_Control()), sinLetra ? "" : u8(f.letra));
        EXPECT_EQ(u8(v->strDigito_Control()), u8(f.digito));
        // Asks every getter, not just the expected one, so a validator that reports two kinds at
        // once fails. The class test is what separates the two W getters.
        for (const auto& k : kinds)
            EXPECT_EQ(k.leer(v), k.clase == f.clase_hallada && k.letra == f.tipo) << k.nombre;
        // A wrong or malformed identifier is an ordinary result and must not bring up a box; only
        // run-time errors do.
        EXPECT_TRUE(cajas.boxes().empty());
    }
}

TYPED_TEST(ValNif, NuevoValidador) {
    auto v = TypeParam::crear();
    EXPECT_FALSE(v->booAutoFormato());
    EXPECT_FALSE(v->booDesconocido());
    EXPECT_EQ(v->strValor(), u"");
    EXPECT_EQ(v->intError(), 0);
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_FALSE(v->booPF());
    EXPECT_FALSE(v->booPJ());
    EXPECT_EQ(v->strLetra_Control(), u"");
    if (auto fmt = TypeParam::fmt(v)) {
        EXPECT_FALSE(*fmt);
    }
    // An empty text after an identifier clears every verdict.
    v->strValor(u"12345678Z");
    // Empty text counts as a change from the held value, so it is analysed and wipes the result of
    // the correct identifier before it.
    v->strValor(u"");
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_FALSE(v->booPF());
    EXPECT_EQ(v->strLetra_Control(), u"");
}

// The same text given again is not analysed again, even under another
// class: the earlier verdicts stand.
TYPED_TEST(ValNif, MismoTextoOtraClase) {
    auto v = TypeParam::crear();
    v->strValor(u"G12345674");
    // Stops the test here on failure, since the checks below only mean something if there is a
    // correct verdict to keep.
    ASSERT_TRUE(v->booVal_Correcto());
    // As a NIF this text would fail with code 4, as the table shows, so verdicts that still stand
    // prove that no new analysis took place.
    v->strValorNIF(u"G12345674");
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_TRUE(v->booPJ());
    EXPECT_EQ(v->intError(), 0);
    // The comparison is made on the trimmed, upper-case text: this spelling also becomes G12345674
    // and is taken as unchanged.
    v->strValorNIF(u"g12345674 ");
    EXPECT_TRUE(v->booPJ());
    // A different text is analysed under the class asked for.
    v->strValorNIF(u"G1234567D");
    EXPECT_FALSE(v->booVal_Correcto());
    EXPECT_FALSE(v->booPJ());
    // The same text is correct when either class is allowed, so the failure comes from the
    // restriction to NIF.
    EXPECT_EQ(v->intError(), 4);
}

// The option acts when a text is assigned, not when it is switched, so the held value and its
// error must survive each switch.
TYPED_TEST(ValNif, AutoFormatoEnLaSiguienteAsignacion) {
    auto v = TypeParam::crear();
    v->strValor(u"x123p");
    EXPECT_EQ(v->strValor(), u"X123P");
    // X123P is too short without filling, which is code 2.
    EXPECT_EQ(v->intError(), 2);
    v->booAutoFormato(true);
    EXPECT_TRUE(v->booAutoFormato());
    EXPECT_EQ(v->strValor(), u"X123P");
    EXPECT_EQ(v->intError(), 2);
    // The same input is analysed this time because filling turns it into X0000123P, which differs
    // from the held X123P. The zeros go between the leading letter and the digits, and 123 modulo
    // 23 is 8, which gives P.
    v->strValor(u"x123p");
    EXPECT_EQ(v->strValor(), u"X0000123P");
    EXPECT_TRUE(v->booVal_Correcto());
    // Switching it off keeps the filled value until the next text.
    v->booAutoFormato(false);
    EXPECT_TRUE(v->booVal_Correcto());
    // Without filling, the text becomes X123P again. That differs from the filled value held, so
    // it is analysed and fails for its length.
    v->strValor(u"x123p");
    EXPECT_EQ(v->strValor(), u"X123P");
    EXPECT_FALSE(v->booVal_Correcto());
}

// In this mode the analysis still runs to find the class, but its failure no longer affects the
// verdict or the code.
TYPED_TEST(ValNif, ModoDesconocido) {
    auto v = TypeParam::crear();
    v->booDesconocido(true);
    EXPECT_TRUE(v->booDesconocido());
    struct Caso {
        std::u16string texto;
        // The class found, 0 for none. A wrong control character does not prevent a class:
        // 12345678K is still a natural person.
        char clase;
    };
    // Any non-empty text is correct; the class flags show what was found.
    const Caso casos[] = {
        {u"hello", 0}, {u"12345678K", 'F'}, {u"A1234567X", 'J'}, {u"X123456AB", 0}, {u"1", 0}};
    for (const Caso& c : casos) {
        v->strValor(c.texto);
        SCOPED_TRACE(u8(c.texto));
        EXPECT_TRUE(v->booVal_Correcto());
        // X123456AB gives code 4 in the normal mode, so this also checks that the mode clears the
        // code.
        EXPECT_EQ(v->intError(), 0);
        if (auto fmt = TypeParam::fmt(v)) {
            EXPECT_TRUE(*fmt);
        }
        EXPECT_EQ(v->booPF(), c.clase == 'F');
        EXPECT_EQ(v->booPJ(), c.clase == 'J');
    }
    // Empty text is the exception: it is not correct even in this mode.
    v->strValor(u"");
    EXPECT_FALSE(v->booVal_Correcto());
    if (auto fmt = TypeParam::fmt(v)) {
        EXPECT_FALSE(*fmt);
    }
}

// Switching the mode analyses the held text again without a new assignment, so the verdicts change
// under a caller who only touched the option.
TYPED_TEST(ValNif, CambiarElModoReanaliza) {
    auto v = TypeParam::crear();
    v->strValor(u"12345678K");
    ASSERT_FALSE(v->booVal_Correcto());
    v->booDesconocido(true);
    EXPECT_TRUE(v->booVal_Correcto());
    // Setting the mode to the value it already has must leave the verdict as it was.
    v->booDesconocido(true);
    EXPECT_TRUE(v->booVal_Correcto());
    v->booDesconocido(false);
    EXPECT_FALSE(v->booVal_Correcto());
    // The class comes back from the new analysis: the identifier is a natural person's with a
    // wrong letter.
    EXPECT_TRUE(v->booPF());

    // The value is analysed again as either class, whatever class it was
    // first given with: a W identifier given as a CIF becomes a NIF.
    v->strValorCIF(u"W1234567L");
    EXPECT_TRUE(v->booPJ());
    EXPECT_FALSE(v->booVal_Correcto());
    // The on and off pair is there to force a new analysis. Assigning the same text again would
    // not do it, because an unchanged text is skipped.
    v->booDesconocido(true);
    v->booDesconocido(false);
    EXPECT_TRUE(v->booPF());
    EXPECT_TRUE(v->booPFProvisionalVdm());
    // As a CIF the control had to be D, but as a NIF 1234567 leaves 19 modulo 23, which is L, so
    // the same text turns correct.
    EXPECT_TRUE(v->booVal_Correcto());

    // No zeros are filled while the mode is on; switching it off fills and
    // analyses the held text.
    auto w = TypeParam::crear();
    // Both options go on before the text, to show that the unknown mode wins over the filling.
    w->booAutoFormato(true);
    w->booDesconocido(true);
    w->strValor(u"123");
    EXPECT_EQ(w->strValor(), u"123");
    EXPECT_TRUE(w->booVal_Correcto());
    w->booDesconocido(false);
    // The three digits are filled to eight, leaving no room taken by a letter. The result is one
    // character short of an identifier, hence code 2 below.
    EXPECT_EQ(w->strValor(), u"00000123");
    EXPECT_FALSE(w->booVal_Correcto());
    EXPECT_EQ(w->intError(), 2);

    // Without a text held the mode changes nothing else.
    auto x = TypeParam::crear();
    x->booDesconocido(true);
    EXPECT_EQ(x->strValor(), u"");
    EXPECT_FALSE(x->booVal_Correcto());
}

// A run-time error inside a procedure: the box under its title, the error's
// number as the code, and the analysis goes on as the procedure's failure.
TYPED_TEST(ValNif, ErroresDeEjecucion) {
    struct Caso {
        // Starts with a space because the procedures' titles have one after the prefix; the
        // property names used in the silent test do not.
        std::u16string procedimiento;
        std::u16string texto;
        bool val;
        // The code left at the end, which need not be the fault's 13. When the NIF analysis breaks
        // on 12345678Z, the CIF analysis follows and puts its own 3 in place. With G12345670 it
        // finds a good format but a wrong control, so the 13 stays.
        int16_t error;
        // Empty only when the assignment itself breaks, since the text is then never stored. A
        // fault in a later step leaves the text in place.
        std::u16string guardado;
        // Whether the procedure runs at all, and the code it finds.
        bool caja;
        int16_t antes;
    };
    const Caso casos[] = {
        // The NIF analysis fails; the CIF analysis follows.
        {u" AnalizarComoNif", u"12345678Z", false, 3, u"12345678Z", true, 0},
        {u" AnalizarComoNif", u"G12345674", true, 0, u"G12345674", true, 0},
        {u" AnalizarComoNif", u"G12345670", false, 13, u"G12345670", true, 0},
        {u" AnalizarComoCif", u"A1234567X", false, 13, u"A1234567X", true, 4},
        // A NIF that passes never reaches the CIF analysis.
        {u" AnalizarComoCif", u"12345678Z", true, 0, u"12345678Z", false, 0},
        {u" Analizar", u"12345678Z", false, 13, u"12345678Z", true, 0},
        {u" Validar", u"12345678Z", false, 13, u"12345678Z", true, 0},
        {u" Validar", u"1234567", false, 2, u"1234567", false, 0},
        {u" Asignar_Valor", u"12345678Z", false, 13, u"", true, 0},
    };
    for (const Caso& c : casos) {
        const std::u16string titulo = std::u16string(TypeParam::kPrefijo) + c.procedimiento;
        SCOPED_TRACE(u8(titulo) + " " + u8(c.texto));
        Grabadora cajas;
        auto v = TypeParam::crear();
        // Collects the code seen while each box is up. Comparing the whole vector later also
        // proves that the probe ran exactly once.
        std::vector<int16_t> durante;
        // Installed before the assignment, because the order of box and code can be seen only from
        // inside the box. It captures by reference, so the validator and the vector must be alive
        // whenever a box is shown.
        cajas.probe([&] { durante.push_back(v->intError()); });
        // Armed under the full title, so only that procedure breaks. The number given here comes
        // back in the box text and as the error code.
        valcore::faults::arm(titulo, 13);
        v->strValor(c.texto);
        EXPECT_EQ(v->booVal_Correcto(), c.val);
        EXPECT_EQ(v->intError(), c.error);
        EXPECT_EQ(v->strValor(), c.guardado);
        // The armed procedure was never reached: a NIF that passes skips the CIF analysis, and a
        // text of the wrong length is not validated. No box may appear, and the checks on its
        // content do not apply.
        if (!c.caja) {
            EXPECT_TRUE(cajas.boxes().empty());
            continue;
        }
        // Must stop the case on failure, because the lines below index the first box.
        ASSERT_EQ(cajas.boxes().size(), 1u);
        EXPECT_EQ(u8(cajas.boxes()[0].title), u8(titulo));
        EXPECT_EQ(u8(cajas.boxes()[0].prompt), "[13]:Type mismatch");
        EXPECT_EQ(cajas.boxes()[0].style, 10);
        // The print module records the code before its box, the general
        // library after it.
        EXPECT_EQ(durante,
                  std::vector<int16_t>{TypeParam::kCajaAntesDelCodigo ? c.antes : int16_t(13)});
    }
}

// The getters and lets trap silently: the empty answer, no box.
TYPED_TEST(ValNif, LecturasSilenciosas) {
    Grabadora cajas;
    auto v = TypeParam::crear();
    // A correct legal person, so every getter tried below has a true or non-empty answer that a
    // fault visibly replaces.
    v->strValor(u"G12345674");
    const std::u16string p(TypeParam::kPrefijo);
    valcore::faults::arm(p + u"Get_booPJ", 5);
    EXPECT_FALSE(v->booPJ());
    // The second read gives the real answer: a fault fires once, and a failed read leaves the
    // stored verdict untouched.
    EXPECT_TRUE(v->booPJ());
    // The trap name belongs to the kind and not to the single getter, so it is not built from the
    // name of the property being read.
    valcore::faults::arm(p + u"Get_TipoPJ", 5);
    EXPECT_FALSE(v->booPJAsociacion());
    EXPECT_TRUE(v->booPJAsociacion());
    valcore::faults::arm(p + u"Get_strLetra_Control", 5);
    EXPECT_EQ(v->strLetra_Control(), u"");
    valcore::faults::arm(p + u"Get_strValor", 5);
    EXPECT_EQ(v->strValor(), u"");
    valcore::faults::arm(p + u"Get_booVal_Correcto", 5);
    EXPECT_FALSE(v->booVal_Correcto());
    // Breaks the property before the text reaches the analysis, so the earlier value stays whole.
    // A fault in the assigning procedure instead leaves the value empty and shows a box.
    valcore::faults::arm(p + u"Let_strValor", 5);
    v->strValor(u"12345678Z");
    EXPECT_EQ(v->strValor(), u"G12345674");
    valcore::faults::arm(p + u"Let_booDesconocido", 5);
    v->booDesconocido(true);
    // The failed let leaves the mode off, so the held text is not analysed again either.
    EXPECT_FALSE(v->booDesconocido());
    // Unlike a fault in the analysis, a trapped property does not put its number in the error
    // code.
    EXPECT_EQ(v->intError(), 0);
    EXPECT_TRUE(v->booVal_Correcto());
    EXPECT_TRUE(cajas.boxes().empty());
}

// What only the print module's version makes public.
TEST(ValNifTorvalen, ExtranjeroYFormato) {
    struct Caso {
        std::u16string texto;
        // At most one can be true, as the first needs a natural person and the second a legal one.
        // K is a natural person but not a foreigner, and A is a legal person but not a public
        // body, so both expect false twice.
        bool extranjero, estatal;
    };
    const Caso casos[] = {{u"X1234567L", true, false},  {u"M1234567L", true, false},
                          {u"T1234567L", true, false},  {u"K1234567L", false, false},
                          {u"12345678Z", false, false}, {u"P1234567D", false, true},
                          {u"Q1234567D", false, true},  {u"S1234567D", false, true},
                          {u"A1234567D", false, false}, {u"X123456AB", false, false}};
    for (const Caso& c : casos) {
        // A plain object instead of the version's pointer, since these getters are tested on the
        // print module's class alone.
        torvalen::clsValNIF v;
        v.strValor(c.texto);
        EXPECT_EQ(v.booPFExtranjero(), c.extranjero) << u8(c.texto);
        EXPECT_EQ(v.booPJOrganismoEstatalLocal(), c.estatal) << u8(c.texto);
    }
    // The format verdict stands apart from the value verdict.
    torvalen::clsValNIF v;
    // Eight digits and a letter satisfy the format, but 12345678 calls for Z and not K, so the two
    // verdicts must differ.
    v.strValor(u"12345678K");
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
}

}  // namespace
