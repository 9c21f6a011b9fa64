// The parameter dialog's behaviour, driven as a user would through its
// form: rows, geometry, tab order, prefill, Aceptar, Cancelar and the file
// button; and the manager's call around it.
#include "frmCargarParametros.h"

#include <gtest/gtest.h>

#include "clsGestorParametros.h"
#include "params_test_util.h"
#include "rt/faults.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;
using ui::Control;
using ui::ControlKind;

namespace {

// Position and size of a control, in the form's own units.
struct Place {
    int32_t left, top, width, height;
};

// Compares the four numbers separately, so a failure tells which one is off; the text names the
// control.
void expectPlace(const Control& c, const Place& p, const std::string& what) {
    EXPECT_EQ(c.left, p.left) << what;
    EXPECT_EQ(c.top, p.top) << what;
    EXPECT_EQ(c.width, p.width) << what;
    EXPECT_EQ(c.height, p.height) << what;
}

// Holds a manager and, when a test asks for one, a dialog of its own. Tests either drive the
// dialog directly through dialogo() or let booCargarParametros make and show one, with Usuario
// playing the person who answers.
class Dialogo : public ::testing::Test {
protected:
    // Unlike a plain load this also names the INI, which need not exist yet. The test writes it
    // beforehand when stored values matter.
    bool cargar(std::initializer_list<Str> lines) {
        const auto file = dir.write("PAR_ENTRADA.TXT", crlf(lines));
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        return gestor->booInicializar();
    }
    // A dialog given the manager's definitions, as booCargarParametros gives them.
    frmCargarParametros& dialogo() {
        // Each call destroys the dialog made before, so a reference from an earlier call must not
        // be used afterwards. The rows do not exist yet: the test calls booCrearControles itself.
        dlg_ = std::make_unique<frmCargarParametros>();
        dlg_->strFicheroINI = sys(ini);
        dlg_->colPlantillaForm = gestor->colDefiniciones();
        return *dlg_;
    }
    // The raw bytes, so comments, spacing and line ends are compared as well as values.
    std::string iniBytes() const { return testsupport::readAll(ini); }

    testsupport::TempDir dir{"params"};
    // Built from dir, which therefore has to be declared before it. Nothing creates the file here.
    std::filesystem::path ini = dir.path() / "KX_PAR.INI";
    testsupport::RecordedBoxes boxes;
    rt::Ref<clsGestorParametros> gestor = rt::makeRef<clsGestorParametros>();
    std::unique_ptr<frmCargarParametros> dlg_;
};

// Looks at a dialog fresh from its constructor, before booCrearControles moves the buttons and
// changes the heights.
TEST_F(Dialogo, StaticLayout) {
    frmCargarParametros d;
    EXPECT_FALSE(d.booAceptar);
    EXPECT_EQ(d.colValores->Count(), 0);
    EXPECT_EQ(d.colPlantillaForm->Count(), 0);
    ui::Form& f = d.form();
    EXPECT_EQ(f.caption, u"Valdomar - Módulo de Impresión Modelo 817 ");
    EXPECT_EQ(f.width, 10080);
    EXPECT_EQ(f.height, 2460);
    EXPECT_TRUE(f.fixedBorder);
    EXPECT_FALSE(f.icon.empty());
    const Control& t = f.at(u"lblTitulo");
    expectPlace(t, {120, 120, 9825, 315}, "lblTitulo");
    EXPECT_EQ(t.caption, u"Impuesto sobre Transmisiones Patrimoniales y Actos Jurídicos Documentados");
    EXPECT_TRUE(t.border);
    EXPECT_EQ(t.alignment, ui::Align::Centre);
    ASSERT_TRUE(t.font);
    EXPECT_EQ(t.font->name, u"Arial");
    EXPECT_DOUBLE_EQ(t.font->size, 9.75);
    EXPECT_TRUE(t.font->bold);
    EXPECT_EQ(t.backColour, 0xFFFFC0u);
    EXPECT_EQ(t.foreColour, 0x000000u);
    expectPlace(f.at(u"fra"), {120, 510, 8565, 1845}, "fra");
    expectPlace(f.at(u"lblEntradaTexto", 0), {210, 360, 45, 195}, "label template");
    EXPECT_TRUE(f.at(u"lblEntradaTexto", 0).autoSize);
    expectPlace(f.at(u"txtEntradaParametro", 0), {3330, 300, 4605, 315}, "text template");
    expectPlace(f.at(u"cmdEscogerFichero", 0), {7980, 300, 495, 315}, "button template");
    EXPECT_FALSE(f.at(u"cmdEscogerFichero", 0).picture.empty());
    // The list template lies 360 below the text template, yet a list row is later placed at the
    // same height as a text row would be; the horizontal place and the size are what carry over.
    expectPlace(f.at(u"cboLista", 0), {3330, 660, 4605, 315}, "list template");
    EXPECT_EQ(f.at(u"cboLista", 0).kind(), ControlKind::ComboList);
    for (const char16_t* n : {u"lblEntradaTexto", u"txtEntradaParametro", u"cmdEscogerFichero", u"cboLista"})
        EXPECT_EQ(f.at(n, 0).container, u"fra");
    const Control& ok = f.at(u"cmdAceptar");
    expectPlace(ok, {8760, 1590, 1215, 375}, "cmdAceptar");
    EXPECT_EQ(ok.caption, u"Aceptar");
    EXPECT_TRUE(ok.isDefault);
    expectPlace(f.at(u"cmdCancelar"), {8760, 2010, 1215, 375}, "cmdCancelar");
    EXPECT_EQ(f.at(u"cmdCancelar").caption, u"Cancelar");
}

TEST_F(Dialogo, NoRows) {
    // Neither line makes a row: "Txt" is not TXT, because the control kind is compared with its
    // case, and the other kind is empty. That is not an error.
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|Txt", u"N|TXT|Parametros|X|X|2|X||"}));
    auto& d = dialogo();
    ASSERT_TRUE(d.booCrearControles());
    ui::Form& f = d.form();
    EXPECT_FALSE(f.find(u"lblEntradaTexto", 1));
    for (const char16_t* n : {u"lblEntradaTexto", u"txtEntradaParametro", u"cmdEscogerFichero", u"cboLista"})
        EXPECT_FALSE(f.at(n, 0).visible) << rt::toUtf8(n);
    // The base of the size formula. Each row adds 450 to the form, the frame and both buttons, so
    // three rows give 1400 + 3 * 450 = 2750.
    EXPECT_EQ(f.height, 1400);
    EXPECT_EQ(f.at(u"cmdAceptar").top, 60);
    EXPECT_EQ(f.at(u"cmdCancelar").top, 510);
    EXPECT_EQ(f.at(u"fra").height, 400);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, ThreeRowsTxtSfcPri) {
    // The third definition has an unknown kind and takes no row number, so the printer, with
    // ordinal 4, becomes row 3. Rows follow the shown definitions and not the ordinal field.
    ASSERT_TRUE(cargar({
        u"S|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|FICHERODATOS|F_DATOS|2|Fichero de datos|DATOS.TXT|SFC",
        u"N|TXT|Otra|NADA|SIN_FILA|3|Sin fila||OTRO",
        u"N|TXT|Parametros|IMPRESORA|IMPRESORA|4|Impresora|$(PRINTER)|PRI",
    }));
    auto& d = dialogo();
    ASSERT_TRUE(d.booCrearControles());
    ui::Form& f = d.form();

    struct Expect {
        const char16_t* name;
        int16_t index;
        Place place;
        int32_t tab;
    };
    // Row r has its entry at 300 + 450 * (r - 1) and its label 50 lower: row 3 is at 1200 and
    // 1250. Tab indexes run on without gaps through label, entry and, for SFC, the button, so the
    // label comes right before its entry.
    const Expect rows[] = {
        {u"lblEntradaTexto", 1, {210, 350, 45, 195}, 0},
        {u"txtEntradaParametro", 1, {3330, 300, 4605, 315}, 1},
        {u"lblEntradaTexto", 2, {210, 800, 45, 195}, 2},
        {u"txtEntradaParametro", 2, {3330, 750, 4605, 315}, 3},
        {u"cmdEscogerFichero", 2, {7980, 750, 495, 315}, 4},
        {u"lblEntradaTexto", 3, {210, 1250, 45, 195}, 5},
        {u"cboLista", 3, {3330, 1200, 4605, 315}, 6},
    };
    for (const Expect& e : rows) {
        const std::string what = rt::toUtf8(e.name) + "(" + std::to_string(e.index) + ")";
        const Control* c = f.find(e.name, e.index);
        // Asserted, because the pointer is used in the next checks.
        ASSERT_TRUE(c) << what;
        expectPlace(*c, e.place, what);
        EXPECT_EQ(c->tabIndex(), e.tab) << what;
        EXPECT_TRUE(c->visible) << what;
        EXPECT_EQ(c->container, u"fra") << what;
    }
    // Only the elements a row needs.
    EXPECT_FALSE(f.find(u"cmdEscogerFichero", 1));
    // A PRI row has a list in place of the text box, under the same index as its label.
    EXPECT_FALSE(f.find(u"txtEntradaParametro", 3));
    EXPECT_FALSE(f.find(u"lblEntradaTexto", 4));
    EXPECT_FALSE(f.find(u"cboLista", 1));
    EXPECT_EQ(f.at(u"lblEntradaTexto", 1).caption, u"Idioma:");
    EXPECT_EQ(f.at(u"lblEntradaTexto", 2).caption, u"Fichero de datos:");
    EXPECT_EQ(f.at(u"lblEntradaTexto", 3).caption, u"Impresora:");
    // The tag carries the parameter name, not the INI key: row 2 has F_DATOS and not FICHERODATOS.
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).tag, u"IDIOMA");
    EXPECT_EQ(f.at(u"txtEntradaParametro", 2).tag, u"F_DATOS");
    EXPECT_EQ(f.at(u"cboLista", 3).tag, u"IMPRESORA");
    EXPECT_FALSE(f.at(u"cmdEscogerFichero", 2).picture.empty());

    EXPECT_EQ(f.height, 2750);
    // 60 + 3 * 450 = 1410, and Cancelar stays 450 below it.
    EXPECT_EQ(f.at(u"cmdAceptar").top, 1410);
    EXPECT_EQ(f.at(u"cmdCancelar").top, 1860);
    EXPECT_EQ(f.at(u"fra").height, 1750);
    // Centred on the screen.
    const ui::Size screen = ui::screenSize();
    // Uses the final height, so the dialog has to be centred after it has been sized.
    EXPECT_EQ(f.left, (screen.width - f.width) / 2);
    EXPECT_EQ(f.top, (screen.height - f.height) / 2);
}

TEST_F(Dialogo, RowLimit) {
    struct Case {
        int rows;
        bool ok;
    };
    // The height is a signed 16-bit number. 69 rows need 69 * 450 + 1400 = 32450, which fits; 70
    // need 32900, past 32767.
    for (const Case c : {Case{69, true}, Case{70, false}, Case{200, false}}) {
        std::string lines;
        // TXT and SFC alternate; both have a text box, so each row can be found under its own
        // index in txtEntradaParametro.
        for (int i = 0; i < c.rows; ++i)
            lines += "N|TXT|S|K" + std::to_string(i) + "|P" + std::to_string(i) + "|" + std::to_string(i) +
                     "|Fila|v|" + (i % 2 ? "SFC" : "TXT") + "\r\n";
        const auto file = dir.write("PAR_ENTRADA.TXT", lines);
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        // Loading has no such limit: 200 definitions load, and the failure belongs to the dialog
        // alone.
        ASSERT_TRUE(gestor->booInicializar());
        boxes.boxes().clear();

        auto& d = dialogo();
        EXPECT_EQ(d.booCrearControles(), c.ok) << c.rows;
        if (c.ok) {
            EXPECT_EQ(d.form().height, 69 * 450 + 1400);
            // The last row starts at 300 + 68 * 450 = 30900.
            EXPECT_EQ(d.form().at(u"txtEntradaParametro", 69).top, 300 + 68 * 450);
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.rows;
        EXPECT_EQ(boxes.boxes()[0].prompt, u"Overflow");
        EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKCancel);
        EXPECT_EQ(boxes.boxes()[0].title, u"booCrearControles");

        // The manager never shows a half-made dialog and fails.
        boxes.boxes().clear();
        // Would accept the dialog if it were shown; the count of 0 below proves that it was not.
        Usuario user([](ui::Form& f) { pulsar(f, u"cmdAceptar"); });
        bool aceptado = false;
        EXPECT_FALSE(gestor->booCargarParametros(aceptado));
        // The argument comes back true although the call failed and nobody accepted anything. A
        // caller must test the result before it looks at this flag.
        EXPECT_TRUE(aceptado);
        EXPECT_EQ(user.shown, 0);
        EXPECT_EQ(gestor->colValoresParametros()->Count(), 0);
        EXPECT_FALSE(std::filesystem::exists(ini));
        // One box in total, so the manager adds none of its own to the dialog's.
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
}

TEST_F(Dialogo, PrefillFromTheIniOrTheDefault) {
    // A value of blanks and an empty one count as missing and give way to the default. Quotes are
    // removed, but the blanks inside them are kept.
    testsupport::writeFile(ini,
                           "[Parametros]\r\nIDIOMA=E\r\nBLANCO=   \r\nVACIO=\r\nCITADO=\"  con blancos  \"\r\n");
    // Two definitions share the key IDIOMA in different sections. The INI has only the first
    // section, so the second one must show its default and not "E".
    ASSERT_TRUE(cargar({
        u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|BLANCO|BLANCO|2|Blanco|por defecto|TXT",
        u"N|TXT|Parametros|VACIO|VACIO|3|Vacío|  def  |SFC",
        u"N|TXT|Parametros|FALTA|FALTA|4|Falta|$(PRINTER)|TXT",
        u"N|TXT|OTRA|IDIOMA|OTRA|5|Otra sección|otra|TXT",
        u"N|TXT|Parametros|CITADO|CITADO|6|Citado|x|TXT",
    }));
    auto& d = dialogo();
    ASSERT_TRUE(d.booCrearControles());
    std::vector<Str> shown;
    // The third default is shown as "def" because the fields were trimmed when the definitions
    // were loaded.
    for (int16_t i = 1; i <= 6; ++i) shown.push_back(d.form().at(u"txtEntradaParametro", i).text());
    // The default is shown as written, "$(PRINTER)" included.
    EXPECT_EQ(shown, (std::vector<Str>{u"E", u"por defecto", u"def", u"$(PRINTER)", u"otra", u"  con blancos  "}));
}

TEST_F(Dialogo, AceptarWritesTheShownKeysAndCollects) {
    // The comment line and the key AJENA belong to nobody here and have to survive the writing.
    testsupport::writeFile(ini, "; propio\r\n[Parametros]\r\nIDIOMA=C\r\nAJENA=queda\r\n");
    // SIN_FILA makes no row, so in the script below text box 3 is COPIAS and text box 4 is VACIA.
    ASSERT_TRUE(cargar({
        u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
        u"N|TXT|Parametros|FICHERODATOS|F_DATOS|2|Datos|DATOS.TXT|SFC",
        u"N|TXT|Parametros|VDM_NO|SIN_FILA|3|Sin fila|porque no|NADA",
        u"S|NUM|Copias|COPIAS|COPIAS|4|Copias|1|TXT",
        u"N|TXT|Parametros|VACIA|VACIA|5|Vacía|el defecto|TXT",
    }));
    Usuario user([](ui::Form& f) {
        // A failed assertion here leaves the lambda and not the test; the counts after the call
        // then show the rest.
        ASSERT_TRUE(f.visible());
        f.at(u"txtEntradaParametro", 1).setText(u"  E  ");
        f.at(u"txtEntradaParametro", 2).setText(u"C:\\DATOS\\UNO.TXT");
        f.at(u"txtEntradaParametro", 3).setText(u"3");
        f.at(u"txtEntradaParametro", 4).setText(u"");
        // Enter presses Aceptar.
        f.pressEnter();
        // Accepting hides the form, and that is what ends the modal show.
        EXPECT_FALSE(f.visible());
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
    EXPECT_EQ(textos(*gestor->colValoresParametros()),
              (std::vector<Str>{u"E", u"C:\\DATOS\\UNO.TXT", u"porque no", u"3", u"el defecto"}));
    // Looked up by the name SIN_FILA, without case; VDM_NO is merely its INI key.
    EXPECT_EQ(gestor->strParametro(u"sin_fila"), u"porque no");
    Str error;
    // COPIAS is a required number, so this passes because the typed 3 was collected.
    EXPECT_TRUE(gestor->booValidarParametros(error)) << rt::toUtf8(error);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, ALongValueIsShownWrittenBackAndCollectedWhole) {
    // A path of 300 characters: accepting the dialog unchanged must not cut
    // it in the INI to the 254 that an ordinary read gives.
    const std::string largo = "C:\\" + std::string(200, 'D') + "\\" + std::string(95, 'F') + ".TXT";
    // The path has 3 + 200 + 1 + 95 + 4 = 303 characters, well past 254, so a cut at any of the
    // three stages below would show.
    const std::string bytes = "[Parametros]\r\nFICHERODATOS=" + largo + "\r\n";
    testsupport::writeFile(ini, bytes);
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|FICHERODATOS|F_DATOS|1|Datos|DATOS.TXT|SFC"}));
    Usuario user([&](ui::Form& f) {
        // First stage: the prefill reads the whole value.
        EXPECT_EQ(f.at(u"txtEntradaParametro", 1).text(), rt::fromUtf8(largo));
        f.pressEnter();
    });
    bool aceptado = false;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_EQ(user.shown, 1);
    EXPECT_TRUE(aceptado);
    // Second stage: what was shown is written back unchanged, so the file is the same byte for
    // byte.
    EXPECT_EQ(iniBytes(), bytes);
    // Third stage: the read after the writing also takes the whole value.
    EXPECT_EQ(gestor->strParametro(u"F_DATOS"), rt::fromUtf8(largo));
}

// Uses the dialog without the manager. Its own collection holds the texts as they stand in the
// boxes, blanks included; the trimmed values seen elsewhere come from the manager reading the INI
// again.
TEST_F(Dialogo, WhatTheDialogKeeps) {
    ASSERT_TRUE(cargar({u"N|TXT|P|A|A|1|A|uno|TXT", u"N|TXT|P|B|B|2|B|dos|SFC"}));
    auto& d = dialogo();
    ASSERT_TRUE(d.booCrearControles());
    d.form().at(u"txtEntradaParametro", 2).setText(u" otro ");
    // A modeless show does not wait, so the handler can be called directly afterwards, and the
    // form is visible before Aceptar has to hide it.
    d.form().showModeless();
    d.cmdAceptar_Click();
    EXPECT_TRUE(d.booAceptar);
    EXPECT_FALSE(d.form().visible());
    EXPECT_EQ(textos(*d.colValores), (std::vector<Str>{u"uno", u" otro "}));
    // The values are keyed by parameter name, without case.
    EXPECT_TRUE(d.colValores->Exists(u"b"));
    EXPECT_TRUE(d.escriturasFallidas().empty());
}

TEST_F(Dialogo, CancelLeavesTheIniAlone) {
    // Spaces around the equals sign, a blank line and no line end at the close: a file that was
    // read and written again would hardly keep all of these.
    const std::string before = "[Parametros]\r\nIDIOMA = C \r\n;nota\r\n\r\nOTRA=1";
    testsupport::writeFile(ini, before);
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT",
                        u"N|TXT|Parametros|DATOS|F_DATOS|2|Datos|D|SFC"}));
    // A value from before, to show that a cancelled call also leaves the values empty and does not
    // bring the old ones back.
    gestor->strParametro(u"ANTERIOR", u"x");
    // The Cancelar button, closing the window and a show that ends without an answer must all have
    // the same effect.
    for (int how = 0; how < 3; ++how) {
        Usuario user([how](ui::Form& f) {
            f.at(u"txtEntradaParametro", 1).setText(u"cambiado");
            f.at(u"txtEntradaParametro", 2).setText(u"otro");
            if (how == 0) pulsar(f, u"cmdCancelar");
            if (how == 1) f.close();
            // how 2: nobody answers and the show ends.
        });
        // Starts true, so the call itself has to set it to false.
        bool aceptado = true;
        // Cancelling is not a failure: the result stays true and the flag alone tells that nothing
        // was accepted.
        EXPECT_TRUE(gestor->booCargarParametros(aceptado)) << how;
        EXPECT_FALSE(aceptado) << how;
        EXPECT_EQ(gestor->colValoresParametros()->Count(), 0) << how;
        EXPECT_EQ(iniBytes(), before) << how;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dialogo, FileButton) {
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|DATOS|F_DATOS|1|Datos|DATOS.TXT|SFC"}));
    auto& d = dialogo();
    ASSERT_TRUE(d.booCrearControles());
    // No script is needed, since the form is clicked directly; this object supplies the answers of
    // the file chooser.
    Usuario chooser;
    // The answers are used in order: first a cancelled choice, then a path.
    chooser.forms().files = {std::nullopt, Str(u"/datos/otro fichero.txt")};
    ui::Form& f = d.form();
    f.click(f.at(u"cmdEscogerFichero", 1));  // cancelled
    // A cancelled choice leaves the text that was there.
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).text(), u"DATOS.TXT");
    f.click(f.at(u"cmdEscogerFichero", 1));
    // The button fills the text box with the same index, and a path with a blank in it arrives
    // whole.
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).text(), u"/datos/otro fichero.txt");
    ASSERT_EQ(chooser.forms().fileAsks.size(), 2u);
    EXPECT_EQ(chooser.forms().fileAsks[0].title, u"Seleccione un Archivo");
    EXPECT_EQ(chooser.forms().fileAsks[0].filter, u"*.*");

    // Focus selects the whole text.
    f.showModeless();
    // Focus runs the handler that selects the text, so typing replaces the old path.
    ASSERT_TRUE(f.setFocus(f.at(u"txtEntradaParametro", 1)));
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).selStart, 0);
    // The chosen path "/datos/otro fichero.txt" has 23 characters, so the selection covers it
    // completely.
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).selLength, 23);
    f.hide();
}

TEST_F(Dialogo, RefusedWriteFailsInsteadOfCollectingStaleValues) {
    // Both keys hold an old value, so a key that was not written can be told from one that was.
    testsupport::writeFile(ini, "[Parametros]\r\nUNO=viejo\r\nDOS=viejo\r\n");
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|UNO|UNO|1|Uno|d|TXT", u"N|TXT|Parametros|DOS|DOS|2|Dos|d|TXT"}));
    Usuario user([](ui::Form& f) {
        f.at(u"txtEntradaParametro", 1).setText(u"nuevo");
        f.at(u"txtEntradaParametro", 2).setText(u"nuevo");
        // The second write is refused.
        rt::faults::arm(rt::faults::Op::Rename, 61, 1);
        // The fault is armed just before this click, so file work done earlier, such as the
        // prefill, does not use it up.
        pulsar(f, u"cmdAceptar");
        // Disarmed at once, so that the manager's later file work and the checks below run
        // normally.
        rt::faults::disarm();
    });
    bool aceptado = false;
    EXPECT_FALSE(gestor->booCargarParametros(aceptado));
    // The user did accept, so the flag is true while the result is false.
    EXPECT_TRUE(aceptado);
    // The writes are separate and the first is not undone, so after a failure the INI can hold a
    // mixture of new and old values.
    EXPECT_EQ(iniBytes(), "[Parametros]\r\nUNO=nuevo\r\nDOS=viejo\r\n");
    // Reading the INI back here would give "viejo" for DOS, where the user typed "nuevo"; the
    // values are left empty instead.
    EXPECT_EQ(gestor->colValoresParametros()->Count(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The message names the INI key that was refused and the file.
    EXPECT_EQ(boxes.boxes()[0].prompt, u"No se ha podido escribir la entrada 'DOS' en el fichero de parámetros '" +
                                           sys(ini) + u"'");
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Parámetros");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
}

TEST_F(Dialogo, ACallEmptiesTheValuesFirst) {
    ASSERT_TRUE(cargar({u"N|TXT|Parametros|UNO|UNO|1|Uno|d|TXT"}));
    // Stored under a name that has no definition, so the dialog has no way of replacing it.
    gestor->strParametro(u"OTRO", u"x");
    Usuario user([](ui::Form& f) { pulsar(f, u"cmdAceptar"); });
    bool aceptado = false;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    // The INI did not exist, so the box shows the default "d", which Aceptar writes and the
    // manager collects. OTRO is gone because the values are emptied before the new ones are added.
    EXPECT_EQ(textos(*gestor->colValoresParametros()), (std::vector<Str>{u"d"}));
    EXPECT_FALSE(gestor->colValoresParametros()->Exists(u"OTRO"));
}

}  // namespace
