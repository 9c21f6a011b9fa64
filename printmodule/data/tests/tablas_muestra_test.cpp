// The sample program folder's tables: each loads through its own loader
// with nothing refused, every name the print module asks for is in them,
// and an amount goes through a record and back unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "ayuda_pruebas.h"
#include "clsFormato.h"
#include "clsListaErrores.h"
#include "clsManejadorTxt.h"
#include "clsMaestroDatos.h"
#include "clsMensajesLista.h"
#include "clsTiposLista.h"
#include "rt/text.h"

using namespace torvalen;
using prueba::Cajas;
using prueba::kMuestras;
using prueba::kTab;
using Str = std::u16string;

namespace {

std::string leer(const Str& fichero) {
    // Opened in binary so that CR LF pairs arrive untouched, since the check on table endings
    // looks for them. A file that cannot be opened gives an empty text rather than an error.
    std::ifstream f(rt::toUtf8(fichero), std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Rows of a table as its reader sees them, and the values of one column.
std::vector<std::map<Str, Str>> filas(const Str& fichero, const std::vector<Str>& columnas) {
    std::vector<std::map<Str, Str>> r;
    clsManejadorTxt t;
    // A table that cannot be read looks like one without rows, which is why callers assert that
    // the result is not empty before looping over it.
    if (!t.booIniciar(fichero)) return r;
    while (t.LineaInput()) {
        std::map<Str, Str> fila;
        // Only the columns asked for are kept, under their header names, so a later at() with
        // another name throws.
        for (const Str& c : columnas) fila[c] = t.strValor_Campo(c);
        r.push_back(fila);
    }
    t.Terminar();
    return r;
}

// The name lists of the sample README: "# list: name" and one name a line
// inside a fenced block.
std::map<std::string, std::vector<Str>> listasDelLeeme() {
    std::map<std::string, std::vector<Str>> listas;
    std::istringstream in(leer(kMuestras + u"README.md"));
    std::string linea, actual;
    while (std::getline(in, linea)) {
        // getline stops at the line feed and leaves the carriage return of a CR LF ending on the
        // line. It would otherwise become part of a name and make its lookup fail.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.rfind("# list: ", 0) == 0) {
            // The marker is eight characters long, so "# list: fields" gives "fields".
            actual = linea.substr(8);
            // Creates the entry even when no name follows, so a list that is announced but empty
            // can be told from one that is absent.
            listas[actual];
        } else if (linea.rfind("```", 0) == 0) {
            // A fence ends the current list, and prose between blocks is then skipped because
            // actual is empty.
            actual.clear();
        } else if (!actual.empty() && !linea.empty()) {
            listas[actual].push_back(rt::fromUtf8(linea));
        }
    }
    return listas;
}

// The lines of the sample data file.
std::vector<Str> lineasDeDatos() {
    std::vector<Str> r;
    std::istringstream in(leer(kMuestras + u"DATOS817.TXT"));
    std::string linea;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // Data lines are in the ANSI code page, not UTF-8 as the README is. With that conversion
        // one byte becomes one character, which keeps the fixed positions of the layouts.
        if (!linea.empty()) r.push_back(rt::fromAnsi(linea));
    }
    return r;
}

// Loads the sample tables in the order they depend on one another: the types first, then the
// layouts and items, which receive the type list before their own booIniciar. Nothing may have
// shown a box by the end, so a later box belongs to the test itself.
class TablasDeMuestra : public ::testing::Test {
protected:
    void SetUp() override {
        tipos = rt::makeRef<clsTiposLista>();
        ASSERT_TRUE(tipos->booIniciar(kTab + u"TIP_KX.TAB"));
        entrada = rt::makeRef<clsFormato>();
        entrada->objListaTipos(tipos);
        ASSERT_TRUE(entrada->booIniciar(kTab + u"IN_KX.FMT", true));
        // The same table as entrada, in an object of its own: a record keeps its active line, so
        // reading from one and writing to the other does not mix the two lines.
        salida = rt::makeRef<clsFormato>();
        salida->objListaTipos(tipos);
        ASSERT_TRUE(salida->booIniciar(kTab + u"IN_KX.FMT"));
        log = rt::makeRef<clsFormato>();
        log->objListaTipos(tipos);
        ASSERT_TRUE(log->booIniciar(kTab + u"LOG_KX.FMT"));
        maestro = rt::makeRef<clsMaestroDatos>();
        maestro->objListaTipos(tipos);
        ASSERT_TRUE(maestro->booIniciar(kTab + u"DEF_KX.TAB"));
        // The items put their values in this list, so it is attached before any test stores one.
        valores = rt::makeRef<clsListaValorDatos>();
        maestro->objValores(valores);
        // The title is read only when the assertion fails, so indexing the first box is fine when
        // the list is empty.
        ASSERT_TRUE(cajas.cajas().empty()) << prueba::u8(cajas.cajas()[0].title);
    }
    Cajas cajas;
    rt::Ref<clsTiposLista> tipos;
    rt::Ref<clsFormato> entrada, salida, log;
    rt::Ref<clsMaestroDatos> maestro;
    rt::Ref<clsListaValorDatos> valores;
};

// Fields over all the layouts of a format, for comparison with the rows of its table, where one
// row is one field. Records are numbered from 1.
int32_t camposDe(const rt::Ref<clsFormato>& f) {
    int32_t n = 0;
    for (int16_t i = 1; i <= f->intNum_Registros(); ++i) n += f->objRegistro_Ind(i)->intNum_Campos();
    return n;
}

TEST_F(TablasDeMuestra, CadaTablaCargaSinRechazarNada) {
    // Each table closes with a comment line after its last row, in CR LF.
    for (const Str tabla : {u"TIP_KX.TAB", u"IN_KX.FMT", u"LOG_KX.FMT", u"DEF_KX.TAB", u"ERR_KX.TAB", u"MEN_KX.TAB"}) {
        const std::string bytes = leer(kTab + tabla);
        ASSERT_GE(bytes.size(), 2u) << prueba::u8(tabla);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << prueba::u8(tabla);
        // The search starts before the final CR LF and so finds the one that ends the line above.
        // In a file ending "x\r\n# fin\r\n" that is the pair after x, and the character two
        // further on is the "#".
        const size_t inicio = bytes.rfind("\r\n", bytes.size() - 3);
        ASSERT_NE(inicio, std::string::npos) << prueba::u8(tabla);
        EXPECT_EQ(bytes[inicio + 2], '#') << prueba::u8(tabla);
    }

    // The table is read a second time through the plain row reader, which gives a count and keys
    // to hold against what the loader filed.
    const auto tip = filas(kTab + u"TIP_KX.TAB", {u"CLAVE_EXTERNA", u"ALIAS"});
    ASSERT_FALSE(tip.empty());
    // Equal counts show that no row was refused and that no two rows ended up as one, as a
    // repeated key could cause.
    EXPECT_EQ(tipos->intCount(), static_cast<int16_t>(tip.size()));
    for (const auto& f : tip) {
        EXPECT_TRUE(tipos->objTipo(f.at(u"CLAVE_EXTERNA"))) << prueba::u8(f.at(u"CLAVE_EXTERNA"));
        if (!f.at(u"ALIAS").empty()) {
            // An alias must lead to the very type its row defines, not to that of another row with
            // the same alias.
            EXPECT_EQ(tipos->objTipoAlias(f.at(u"ALIAS")), tipos->objTipo(f.at(u"CLAVE_EXTERNA")));
        }
    }

    const std::vector<Str> columnasFmt = {u"REGISTRO", u"NOMBRE", u"TIPO", u"CONTADOR"};
    for (const auto& [tabla, formato] : {std::pair{Str(u"IN_KX.FMT"), entrada}, std::pair{Str(u"LOG_KX.FMT"), log}}) {
        const auto fmt = filas(kTab + tabla, columnasFmt);
        ASSERT_FALSE(fmt.empty());
        EXPECT_EQ(camposDe(formato), static_cast<int32_t>(fmt.size())) << prueba::u8(tabla);
        for (const auto& f : fmt) {
            const auto r = formato->objRegistro_Clave(f.at(u"REGISTRO"));
            ASSERT_TRUE(r) << prueba::u8(f.at(u"REGISTRO"));
            const auto campo = r->objCampo_Nom(f.at(u"NOMBRE"));
            ASSERT_TRUE(campo) << prueba::u8(f.at(u"NOMBRE"));
            // Every type and every item a field names exists.
            EXPECT_TRUE(campo->objTipo()) << prueba::u8(f.at(u"NOMBRE"));
            // Fields without a positive counter are not tied to an item, so there is nothing to
            // look up.
            if (campo->lngContador() > 0) {
                EXPECT_TRUE(maestro->objDato_Contador(static_cast<int16_t>(campo->lngContador())))
                    << prueba::u8(f.at(u"NOMBRE"));
            }
        }
    }
    EXPECT_EQ(entrada->intNum_Registros(), 7);
    EXPECT_EQ(log->intNum_Registros(), 1);

    const std::vector<Str> columnasDef = {u"CONTADOR", u"PARTIDA", u"NOMBRE", u"TIPO_MEM", u"TIPO_EXT",
                                          u"TIPO_SAL", u"TIPO_IMP"};
    const auto def = filas(kTab + u"DEF_KX.TAB", columnasDef);
    ASSERT_FALSE(def.empty());
    EXPECT_EQ(maestro->intCount(), static_cast<int16_t>(def.size()));
    for (const auto& f : def) {
        const auto d = maestro->objDato_Nombre(f.at(u"NOMBRE"));
        ASSERT_TRUE(d) << prueba::u8(f.at(u"NOMBRE"));
        // Compared as text, so the table has to write its counters without leading zeros: "7"
        // matches and "007" does not.
        EXPECT_EQ(prueba::u8(f.at(u"CONTADOR")), std::to_string(d->intNum_Contador()));
        if (d->intNum_Partida() > 0) {
            // The way back from the number must reach the same item, which fails if two rows share
            // a PARTIDA.
            EXPECT_EQ(maestro->objDato_Partida(d->intNum_Partida()), d) << prueba::u8(f.at(u"NOMBRE"));
        }
        for (const Str columna : {u"TIPO_MEM", u"TIPO_EXT", u"TIPO_SAL", u"TIPO_IMP"}) {
            const Str clave = f.at(columna);
            // A blank type column is allowed. One that is filled must name a type that was loaded.
            if (!rt::Trim(clave).empty()) {
                EXPECT_TRUE(tipos->objTipo(clave)) << prueba::u8(f.at(u"NOMBRE")) << " " << prueba::u8(columna);
            }
        }
    }

    auto errores = rt::makeRef<clsListaErrores>();
    EXPECT_TRUE(errores->booIniciar(kTab + u"ERR_KX.TAB"));
    EXPECT_TRUE(errores->booCargado());
    // One column is enough here, as only the number of rows is compared.
    EXPECT_EQ(errores->intCount(), static_cast<int16_t>(filas(kTab + u"ERR_KX.TAB", {u"TIPO"}).size()));
    auto mensajes = rt::makeRef<clsMensajesLista>();
    EXPECT_TRUE(mensajes->booIniciar(kTab + u"MEN_KX.TAB"));
    EXPECT_EQ(mensajes->intCount(), static_cast<int16_t>(filas(kTab + u"MEN_KX.TAB", {u"CLAVE"}).size()));

    EXPECT_TRUE(cajas.cajas().empty());
}

// The README's lists are the contract between the module and its tables: a name taken out of a
// table but still listed fails here. A name that the lists leave out is not checked.
TEST_F(TablasDeMuestra, LosNombresQuePideElModuloEstanEnLasTablas) {
    const auto listas = listasDelLeeme();
    for (const char* nombre : {"items", "items-with-sub-items", "items-read-as-numbers", "barcode-items",
                               "input-layouts", "fields", "log-layouts", "log-fields", "errors",
                               "errors-grave", "messages", "message-languages", "type-internal-keys"})
        ASSERT_FALSE(listas.count(nombre) == 0 || listas.at(nombre).empty()) << nombre;

    for (const Str& n : listas.at("items")) EXPECT_TRUE(maestro->objDato_Nombre(n)) << prueba::u8(n);
    for (const Str& n : listas.at("items-with-sub-items")) {
        const auto d = maestro->objDato_Nombre(n);
        ASSERT_TRUE(d) << prueba::u8(n);
        EXPECT_TRUE(d->booCon_Subpartidas()) << prueba::u8(n);
    }
    for (const Str& n : listas.at("items-read-as-numbers")) {
        const auto d = maestro->objDato_Nombre(n);
        ASSERT_TRUE(d) << prueba::u8(n);
        ASSERT_TRUE(d->objTipo_Mem()) << prueba::u8(n);
        // Reading "1" as the amount 1 shows that the memory type of the item treats its text as a
        // number.
        EXPECT_EQ(d->objTipo_Mem()->curValor(u"1"), rt::Currency::fromInt(1)) << prueba::u8(n);
    }
    const auto& bloques = listas.at("barcode-items");
    // The list has to name the barcode items in block order: entry 0 must be the item of block 1,
    // and the number of entries must equal the number of blocks.
    EXPECT_EQ(maestro->intNum_PDFs(), static_cast<int16_t>(bloques.size()));
    for (size_t i = 0; i < bloques.size(); ++i) {
        const auto d = maestro->objDato_PDF(static_cast<int16_t>(i + 1));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->strNombre(), bloques[i]);
        EXPECT_TRUE(d->booEsPDF());
    }

    // The ASSERT inside leaves only this lambda, so a field whose record is missing ends the check
    // of that format and the test continues with the next.
    const auto comprobarCampos = [](const rt::Ref<clsFormato>& f, const std::vector<Str>& registros,
                                    const std::vector<Str>& campos) {
        for (const Str& r : registros) EXPECT_TRUE(f->objRegistro_Clave(r)) << prueba::u8(r);
        for (const Str& c : campos) {
            // A field's name begins with its record code.
            const auto r = f->objRegistro_Clave(c.substr(0, c.find(u'_')));
            ASSERT_TRUE(r) << prueba::u8(c);
            EXPECT_TRUE(r->objCampo_Nom(c)) << prueba::u8(c);
        }
    };
    comprobarCampos(entrada, listas.at("input-layouts"), listas.at("fields"));
    comprobarCampos(log, listas.at("log-layouts"), listas.at("log-fields"));

    auto errores = rt::makeRef<clsListaErrores>();
    ASSERT_TRUE(errores->booIniciar(kTab + u"ERR_KX.TAB"));
    const auto& graves = listas.at("errors-grave");
    for (const Str& e : listas.at("errors")) {
        const auto error = errores->objError(e);
        ASSERT_TRUE(error) << prueba::u8(e);
        const bool esGrave = std::find(graves.begin(), graves.end(), e) != graves.end();
        // Checked both ways: a listed grave error must be grave, and an error outside that list
        // must not be.
        EXPECT_EQ(error->booGrave(), esGrave) << prueba::u8(e);
        EXPECT_FALSE(error->strClave_Externa().empty()) << prueba::u8(e);
    }
    // Catches a name that stands in the grave list but not in the general one, which the loop
    // above would not visit.
    for (const Str& e : graves) EXPECT_TRUE(errores->objError(e)) << prueba::u8(e);

    auto mensajes = rt::makeRef<clsMensajesLista>();
    ASSERT_TRUE(mensajes->booIniciar(kTab + u"MEN_KX.TAB"));
    for (const Str& m : listas.at("messages"))
        for (const Str& idioma : listas.at("message-languages"))
            EXPECT_FALSE(mensajes->strMensaje(m, idioma).empty()) << prueba::u8(m) << " " << prueba::u8(idioma);

    // Types are looked up by external key or alias, so the internal keys are collected from the
    // whole collection first.
    std::vector<Str> internas;
    for (const rt::Variant& v : *tipos->colTipos()) internas.push_back(v.objectAs<clsTipoDato>()->strClave_Interna());
    for (const Str& k : listas.at("type-internal-keys"))
        EXPECT_NE(std::find(internas.begin(), internas.end(), k), internas.end()) << prueba::u8(k);

    EXPECT_TRUE(cajas.cajas().empty());
}

// Every record of the sample data file passes the checks of its layout.
TEST_F(TablasDeMuestra, RegistrosDeLosDatosDeMuestra) {
    const auto lineas = lineasDeDatos();
    ASSERT_EQ(lineas.size(), 15u);
    // Two digits in the line, three in the layout key. A code outside this map makes at() throw,
    // which fails the test at once.
    const std::map<Str, Str> codigos = {{u"99", u"999"}, {u"00", u"000"}, {u"01", u"001"}, {u"02", u"002"},
                                        {u"03", u"003"}, {u"04", u"004"}, {u"05", u"005"}};
    for (const Str& linea : lineas) {
        const auto r = entrada->objRegistro_Clave(codigos.at(rt::Mid(linea, 5, 2)));
        ASSERT_TRUE(r);
        EXPECT_EQ(rt::Len(linea), r->lngLongitud()) << prueba::u8(r->strClave());
        // The line must be made active before any field is extracted, since extraction cuts from
        // the active record.
        r->strReg_Activo(linea);
        for (const rt::Variant& v : *r->colCampos()) {
            const auto campo = v.objectAs<clsCampoFormato>();
            // Called for the state it leaves, which is read right after it. The next extraction
            // may change that state.
            r->strExtraer_objCampo(campo);
            EXPECT_TRUE(r->intEstado() == 0 || r->intEstado() == 30)
                << prueba::u8(campo->strNombre()) << " " << r->intEstado();
        }
    }
    EXPECT_TRUE(cajas.cajas().empty());
}

// The loading puts the point before an amount's last two digits; the output
// takes every point and comma out again and keeps two decimals.
Str comoSeGuarda(const Str& v) { return rt::Left(v, rt::Len(v) - 2) + u"." + rt::Right(v, 2); }
// Drops points and commas and leaves exactly two decimals: "0000183500.00" gives "000018350000",
// "1,5" gives "150" and an empty text gives "00". The first point or comma counts as the decimal
// mark, so the value must come without thousands separators: "1.234,50" would give "123".
Str comoSeEscribe(const Str& v) {
    Str r;
    bool decimales = false;
    int n = 0;
    for (const char16_t c : v) {
        if (c == u'.' || c == u',') {
            decimales = true;
            continue;
        }
        // Further decimals are cut, not rounded: "1.239" gives "123".
        if (decimales && n == 2) break;
        r += c;
        if (decimales) ++n;
    }
    // n stops at 2, so the count of added zeros is never negative.
    return r + Str(static_cast<size_t>(2 - n), u'0');
}

TEST_F(TablasDeMuestra, ImporteDeIdaYVuelta) {
    Str linea;
    for (const Str& l : lineasDeDatos())
        if (rt::Mid(l, 5, 2) == u"02") {
            linea = l;
            // The first line with code 02 is enough. The expected amounts below are those of that
            // line.
            break;
        }
    const auto in = entrada->objRegistro_Clave(u"002");
    in->strReg_Activo(linea);
    const auto campoIn = in->objCampo_Nom(u"002_VALOR_DECLARADO");
    ASSERT_TRUE(campoIn->objTipo()->booTipo_Importe());
    const Str leido = in->strExtraer_objCampo(campoIn);
    ASSERT_EQ(in->intEstado(), 0);
    ASSERT_EQ(leido, u"000018350000");

    const auto dato = maestro->objDato_Contador(static_cast<int16_t>(campoIn->lngContador()));
    ASSERT_TRUE(dato);
    // Twelve digits go in as ten, a point and two: "000018350000" becomes "0000183500.00".
    ASSERT_TRUE(dato->booAddValor(comoSeGuarda(leido)));
    EXPECT_EQ(dato->strValor(), u"0000183500.00");
    EXPECT_TRUE(dato->objTipo_Mem()->booValidar(dato->strValor()));
    EXPECT_EQ(dato->curValor(), rt::Currency::fromInt(183500));
    EXPECT_EQ(dato->strValor_Imp(), u"183.500,00");

    const auto out = salida->objRegistro_Clave(u"002");
    // The record starts as blanks of its full length, so the field's positions exist before the
    // amount is put in.
    out->strReg_Activo(Str(static_cast<size_t>(out->lngLongitud()), u' '));
    const auto campoOut = out->objCampo_Nom(u"002_VALOR_DECLARADO");
    EXPECT_TRUE(out->booAlojar_Valor(campoOut, rt::Variant(comoSeEscribe(dato->strValor()))));
    EXPECT_EQ(out->intEstado(), 0);
    EXPECT_EQ(rt::Mid(out->strReg_Activo(), campoOut->lngPos_ini(), campoOut->lngLongitud()), leido);
    // Compared with the source line as well, so the whole way in and out has to leave the same
    // characters at the field's place.
    EXPECT_EQ(rt::Mid(out->strReg_Activo(), campoOut->lngPos_ini(), campoOut->lngLongitud()),
              rt::Mid(linea, campoIn->lngPos_ini(), campoIn->lngLongitud()));

    // An empty amount is written as zeros.
    out->booAlojar_Valor(campoOut, rt::Variant(comoSeEscribe(u"")));
    EXPECT_EQ(rt::Mid(out->strReg_Activo(), campoOut->lngPos_ini(), campoOut->lngLongitud()), u"000000000000");
    // A record type that added decimals of its own would write the amount
    // a hundred times larger.
    const auto conDecimales = prueba::tipo({.clave = u"IM", .decimal = true, .decimales = 2});
    // The type takes the twelve digits as a whole number, 18350000, and adds "00" for its two
    // decimals: 1835000000, padded to twelve characters.
    EXPECT_EQ(conDecimales->strForma_Out(comoSeEscribe(dato->strValor()), 12), u"001835000000");
}

// Two urban properties of one form model: their values are summed in the
// main value and printed with thousands.
TEST_F(TablasDeMuestra, ImportesDeVariasSubpartidas) {
    // Storing at sub-items is enough to update the main value: nothing is called between the two
    // stores and the reading of the sum.
    const auto valor = maestro->objDato_Nombre(u"VALOR_URB");
    ASSERT_TRUE(valor);
    ASSERT_TRUE(valor->booAddValor(u"0000100000.00", int16_t{0}));
    ASSERT_TRUE(valor->booAddValor(u"0000050000.50", int16_t{1}));
    // 100000.00 and 50000.50 add up to 150000.50. The sum has lost the leading zeros its parts
    // were stored with, but keeps both decimals.
    EXPECT_EQ(valor->strValor(), u"150000.50");
    EXPECT_EQ(valor->strValor_Imp(), u"150.000,50");
    EXPECT_EQ(valor->strValorSubPartida_Imp(1), u"50.000,50");
    // A Currency holds ten-thousandths in an integer, so 150000.50 is 1500005000 in raw form.
    EXPECT_EQ(valor->curValor(), rt::Currency::fromRaw(1500005000));
}

}  // namespace
