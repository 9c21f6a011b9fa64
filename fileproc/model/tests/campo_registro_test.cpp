// Slices of a record, writing a value, pairs and the verification findings.
#include "ayuda.h"
#include "recfmt/clsInformeErrores.h"

namespace recfmt::prueba {
namespace {

// Checks how a field cuts its slot out of a fixed-width record, writes a value into it and
// verifies it. A small definition becomes a field with a 1-based start, through campoEn or, for
// repeated fields, through booAgregar_LngIni_Campos, and that start is set before a slot is used.
// Message boxes land in a RecordedBoxes that must be alive during the calls, so tests can compare
// them or require that none appeared. Verification reports differently: its findings go to a list
// and an optional report, without a box.
TEST(CampoRegistro, TramosDeUnRegistroCorto) {
    testsupport::RecordedBoxes r;
    const Str registro = u"0123456789";
    // Start 8 with length 5 would end at 12, past the ten characters, so the slice stops with the
    // record and gives three. A start beyond the end gives empty text.
    EXPECT_EQ(u8(campoEn({.nom = u"A", .lon = u"5"}, 8)->strExtraerValor(registro, 0)), "789");
    EXPECT_EQ(u8(campoEn({.nom = u"A", .lon = u"5"}, 11)->strExtraerValor(registro, 0)), "");
    EXPECT_EQ(u8(campoEn({.nom = u"A", .lon = u"5"}, 12)->strExtraerValor(registro, 0)), "");
    // The slice covers the whole slot: NE+ adds three characters of prefix and one of suffix to
    // length 2, so six are taken from position 2. Extraction does not check that the prefix is
    // there.
    EXPECT_EQ(u8(campoEn({.nom = u"A", .tip = u"NE+", .lon = u"2"}, 2)->strExtraerValor(registro, 0)), "123456");
    EXPECT_TRUE(r.boxes().empty());
}

TEST(CampoRegistro, EscribirUnValor) {
    testsupport::RecordedBoxes r;
    Str reg = u"AAAAAAAAAA";
    // The value takes its file form first: 42 becomes 00042 and replaces positions 3 to 7, leaving
    // the neighbours alone.
    EXPECT_TRUE(campoEn({.nom = u"A", .tip = u"NUM", .lon = u"5"}, 3)->BooAsignarValor(reg, u"42", 0));
    EXPECT_EQ(u8(reg), "AA00042AAA");
    reg = u"0123456789";
    // The start is 12 but the text is appended directly, so x lands on position 11 with no filler
    // before it. The trailing blank pads the value to length 3.
    EXPECT_TRUE(campoEn({.nom = u"A", .lon = u"3"}, 12)->BooAsignarValor(reg, u"xy", 0));
    EXPECT_EQ(u8(reg), "0123456789xy ");
    reg = u"0123456789";
    // A slot that straddles the end makes the record grow: seven characters stay and the value,
    // cut to five, brings it to twelve.
    EXPECT_TRUE(campoEn({.nom = u"A", .lon = u"5"}, 8)->BooAsignarValor(reg, u"abcdefg", 0));
    EXPECT_EQ(u8(reg), "0123456abcde");
    EXPECT_TRUE(r.boxes().empty());

    // A value the class rejects leaves the record as it was and says so.
    reg = u"AAAAAAAAAA";
    EXPECT_FALSE(campoEn({.nom = u"IMP", .tip = u"NUM", .lon = u"5"}, 3)->BooAsignarValor(reg, u"1,5", 0));
    EXPECT_EQ(u8(reg), "AAAAAAAAAA");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Intenta asignar un valor no numérico '1,5' en un campo numérico 'IMP'",
                                                "Formatear Valor Fichero")}));
    r.boxes().clear();

    auto t = campo({.nom = u"C", .lon = u"2"});
    int32_t p = 1;
    // Rows of this repeated field begin at 1, 3 and 5, so row 2 replaces bb. Row 0 picks no row
    // here, so that write fails with a box and leaves the record alone.
    t->booAgregar_LngIni_Campos(true, p, 2);
    reg = u"aabbcc";
    EXPECT_TRUE(t->BooAsignarValor(reg, u"X", 2));
    EXPECT_EQ(u8(reg), "aaX cc");
    EXPECT_FALSE(t->BooAsignarValor(reg, u"Y", 0));
    EXPECT_EQ(u8(reg), "aaX cc");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("Debe especificar el número de la fila del campo que desea recuperar.",
                                                "Posición Inicial")}));
}

TEST(CampoRegistro, TramosAColeccionYParesNombreValor) {
    testsupport::RecordedBoxes r;
    auto abc = campo({.nom = u"ABC", .lon = u"2", .obl = u"S"});
    int32_t p = 1;
    abc->booAgregar_LngIni_Campos(true, p, 2);
    auto col = lista({});
    // Row 3 begins at position 5 and yields cc. Row 4 would begin at 7, past the end, so the
    // mandatory field is empty: the call fails, shows a box and adds nothing.
    EXPECT_TRUE(abc->booLlenarColeccion(u"aabbcc", 3, *col));
    EXPECT_FALSE(abc->booLlenarColeccion(u"aabbcc", 4, *col));
    EXPECT_EQ(textos(*col), (std::vector<std::string>{"cc"}));

    auto pares = lista({});
    EXPECT_TRUE(abc->booFTO_CamposValoresCOL(u"aabbcc", 3, *pares));
    EXPECT_FALSE(abc->booFTO_CamposValoresCOL(u"aabbcc", 4, *pares));
    // A field without rows is read with row 0 and its pair carries the bare name, while a repeated
    // one has the row number appended, as in ABC3.
    auto plano = campoEn({.nom = u"ABC", .lon = u"2"}, 1);
    EXPECT_TRUE(plano->booFTO_CamposValoresCOL(u"zz", 0, *pares));
    ASSERT_EQ(pares->Count(), 2);
    auto par = pares->Item(1).objectAs<rt::Collection>();
    EXPECT_EQ(u8(par->Item(u"CAMPO").toStr()), "ABC3");
    EXPECT_EQ(u8(par->Item(u"VALOR").toStr()), "cc");
    EXPECT_EQ(u8(pares->Item(2).objectAs<rt::Collection>()->Item(u"CAMPO").toStr()), "ABC");
    EXPECT_EQ(cajas(r), (std::vector<Caja>{info("El campo ABCes obligatorio. No tiene valor", "Carga Maestro"),
                                           info("El campo ABCes obligatorio. No tiene valor",
                                                "Carga Maestro Campos Valores")}));
}

// Comparable copy of a report finding; the defaulted equality lets whole vectors be compared, so
// the order of findings counts too.
struct Nota {
    int32_t codigo;
    std::string valor, texto;
    bool operator==(const Nota&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Nota& n) { return o << n.codigo << " '" << n.valor << "' " << n.texto; }

TEST(CampoRegistro, TablaDeVerificacion) {
    struct Caso {
        Def def;
        int32_t inicio;
        Str registro;
        std::vector<std::string> errores;
        std::vector<Nota> notas;
    };
    const std::string obligatorio = "El campo IMPes obligatorio. No tiene valor.";
    // Only empty text counts as missing, so five blanks at position 11 pass the mandatory check
    // and fail on digits instead. Empty text is acceptable as NUM but not as NUM+-, hence two
    // findings in the second case. Note code 1 is a missing value, 2 wrong content and 3 a wrong
    // prefix or suffix. The noted value leaves out the marks: *@+1a3# as NE+- gives +1a3, because
    // there the sign belongs to the value.
    const Caso casos[] = {
        {{.nom = u"IMP", .tip = u"NUM", .lon = u"5", .obl = u"S"}, 1, u"", {obligatorio}, {{1, "", "Falta dato obligatorio"}}},
        {{.nom = u"IMP", .tip = u"NUM+-", .lon = u"5", .obl = u"S"}, 1, u"",
         {obligatorio, "Contenido Erroneo en un Campo numérico con signoIMP 1"},
         {{1, "", "Falta dato obligatorio"}, {2, "", "Contenido incorrecto en campo numérico con signo"}}},
        {{.nom = u"IMP", .tip = u"NUM", .lon = u"5", .obl = u"S"}, 11, u"0123456789     ",
         {"Contenido Alfanumerico en un Campo numérico IMP 11"}, {{2, "     ", "Contenido incorrecto en campo numérico"}}},
        {{.nom = u"IMP", .tip = u"NUM", .lon = u"5"}, 1, u"00012", {}, {}},
        {{.nom = u"IMP", .tip = u"NE+", .lon = u"4"}, 1, u"*@+0012#", {}, {}},
        {{.nom = u"IMP", .tip = u"NE+", .lon = u"4"}, 1, u"**+0012#",
         {"El prefijo de campo no es correcto IMP 1"}, {{3, "0012", "El prefijo del campo no es correcto"}}},
        {{.nom = u"IMP", .tip = u"NE+", .lon = u"4"}, 3, u"xx*@+0012X",
         {"El sufijo de campo no es correcto IMP 3"}, {{3, "0012", "El sufijo del campo no es correcto"}}},
        {{.nom = u"IMP", .tip = u"NE+-", .lon = u"4"}, 1, u"*@+1a3#",
         {"Contenido Erroneo en un Campo numérico con signoIMP 1"},
         {{2, "+1a3", "Contenido incorrecto en campo numérico con signo"}}},
        {{.nom = u"IMP", .tip = u"DEC3+-", .lon = u"9"}, 1, u"+0012.500", {}, {}},
        {{.nom = u"IMP", .tip = u"DEC3+-", .lon = u"8"}, 1, u"0012.500",
         {"Contenido Erroneo en un Campo numérico con 3 decimalesIMP 1"},
         {{2, "0012.500", "Contenido incorrecto en campo numérico con 3 decimales"}}},
        {{.nom = u"IMP", .tip = u"DEC3", .lon = u"8"}, 1, u"0012.500", {}, {}},
        {{.nom = u"IMP", .tip = u"DEC3", .lon = u"8"}, 1, u"+012.500",
         {"Contenido Erroneo en un Campo numérico con 3 decimalesIMP 1"},
         {{2, "+012.500", "Contenido incorrecto en campo numérico con 3 decimales sin signo"}}},
        {{.nom = u"IMP", .tip = u"TXT", .lon = u"3"}, 1, u"a#c", {}, {}},
        {{.nom = u"IMP", .tip = u"CENT", .lon = u"3"}, 1, u"abc", {}, {}},
        {{.nom = u"IMP", .tip = u"CENT3+-", .lon = u"3"}, 1, u"-.x", {}, {}},
        // Every check runs: a missing prefix, suffix and digits at once.
        {{.nom = u"IMP", .tip = u"NE+", .lon = u"2", .obl = u"S"}, 1, u"abcdefg",
         {"El prefijo de campo no es correcto IMP 1", "El sufijo de campo no es correcto IMP 1",
          "Contenido Alfanumerico en un Campo numérico IMP 1"},
         {{3, "de", "El prefijo del campo no es correcto"}, {3, "de", "El sufijo del campo no es correcto"},
          {2, "de", "Contenido incorrecto en campo numérico"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.def.tip) + " '" + u8(c.registro) + "'");
        testsupport::RecordedBoxes r;
        auto f = campoEn(c.def, c.inicio);
        // The list starts with an entry to prove that findings are appended and the caller's
        // earlier ones survive.
        auto errores = lista({u"de antes"});
        auto informe = rt::makeRef<clsInformeErrores>();
        informe->Inicializar(u"R1", c.registro);
        EXPECT_EQ(f->booVerificarRegistro(c.registro, 0, *errores, informe.get()), c.errores.empty());
        std::vector<std::string> esperados{"de antes"};
        esperados.insert(esperados.end(), c.errores.begin(), c.errores.end());
        EXPECT_EQ(textos(*errores), esperados);
        std::vector<Nota> notas;
        for (const auto& n : informe->notas()) {
            notas.push_back({n->lngError(), u8(n->strValor()), u8(n->strDesCas())});
            EXPECT_EQ(u8(n->strDesEus()), "@");
            EXPECT_EQ(u8(n->strCampo()), "IMP");
            EXPECT_EQ(n->lngFila(), 0);
        }
        EXPECT_EQ(notas, c.notas);
        // Without a report the findings are the same.
        auto solos = lista({});
        EXPECT_EQ(f->booVerificarRegistro(c.registro, 0, *solos, nullptr), c.errores.empty());
        EXPECT_EQ(textos(*solos), c.errores);
        EXPECT_TRUE(r.boxes().empty());
    }
}

// Empty text passes as plain digits and as either decimal, but not as a signed number. The signed
// decimal accepts a lone sign or a missing fraction, as in +1, while the unsigned one rejects 0123
// yet takes .500.
TEST(CampoRegistro, ComprobacionesDeSintaxis) {
    struct {
        const char16_t* texto;
        bool digitos, conSigno, decimalConSigno, decimalSinSigno;
    } casos[] = {
        {u"", true, false, true, true},          {u"0123", true, false, false, false},
        {u"+1", false, true, true, false},       {u"-", false, false, true, false},
        {u"+0012.500", false, false, true, false}, {u"0012.500", false, false, false, true},
        {u"12.50", false, false, false, false},  {u"1 2", false, false, false, false},
        {u".500", false, false, false, true},    {u"+.500", false, false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u8(c.texto));
        EXPECT_EQ(ClsCampo::booContenidoNumerico(c.texto), c.digitos);
        EXPECT_EQ(ClsCampo::booEsNumericoConSigno(c.texto), c.conSigno);
        EXPECT_EQ(ClsCampo::booEsDecimalConSigno(c.texto, 3), c.decimalConSigno);
        EXPECT_EQ(ClsCampo::booEsDecimalSinSigno(c.texto, 3), c.decimalSinSigno);
    }
}

}  // namespace
}  // namespace recfmt::prueba
