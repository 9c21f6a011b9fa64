// The sample program folder's definition file, used the way the print
// module's dialog mode uses it.
#include <gtest/gtest.h>

#include "clsGestorParametros.h"
#include "params_test_util.h"
#include "print/recording.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;

// Loads the sample folder's definition file, lets a scripted user accept the dialog unchanged, and
// checks that the values written to a new INI file also pass validation and can be read back by
// parameter name.
TEST(Muestra, DefinitionFileOfTheSampleFolder) {
    print::TestPrinters installed({print::TestPrinter{u"Oficina"}, print::TestPrinter{u"PDF"}});
    testsupport::TempDir dir{"params"};
    testsupport::RecordedBoxes boxes;
    const auto ini = dir.path() / "KX_PAR.INI";
    auto gestor = rt::makeRef<clsGestorParametros>();
    gestor->strFicheroParametros(sys(std::filesystem::path(PARAMS_SOURCE_DIR) / "../samples/_PRN/PAR_ENTRADA.TXT"));
    ASSERT_TRUE(gestor->booInicializar());
    gestor->strFicheroINI(sys(ini));
    // Setting the two default paths after booInicializar is early enough: they still reach the
    // dialog and come back as FICHERODATOS and FICHEROERRORES.
    gestor->strFicheroDatosDefecto(u"A:\\TRANSMIN");
    gestor->strFicheroLOGDefecto(u"C:\\PROG\\KX_ERRORES.LOG");

    // The user accepts what the dialog shows.
    int rows = 0;
    // Counts the row labels from index 1 up to the first one missing, before the dialog closes.
    Usuario user([&](ui::Form& f) {
        while (f.find(u"lblEntradaTexto", static_cast<int16_t>(rows + 1))) ++rows;
        pulsar(f, u"cmdAceptar");
    });
    bool aceptado = false;
    EXPECT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(testsupport::readAll(ini),
              "[Parametros]\r\nFICHERODATOS=A:\\TRANSMIN\r\nFICHEROERRORES=C:\\PROG\\KX_ERRORES.LOG\r\n"
              "IMPRESORA=Oficina\r\nIDIOMA=C\r\nCOPIASADMINISTRACION=1\r\nCOPIASINTERESADO=1\r\n");
    Str error;
    EXPECT_TRUE(gestor->booValidarParametros(error)) << rt::toUtf8(error);
    EXPECT_EQ(gestor->strParametro(u"IMPRESORA"), u"Oficina");
    // The parameter's name is not its INI key: COPIAS_INTERESADO is stored as COPIASINTERESADO.
    EXPECT_EQ(gestor->lngParametro(u"COPIAS_INTERESADO"), 1);
    EXPECT_TRUE(boxes.boxes().empty());
}
