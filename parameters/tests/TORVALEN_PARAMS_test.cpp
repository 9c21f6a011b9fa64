// The library as an outside caller sees it: registered into a registry of
// the test's own, its class created by class identifier and used through its
// interface.  Nothing of the library is linked into this test.
#include "TORVALEN_PARAMS.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "com/registry.h"
#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/files.h"
#include "testsupport/boxes.h"
#include "testsupport/registry.h"
#include "ui/forms.h"

namespace fs = std::filesystem;
using Str = std::u16string;

namespace {

Str sys(const fs::path& p) { return rt::fromUtf8(p.string()); }

TEST(TorvalenParamsServer, RegistersAndServesTheManager) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(com::registerServer(PARAMS_SERVER_LIBRARY), "");
    auto entry = com::findClass(TORVALEN_PARAMS::CLSID_clsGestorParametros);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "TORVALEN_PARAMS.clsGestorParametros");
    EXPECT_TRUE(fs::equivalent(entry->library, PARAMS_SERVER_LIBRARY));

    auto gestor = com::createObject<TORVALEN_PARAMS::_clsGestorParametros>(
        TORVALEN_PARAMS::CLSID_clsGestorParametros);
    ASSERT_TRUE(gestor);

    // The print module's order of calls.
    const auto defs = registry.folder() / "PAR_ENTRADA.TXT";
    testsupport::writeFile(defs,
                           "S|TXT|Parametros|FICHERODATOS|F_DATOS|1|Fichero de datos||SFC\r\n"
                           "N|TXT|Parametros|FICHEROERRORES|F_ERRORES|2|Fichero de errores||SFC\r\n"
                           "S|NUM|Parametros|COPIASINTERESADO|COPIAS|3|Copias|2|TXT\r\n"
                           "N|TXT|Parametros|IDIOMA|IDIOMA|4|Idioma|C|NADA\r\n");
    const auto ini = registry.folder() / "KX_PAR.INI";
    gestor->strFicheroParametros(sys(defs));
    EXPECT_EQ(gestor->strFicheroParametros(), sys(defs));
    ASSERT_TRUE(gestor->booInicializar());
    gestor->strFicheroINI(sys(ini));
    gestor->strFicheroDatosDefecto(u"DATOS817.TXT");
    gestor->strFicheroLOGDefecto(u"ERRORES.LOG");
    // Nobody to answer the dialog: it ends as closed, and nothing is written.
    bool aceptado = true;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_FALSE(aceptado);
    EXPECT_FALSE(fs::exists(ini));

    // A user who accepts what the dialog shows; the forms are the process's,
    // so the library's dialog is the one this script sees.
    auto forms = std::make_shared<ui::ScriptedForms>();
    int rows = 0;
    forms->whileModal = [&](ui::Form& f) {
        while (f.find(u"lblEntradaTexto", static_cast<int16_t>(rows + 1))) ++rows;
        f.click(f.at(u"cmdAceptar"));
    };
    auto previous = ui::setFormBackend(forms);
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    ui::setFormBackend(previous);
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(forms->modalShown, (std::vector<Str>{u"Valdomar - Módulo de Impresión Modelo 817 "}));
    EXPECT_EQ(testsupport::readAll(ini),
              "[Parametros]\r\nFICHERODATOS=DATOS817.TXT\r\nFICHEROERRORES=ERRORES.LOG\r\n"
              "COPIASINTERESADO=2\r\n");
    Str error = u"sin tocar";
    EXPECT_TRUE(gestor->booValidarParametros(error));
    EXPECT_EQ(error, u"");
    EXPECT_EQ(gestor->strParametro(u"F_DATOS"), u"DATOS817.TXT");
    EXPECT_EQ(gestor->strParametroCont(2), u"ERRORES.LOG");
    EXPECT_EQ(gestor->lngParametro(u"copias"), 2);
    EXPECT_EQ(gestor->strParametro(u"IDIOMA"), u"C");
    EXPECT_FALSE(gestor->BooVdm());
    EXPECT_EQ(gestor->strParametro(u"VDM"), u"N");

    // The switch lives in the definition file's own section.
    testsupport::writeFile(defs, "[Parametros]\r\nVDM=S\r\n");
    EXPECT_TRUE(gestor->BooVdm());

    // The library's boxes reach the process's backend, titled with the
    // library's name when they have no title of their own.
    {
        testsupport::RecordedBoxes boxes;
        gestor->strFicheroParametros(u"");
        EXPECT_FALSE(gestor->BooVdm());
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].prompt, u"No se puede recupera Vdm antes de cargar el fichero de parámetros");
        EXPECT_EQ(boxes.boxes()[0].title, u"TORVALEN_PARAMS");
    }

    gestor.reset();
    ASSERT_EQ(com::unregisterServer(PARAMS_SERVER_LIBRARY), "");
    EXPECT_FALSE(com::findClass(TORVALEN_PARAMS::CLSID_clsGestorParametros));
    try {
        com::createObject<TORVALEN_PARAMS::_clsGestorParametros>(TORVALEN_PARAMS::CLSID_clsGestorParametros);
        FAIL() << "created after unregistering";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 429);
    }
}

}  // namespace
