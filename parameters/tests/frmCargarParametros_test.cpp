// The parameter dialog's behaviour, driven as a user would: rows, geometry,
// prefill, Aceptar, Cancelar and the file button; and the manager's call
// around it.
#include "frmCargarParametros.h"

#include <gtest/gtest.h>

#include <functional>

#include "MostrarDialogo.h"
#include "clsGestorParametros.h"
#include "params_test_util.h"
#include "rt/faults.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;

namespace {

using G = frmCargarParametros::Geometria;

void expectGeometry(const G& got, const G& want, const std::string& what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
}

// A scripted user for the life of the object.
class Usuario {
public:
    explicit Usuario(std::function<void(frmCargarParametros&)> acts)
        : previous_(MostrarDialogo::instalar([this, acts](frmCargarParametros& f) {
              ++shown;
              acts(f);
          })) {}
    ~Usuario() { MostrarDialogo::instalar(previous_); }
    int shown = 0;

private:
    MostrarDialogo::Mostrar previous_;
};

class Dialogo : public ::testing::Test {
protected:
    bool cargar(std::initializer_list<Str> lines) {
        const auto file = dir.write("PAR_ENTRADA.TXT", crlf(lines));
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        return gestor->booInicializar();
    }
    // A dialog built from the manager's definitions, as booCargarParametros builds it.
    frmCargarParametros& form() {
        form_ = std::make_unique<frmCargarParametros>();
        form_->strFicheroINI = sys(ini);
        form_->colPlantillaForm = gestor->colDefiniciones();
        return *form_;
    }
    std::string iniBytes() const { return testsupport::readAll(ini); }

    testsupport::TempDir dir{"params"};
    std::filesystem::path ini = dir.path() / "KX_PAR.INI";
    testsupport::RecordedBoxes boxes;
    rt::Ref<clsGestorParametros> gestor = rt::makeRef<clsGestorParametros>();
    std::unique_ptr<frmCargarParametros> form_;
};

TEST_F(Dialogo, NoRows) {
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|Txt", u"N|TXT|Parametros|X|X|2|X||"}));
    auto& f = form();
    EXPECT_FALSE(f.booAceptar);
    ASSERT_TRUE(f.booCrearControles());
    EXPECT_TRUE(f.filas().empty());
    EXPECT_EQ(f.width(), 10080);
    EXPECT_EQ(f.height(), 1400);
    expectGeometry(f.cmdAceptar(), {8760, 60, 1215, 375}, "cmdAceptar");
    expectGeometry(f.cmdCancelar(), {8760, 510, 1215, 375}, "cmdCancelar");
    expectGeometry(f.fra(), {120, 510, 8565, 400}, "fra");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, ThreeRowsTxtSfcPri) {
    ASSERT_TRUE(cargar({
        u"S|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|FICHERODATOS|F_DATOS|2|Fichero de datos|DATOS.TXT|SFC",
        u"N|TXT|Otra|NADA|SIN_FILA|3|Sin fila||OTRO",
        u"N|TXT|Parametros|IMPRESORA|IMPRESORA|4|Impresora|$(PRINTER)|PRI",
    }));
    auto& f = form();
    ASSERT_TRUE(f.booCrearControles());
    ASSERT_EQ(f.filas().size(), 3u);
    const auto& r = f.filas();

    EXPECT_EQ(r[0].tipo, u"TXT");
    EXPECT_EQ(r[0].lblEntradaTexto.caption, u"Idioma:");
    expectGeometry(r[0].lblEntradaTexto.pos, {210, 350, 45, 195}, "label 1");
    EXPECT_EQ(r[0].lblEntradaTexto.tabIndex, 0);
    ASSERT_TRUE(r[0].txtEntradaParametro);
    expectGeometry(r[0].txtEntradaParametro->pos, {3330, 300, 4605, 315}, "text 1");
    EXPECT_EQ(r[0].txtEntradaParametro->tabIndex, 1);
    EXPECT_EQ(r[0].txtEntradaParametro->tag, u"IDIOMA");
    EXPECT_FALSE(r[0].cmdEscogerFichero);
    EXPECT_FALSE(r[0].cboLista);

    EXPECT_EQ(r[1].tipo, u"SFC");
    EXPECT_EQ(r[1].lblEntradaTexto.caption, u"Fichero de datos:");
    expectGeometry(r[1].lblEntradaTexto.pos, {210, 800, 45, 195}, "label 2");
    EXPECT_EQ(r[1].lblEntradaTexto.tabIndex, 2);
    ASSERT_TRUE(r[1].txtEntradaParametro);
    expectGeometry(r[1].txtEntradaParametro->pos, {3330, 750, 4605, 315}, "text 2");
    EXPECT_EQ(r[1].txtEntradaParametro->tabIndex, 3);
    ASSERT_TRUE(r[1].cmdEscogerFichero);
    expectGeometry(r[1].cmdEscogerFichero->pos, {7980, 750, 495, 315}, "button 2");
    EXPECT_EQ(r[1].cmdEscogerFichero->tabIndex, 4);

    EXPECT_EQ(r[2].tipo, u"PRI");
    EXPECT_EQ(r[2].lblEntradaTexto.caption, u"Impresora:");
    expectGeometry(r[2].lblEntradaTexto.pos, {210, 1250, 45, 195}, "label 3");
    EXPECT_EQ(r[2].lblEntradaTexto.tabIndex, 5);
    ASSERT_TRUE(r[2].cboLista);
    EXPECT_FALSE(r[2].txtEntradaParametro);
    expectGeometry(r[2].cboLista->pos, {3330, 1200, 4605, 315}, "list 3");
    EXPECT_EQ(r[2].cboLista->tabIndex, 6);
    EXPECT_EQ(r[2].cboLista->tag, u"IMPRESORA");

    for (const auto& row : r) {
        EXPECT_TRUE(row.lblEntradaTexto.visible);
        EXPECT_TRUE(!row.txtEntradaParametro || row.txtEntradaParametro->visible);
        EXPECT_TRUE(!row.cmdEscogerFichero || row.cmdEscogerFichero->visible);
        EXPECT_TRUE(!row.cboLista || row.cboLista->visible);
    }
    EXPECT_EQ(f.height(), 2750);
    expectGeometry(f.cmdAceptar(), {8760, 1410, 1215, 375}, "cmdAceptar");
    expectGeometry(f.cmdCancelar(), {8760, 1860, 1215, 375}, "cmdCancelar");
    expectGeometry(f.fra(), {120, 510, 8565, 1750}, "fra");
}

TEST_F(Dialogo, RowLimit) {
    struct Case {
        int rows;
        bool ok;
    };
    for (const Case c : {Case{69, true}, Case{70, false}, Case{200, false}}) {
        std::string lines;
        for (int i = 0; i < c.rows; ++i)
            lines += "N|TXT|S|K" + std::to_string(i) + "|P" + std::to_string(i) + "|" + std::to_string(i) +
                     "|Fila|v|" + (i % 2 ? "SFC" : "TXT") + "\r\n";
        const auto file = dir.write("PAR_ENTRADA.TXT", lines);
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        ASSERT_TRUE(gestor->booInicializar());
        boxes.boxes().clear();

        auto& f = form();
        EXPECT_EQ(f.booCrearControles(), c.ok) << c.rows;
        if (c.ok) {
            EXPECT_EQ(f.height(), 69 * 450 + 1400);
            EXPECT_EQ(f.filas().back().txtEntradaParametro->pos.top, 300 + 68 * 450);
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.rows;
        EXPECT_EQ(boxes.boxes()[0].prompt, u"Overflow");
        EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKCancel);
        EXPECT_EQ(boxes.boxes()[0].title, u"booCrearControles");

        // The manager never shows a half-made dialog and fails.
        boxes.boxes().clear();
        Usuario user([](frmCargarParametros& d) { d.cmdAceptar_Click(); });
        bool aceptado = false;
        EXPECT_FALSE(gestor->booCargarParametros(aceptado));
        EXPECT_TRUE(aceptado);
        EXPECT_EQ(user.shown, 0);
        EXPECT_EQ(gestor->colValoresParametros()->Count(), 0);
        EXPECT_FALSE(std::filesystem::exists(ini));
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
}

TEST_F(Dialogo, PrefillFromTheIniOrTheDefault) {
    testsupport::writeFile(ini,
                           "[Parametros]\r\nIDIOMA=E\r\nBLANCO=   \r\nVACIO=\r\nCITADO=\"  con blancos  \"\r\n");
    ASSERT_TRUE(cargar({
        u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|BLANCO|BLANCO|2|Blanco|por defecto|TXT",
        u"N|TXT|Parametros|VACIO|VACIO|3|Vacío|  def  |SFC",
        u"N|TXT|Parametros|FALTA|FALTA|4|Falta|$(PRINTER)|TXT",
        u"N|TXT|OTRA|IDIOMA|OTRA|5|Otra sección|otra|TXT",
        u"N|TXT|Parametros|CITADO|CITADO|6|Citado|x|TXT",
    }));
    auto& f = form();
    ASSERT_TRUE(f.booCrearControles());
    std::vector<Str> shown;
    for (const auto& r : f.filas()) shown.push_back(r.txtEntradaParametro->text);
    // The default is shown as written, "$(PRINTER)" included.
    EXPECT_EQ(shown, (std::vector<Str>{u"E", u"por defecto", u"def", u"$(PRINTER)", u"otra", u"  con blancos  "}));
}

TEST_F(Dialogo, AceptarWritesTheShownKeysAndCollects) {
    testsupport::writeFile(ini, "; propio\r\n[Parametros]\r\nIDIOMA=C\r\nAJENA=queda\r\n");
    ASSERT_TRUE(cargar({
        u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|FICHERODATOS|F_DATOS|2|Datos|DATOS.TXT|SFC",
        u"N|TXT|Parametros|VDM_NO|SIN_FILA|3|Sin fila|porque no|NADA",
        u"S|NUM|Copias|COPIAS|COPIAS|4|Copias|1|TXT",
        u"N|TXT|Parametros|VACIA|VACIA|5|Vacía|el defecto|TXT",
    }));
    Usuario user([](frmCargarParametros& d) {
        ASSERT_TRUE(d.visible());
        d.setTexto(1, u"  E  ");
        d.setTexto(2, u"C:\\DATOS\\UNO.TXT");
        d.setTexto(3, u"3");
        d.setTexto(4, u"");
        d.cmdAceptar_Click();
        EXPECT_FALSE(d.visible());
        EXPECT_TRUE(d.booAceptar);
        // What the dialog itself kept.
        EXPECT_EQ(textos(*d.colValores), (std::vector<Str>{u"  E  ", u"C:\\DATOS\\UNO.TXT", u"3", u""}));
    });
    bool aceptado = false;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_EQ(user.shown, 1);
    EXPECT_TRUE(aceptado);
    // Exactly the shown keys, untrimmed; the row-less one not at all.
    EXPECT_EQ(iniBytes(),
              "; propio\r\n[Parametros]\r\nIDIOMA=  E  \r\nAJENA=queda\r\nFICHERODATOS=C:\\DATOS\\UNO.TXT\r\n"
              "VACIA=\r\n[Copias]\r\nCOPIAS=3\r\n");
    // Collected from the INI as read back: trimmed, an empty answer takes
    // the default, the row-less definition its INI value or default.
    const auto& v = *gestor->colValoresParametros();
    EXPECT_EQ(textos(v), (std::vector<Str>{u"E", u"C:\\DATOS\\UNO.TXT", u"porque no", u"3", u"el defecto"}));
    EXPECT_EQ(gestor->strParametro(u"sin_fila"), u"porque no");
    Str error;
    EXPECT_TRUE(gestor->booValidarParametros(error)) << rt::toUtf8(error);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, CancelLeavesTheIniAlone) {
    const std::string before = "[Parametros]\r\nIDIOMA = C \r\n;nota\r\n\r\nOTRA=1";
    testsupport::writeFile(ini, before);
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
                        u"N|TXT|Parametros|DATOS|F_DATOS|2|Datos|D|SFC"}));
    gestor->strParametro(u"ANTERIOR", u"x");
    for (const bool closeBox : {false, true}) {
        Usuario user([closeBox](frmCargarParametros& d) {
            d.setTexto(1, u"cambiado");
            d.setTexto(2, u"otro");
            if (closeBox) {
                d.Form_Unload();
            } else {
                d.cmdCancelar_Click();
            }
            EXPECT_FALSE(d.visible());
        });
        bool aceptado = true;
        EXPECT_TRUE(gestor->booCargarParametros(aceptado));
        EXPECT_FALSE(aceptado);
        EXPECT_EQ(gestor->colValoresParametros()->Count(), 0);
        EXPECT_EQ(iniBytes(), before);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, FileButton) {
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|DATOS|F_DATOS|1|Datos|DATOS.TXT|SFC"}));
    auto& f = form();
    ASSERT_TRUE(f.booCrearControles());
    std::vector<std::pair<Str, Str>> asked;
    Str answer;
    f.setDialogoAbrir([&](const Str& filter, const Str& title) {
        asked.emplace_back(filter, title);
        return answer;
    });
    f.cmdEscogerFichero_Click(1);  // cancelled
    EXPECT_EQ(f.filas()[0].txtEntradaParametro->text, u"DATOS.TXT");
    answer = u"C:\\OTRO\\FICHERO.TXT";
    f.cmdEscogerFichero_Click(1);
    EXPECT_EQ(f.filas()[0].txtEntradaParametro->text, u"C:\\OTRO\\FICHERO.TXT");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (std::pair<Str, Str>{u"*.*", u"Seleccione un Archivo"}));

    // Focus selects the whole text.
    f.txtEntradaParametro_GotFocus(1);
    EXPECT_EQ(f.filas()[0].txtEntradaParametro->selStart, 0);
    EXPECT_EQ(f.filas()[0].txtEntradaParametro->selLength, 19);
}

TEST_F(Dialogo, RefusedWriteFailsInsteadOfCollectingStaleValues) {
    testsupport::writeFile(ini, "[Parametros]\r\nUNO=viejo\r\nDOS=viejo\r\n");
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|UNO|UNO|1|Uno|d|TXT", u"N|TXT|Parametros|DOS|DOS|2|Dos|d|TXT"}));
    Usuario user([](frmCargarParametros& d) {
        d.setTexto(1, u"nuevo");
        d.setTexto(2, u"nuevo");
        // The second write is refused.
        rt::faults::arm(rt::faults::Op::Rename, 61, 1);
        d.cmdAceptar_Click();
        rt::faults::disarm();
    });
    bool aceptado = false;
    EXPECT_FALSE(gestor->booCargarParametros(aceptado));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(iniBytes(), "[Parametros]\r\nUNO=nuevo\r\nDOS=viejo\r\n");
    EXPECT_EQ(gestor->colValoresParametros()->Count(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"No se ha podido escribir la entrada 'DOS' en el fichero de parámetros '" +
                                           sys(ini) + u"'");
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Parámetros");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
}

TEST_F(Dialogo, ACallEmptiesTheValuesFirst) {
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|UNO|UNO|1|Uno|d|TXT"}));
    gestor->strParametro(u"OTRO", u"x");
    Usuario user([](frmCargarParametros& d) { d.cmdAceptar_Click(); });
    bool aceptado = false;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_EQ(textos(*gestor->colValoresParametros()), (std::vector<Str>{u"d"}));
    EXPECT_FALSE(gestor->colValoresParametros()->Exists(u"OTRO"));
}

}  // namespace
