// Printer rows: the list of the installed printers in the dialog, the
// current printer as a default, and the printer test of the validation.
#include <gtest/gtest.h>

#include "clsGestorParametros.h"
#include "frmCargarParametros.h"
#include "params_test_util.h"
#include "print/recording.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;

namespace {

// Drives the parameter manager and its dialog with definition rows whose control is PRI, against a
// printer list set by TestPrinters. cargar writes the rows to a temporary file and initialises the
// manager from it. Validation is tested on values set straight into the manager, and the prefilled
// list on a form built without showing it. The last two tests run the whole dialog through a
// scripted user, then compare the INI file with the collected values.
const Str kValor = u"Error en Fichero de Parámetros. Se espera un valor en la entrada '";
// The three texts stop after the opening quote. A case adds the row's label after kValor, the
// rejected value after this one or the row's fourth field after kNumerico, then the closing quote.
const Str kNoExiste = u"Error en Fichero de Parámetros. No existe la impresora '";
const Str kNumerico = u"Error en Fichero de Parámetros. No hay un dato numérico en la entrada '";

// Keeps the order of the names: the tests rely on it for list indexes and for the current printer.
std::vector<print::TestPrinter> named(std::initializer_list<Str> names) {
    std::vector<print::TestPrinter> out;
    for (const Str& n : names) out.push_back(print::TestPrinter{n});
    return out;
}

class Impresoras : public ::testing::Test {
protected:
    // A failed ASSERT here leaves cargar alone, not the calling test. The validation loop calls it
    // again on the same manager and expects definition positions to start at 1 each time.
    void cargar(const std::string& lines) {
        const auto file = dir.write("PAR_ENTRADA.TXT", lines);
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        ASSERT_TRUE(gestor->booInicializar());
    }
    testsupport::TempDir dir{"params"};
    // Has to stay declared after dir, because members are initialised in declaration order.
    std::filesystem::path ini = dir.path() / "KX_PAR.INI";
    testsupport::RecordedBoxes boxes;
    rt::Ref<clsGestorParametros> gestor = rt::makeRef<clsGestorParametros>();
};

TEST_F(Impresoras, ValidationOfPrinterRows) {
    print::TestPrinters installed(named({u"Oficina", u"PDF"}));
    struct Value {
        Str line;
        Str value;
    };
    struct Case {
        const char* what;
        std::vector<Value> defs;
        Str error;
    };
    // Rows with several definitions show which error wins. A printer error does not end the walk:
    // with Uno, Dos and PDF the result names Dos, and the valid third row does not clear it. An
    // empty required text after a bad printer takes its place, but abc in a later number is not
    // reported. A number error that comes first hides the empty printer behind it.
    const std::vector<Case> cases = {
        {"installed printer", {{u"S|TXT|P|IMPRESORA|I|1|Impresora||PRI", u"Oficina"}}, u""},
        {"empty even when optional", {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u""}}, kValor + u"Impresora'"},
        {"blanks only", {{u"N|XXX|P|IMPRESORA|I|1|Impresora||PRI", u"   "}}, kValor + u"Impresora'"},
        {"not installed", {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u"Almacén"}}, kNoExiste + u"Almacén'"},
        {"other letter case", {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u"oficina"}}, kNoExiste + u"oficina'"},
        {"compared untrimmed", {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u" PDF"}}, kNoExiste + u" PDF'"},
        {"a later text error replaces the printer's",
         {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u"Almacén"}, {u"S|TXT|P|NOMBRE|T|2|Nombre||TXT", u""}},
         kValor + u"Nombre'"},
        {"later numbers are not tested after a printer error",
         {{u"N|TXT|P|IMPRESORA|I|1|Impresora||PRI", u"Almacén"}, {u"S|NUM|P|COPIAS|N|2|Copias||TXT", u"abc"}},
         kNoExiste + u"Almacén'"},
        {"the last printer error is kept",
         {{u"N|TXT|P|IMP1|I1|1|Primera||PRI", u"Uno"}, {u"N|TXT|P|IMP2|I2|2|Segunda||PRI", u"Dos"},
          {u"N|TXT|P|IMP3|I3|3|Tercera||PRI", u"PDF"}},
         kNoExiste + u"Dos'"},
        {"a number error first stops before the printer",
         {{u"S|NUM|P|COPIAS|N|1|Copias||TXT", u"abc"}, {u"N|TXT|P|IMPRESORA|I|2|Impresora||PRI", u""}},
         kNumerico + u"COPIAS'"},
        {"a number with a printer control is tested as both",
         {{u"S|NUM|P|IMPRESORA|I|1|Impresora||PRI", u"abc"}}, kNumerico + u"IMPRESORA'"},
    };
    for (const Case& c : cases) {
        std::string lines;
        for (const Value& v : c.defs) lines += rt::toAnsi(v.line) + "\r\n";
        cargar(lines);
        int32_t pos = 0;
        // Collection positions start at 1, hence the increment before use; index 4 is the fifth
        // field, the name strParametro takes.
        for (const Value& v : c.defs) gestor->strParametro(campos(*gestor->colDefiniciones(), ++pos)[4], v.value);
        // Starts non-empty so that a valid case passes only if validation clears the text.
        Str error = u"antes";
        EXPECT_EQ(gestor->booValidarParametros(error), c.error.empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Impresoras, ListPrefill) {
    print::TestPrinters installed(named({u"Oficina", u"PDF", u"Planta 2"}));
    struct Case {
        const char* what;
        std::string ini;
        int32_t selected;
    };
    const Case cases[] = {
        {"no value: the first", "", 0},
        {"named printer", "[P]\r\nIMPRESORA=Planta 2\r\n", 2},
        {"not installed: the first", "[P]\r\nIMPRESORA=Almacén\r\n", 0},
        {"other letter case: the first", "[P]\r\nIMPRESORA=pdf\r\n", 0},
        {"blanks: the first", "[P]\r\nIMPRESORA=   \r\n", 0},
    };
    // The row's default, PDF, is at index 1, yet the case without an INI value expects index 0:
    // the default does not choose the list entry.
    cargar("N|TXT|P|IMPRESORA|IMPRESORA|1|Impresora|PDF|PRI\r\n");
    for (const Case& c : cases) {
        testsupport::writeFile(ini, c.ini);
        frmCargarParametros f;
        f.strFicheroINI = sys(ini);
        f.colPlantillaForm = gestor->colDefiniciones();
        ASSERT_TRUE(f.booCrearControles()) << c.what;
        const ui::Control& list = f.form().at(u"cboLista", 1);
        EXPECT_EQ(list.items, (std::vector<Str>{u"Oficina", u"PDF", u"Planta 2"})) << c.what;
        EXPECT_EQ(list.listIndex(), c.selected) << c.what;
        EXPECT_EQ(list.text(), list.items[static_cast<size_t>(c.selected)]) << c.what;
    }
}

TEST_F(Impresoras, CurrentPrinterAsDefaultWhenCollecting) {
    print::TestPrinters installed(named({u"Oficina", u"PDF"}));
    cargar(
        "N|TXT|P|IMPRESORA|IMPRESORA|1|Impresora|$(PRINTER)|PRI\r\n"
        "N|TXT|P|OTRA|OTRA|2|Otra| $(printer) |TXT\r\n"
        "N|TXT|P|SIN_FILA|SIN_FILA|3|Sin fila|$(PRINTER)|NADA\r\n");
    Usuario user([](ui::Form& f) {
        // The text row shows its default as written.
        EXPECT_EQ(f.at(u"txtEntradaParametro", 2).text(), u"$(printer)");
        f.at(u"cboLista", 1).setListIndex(1);
        f.at(u"txtEntradaParametro", 2).setText(u"");
        pulsar(f, u"cmdAceptar");
    });
    bool aceptado = false;
    EXPECT_TRUE(gestor->booCargarParametros(aceptado));
    // The emptied text box is written as empty, yet its collected value falls back to the default
    // and becomes Oficina. SIN_FILA is collected the same way but not written.
    EXPECT_EQ(testsupport::readAll(ini), "[P]\r\nIMPRESORA=PDF\r\nOTRA=\r\n");
    // The current printer is the first of the list.
    EXPECT_EQ(textos(*gestor->colValoresParametros()), (std::vector<Str>{u"PDF", u"Oficina", u"Oficina"}));
}

TEST_F(Impresoras, NoPrinterInstalled) {
    print::TestPrinters none(std::vector<print::TestPrinter>{});
    cargar("N|TXT|P|IMPRESORA|IMPRESORA|1|Impresora|$(PRINTER)|PRI\r\n");
    // A stored name that must not survive: with nothing to select, the dialog writes the entry
    // back empty.
    testsupport::writeFile(ini, "[P]\r\nIMPRESORA=Oficina\r\n");
    Usuario user([](ui::Form& f) {
        const ui::Control& list = f.at(u"cboLista", 1);
        EXPECT_TRUE(list.items.empty());
        EXPECT_EQ(list.listIndex(), -1);
        pulsar(f, u"cmdAceptar");
    });
    bool aceptado = false;
    EXPECT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_EQ(testsupport::readAll(ini), "[P]\r\nIMPRESORA=\r\n");
    EXPECT_EQ(textos(*gestor->colValoresParametros()), (std::vector<Str>{u""}));
    // The value just collected is empty, and a printer row needs one even when marked N.
    Str error;
    EXPECT_FALSE(gestor->booValidarParametros(error));
    EXPECT_EQ(error, kValor + u"Impresora'");
}

}  // namespace
