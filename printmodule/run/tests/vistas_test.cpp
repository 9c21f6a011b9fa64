// The progress window and the destination dialog drawn on the forms layer:
// their controls, what a refresh changes, a click heard only inside a
// refresh, the dialog answered as a user would, and a photograph of the
// progress window on a real X server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <set>

#include "FuncionesBasicas.h"
#include "Main_Codigo.h"
#include "Vistas.h"
#include "print/recording.h"
#include "rt/app.h"
#include "clsFicherosSalida.h"
#include "run_prueba.h"
#include "testsupport/env.h"
#include "ui/forms.h"
#include "ui/qtapp.h"
#include "ui/qtforms.h"
#include "vista_prueba.h"

namespace {

using namespace std::chrono_literals;
using prueba::Str;
using torvalen::clsFormProceso;

// Each test gets a fresh progress window in f with its texts set and the manual clock behind it,
// so a refresh sees exactly the time the test has moved. SetUp installs the Qt forms layer; a test
// may swap in another one before anything is shown, because TearDown puts back the layer found at
// the start, not the Qt one.
class VistaProceso : public prueba::Ejecucion {
protected:
    std::shared_ptr<ui::FormBackend> anterior;
    prueba::RelojManual reloj;
    rt::Ref<clsFormProceso> f;

    void SetUp() override {
        // The base goes first: it makes the scratch folder, the recorded message boxes and the
        // global objects that the rest relies on.
        prueba::Ejecucion::SetUp();
        // Qt widgets need a live application object, so without one the test stops here.
        ASSERT_TRUE(ui::qtApp());
        anterior = ui::setFormBackend(std::make_shared<ui::QtForms>());
        torvalen::InstalarVistas();
        f = rt::makeRef<clsFormProceso>();
        // The clock function keeps the address of the fixture's reloj, which must therefore
        // outlive f; TearDown releases f while reloj still exists.
        f->objReloj(reloj.reloj());
        f->booActivo(true);
        f->strTitulo(u"Impresi\u00F3n de autoliquidaciones");
        f->strMensaje(u"Iniciando el proceso...");
        f->strPie(u"pie");
        f->strCancel_Caption(u"&Cancelar");
        f->strMensaje_Cancelacion(u"\u00BFDesea cancelar el proceso?");
        f->booBoton_Cancelar(true);
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes while its view factory, forms layer and globals
        // still stand, and the base, which deletes the folder and tears down the globals, goes
        // last.
        f.reset();
        clsFormProceso::setFabricaVista({});
        torvalen::frmSeleccionarUnidad::setFabricaVista({});
        ui::setFormBackend(anterior);
        prueba::Ejecucion::TearDown();
    }
    // Dereferences the window's view without a check, so tests call it only after Mostrar.
    ui::Form& form() { return *torvalen::formularioDe(*f->objVista()); }
};

TEST_F(VistaProceso, ShownModelessCentredOnTopWithItsTexts) {
    f->Mostrar();
    ui::Form& w = form();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(w.modal());
    EXPECT_TRUE(w.topMost);
    EXPECT_FALSE(w.showInTaskbar);
    EXPECT_EQ(w.innerWidth(), 4935);
    EXPECT_EQ(w.innerHeight(), 1770);
    // The centre is worked out from the outer size, with the same whole-number halving expected of
    // the view; the inner size checked above leaves out the frame.
    const ui::Size pantalla = ui::screenSize();
    EXPECT_EQ(w.left, (pantalla.width - w.width) / 2);
    EXPECT_EQ(w.top, (pantalla.height - w.height) / 2);
    EXPECT_EQ(w.caption, u"Impresi\u00F3n de autoliquidaciones");
    EXPECT_EQ(w.at(u"cmdCancelar").caption, u"&Cancelar");
    EXPECT_TRUE(w.at(u"cmdCancelar").visible);
    EXPECT_EQ(w.at(u"LblMensaje").caption, u"Iniciando el proceso...");
    EXPECT_EQ(w.at(u"LblMensaje").foreColour, 0x0000C0u);
    EXPECT_EQ(w.at(u"lblPie").foreColour, 0x800000u);
    EXPECT_EQ(w.mousePointer, ui::vbHourglass);
    EXPECT_EQ(w.at(u"cmdCancelar").mousePointer, ui::vbArrow);
    ASSERT_TRUE(ui::qtWidgetOf(w));
    EXPECT_TRUE(ui::qtWidgetOf(w)->isVisible());

    // A second later: the time and the first frame of state 1.
    reloj.avanzar(1s);
    f->Actualizar();
    EXPECT_EQ(w.at(u"LblHora").caption, u"00:00:01");
    EXPECT_EQ(w.at(u"imgIcono").picture.argb, w.at(u"imgIniciar", 0).picture.argb);
    f->intEstado(2);
    reloj.avanzar(1s);
    f->Actualizar();
    // Frame 1, not 0: the frame count carries on from the first refresh when the state changes
    // from 1 to 2.
    EXPECT_EQ(w.at(u"imgIcono").picture.argb, w.at(u"imgLeer", 1).picture.argb);
    // Shows that the two states have different pictures; if they were equal, the check above would
    // also pass with the icon of the wrong state.
    EXPECT_NE(w.at(u"imgLeer", 1).picture.argb, w.at(u"imgIniciar", 1).picture.argb);
    f->booBoton_Cancelar(false);
    EXPECT_FALSE(w.at(u"cmdCancelar").visible);
    f->Ocultar();
    EXPECT_FALSE(w.visible());
}

TEST_F(VistaProceso, AClickIsHeardOnlyInsideARefresh) {
    f->Mostrar();
    // The answer is queued beforehand, since the question is asked inside Actualizar and nobody is
    // there to press Yes.
    cajas->answers = {ui::vbYes};
    QWidget* boton = ui::qtWidgetOf(form(), &form().at(u"cmdCancelar"));
    ASSERT_TRUE(boton);
    // The click waits among the window's events until the next refresh.
    QMetaObject::invokeMethod(qobject_cast<QAbstractButton*>(boton), "click", Qt::QueuedConnection);
    // A queued call is only posted, so no question has been asked yet; a direct click would have
    // run the button's slots at once.
    EXPECT_TRUE(cajas->boxes.empty());
    EXPECT_FALSE(f->booCancelado());
    f->Actualizar();
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].prompt, u"\u00BFDesea cancelar el proceso?");
    EXPECT_TRUE(f->booCancelado());
}

TEST_F(VistaProceso, WithoutADisplayNothingIsDrawnAndNothingWaits) {
    // Replaces the Qt layer before the window is shown. The form still keeps its captions, so the
    // elapsed time can be read, but no widget stands behind it.
    ui::setFormBackend(std::make_shared<ui::HeadlessForms>());
    f->Mostrar();
    reloj.avanzar(1s);
    f->Actualizar();
    EXPECT_EQ(form().at(u"LblHora").caption, u"00:00:01");
    EXPECT_FALSE(ui::qtWidgetOf(form()));
}

TEST_F(VistaProceso, TheDestinationDialogAsAUserAnswersIt) {
    auto guion = std::make_shared<ui::ScriptedForms>();
    ui::setFormBackend(guion);
    prueba::fs::create_directory(dir / "A");
    testsupport::ScopedDriveMap mapa(rt::fromUtf8("A=" + (dir / "A").string()));
    // Proof that the hook ran: without it, the checks inside would be skipped unnoticed. It is
    // only compared with null afterwards, as the dialog may be gone by then.
    ui::Form* visto = nullptr;
    guion->whileModal = [&](ui::Form& d) {
        visto = &d;
        EXPECT_EQ(d.caption, u"Seleccionar Unidad de Destino");
        EXPECT_TRUE(d.topMost);
        EXPECT_EQ(d.width, 4575);
        EXPECT_EQ(d.height, 2280);
        EXPECT_EQ(d.at(u"lblTotalDiscos").caption, u"1.44 MB Diskette 1/1");
        EXPECT_EQ(d.at(u"cmdAceptar").font->name, u"Small Fonts");
        EXPECT_TRUE(d.at(u"cmdAceptar").isDefault);
        ui::Control& lista = d.at(u"cboUnidad");
        ASSERT_GE(lista.items.size(), 2u);
        EXPECT_EQ(lista.listIndex(), 0);
        lista.setListIndex(0);  // "a: [...]"
        d.click(d.at(u"cmdAceptar"));
    };
    prueba::escribir(dir / "DATOS.TXT", "0817\r\n");
    torvalen::clsFicherosSalida s;
    s.strFicheroDisco = prueba::u16(dir / "DATOS.TXT");
    s.strFicheroSalida = u"TRANSMIN";
    int16_t n = 0;
    EXPECT_TRUE(s.booMostrar(n, u""));
    EXPECT_TRUE(visto);
    EXPECT_EQ(prueba::leer(dir / "A" / "TRANSMIN"), "0817\r\n");
    EXPECT_EQ(guion->pointer, ui::vbDefault);

    // Closed by its close box: cancelled.
    guion->whileModal = [](ui::Form& d) { d.close(); };
    // Written again so that the source is there whatever the accepted run did with it; the last
    // check then shows that cancelling leaves it in place.
    prueba::escribir(dir / "DATOS.TXT", "0817\r\n");
    EXPECT_FALSE(s.booMostrar(n, u""));
    EXPECT_FALSE(s.BooAceptar);
    EXPECT_TRUE(prueba::fs::exists(dir / "DATOS.TXT"));
}

// Dialog mode with the parameter manager's own dialog drawn offscreen and
// answered from the event loop by a timer, as a user would: KX_PAR.INI is
// written by the dialog and read as the run INI, and the run goes on.
TEST_F(VistaProceso, DialogModeAnsweredByATimerOffscreen) {
    print::TestPrinters impresoras;
    Main_Codigo::setFabricaGestor({});
    // The application path is the scratch folder, so the tables and images have to be under it for
    // the run to find them.
    for (const char* carpeta : {"_TAB", "_IMP"}) {
        prueba::fs::create_directory(dir / carpeta);
        for (const auto& e : prueba::fs::directory_iterator(prueba::fs::path(PM_SAMPLES_DIR) / carpeta))
            prueba::fs::copy_file(e.path(), dir / carpeta / e.path().filename());
    }
    prueba::fs::create_directory(dir / "DEST");
    prueba::fs::create_directory(dir / "_PRN");
    // The data file the dialog offers: TRANSMIN on drive A:.
    testsupport::ScopedDriveMap mapa(rt::fromUtf8("A=" + dir.string()));
    prueba::escribir(dir / "TRANSMIN", prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
    // One parameter per line, fields parted by bars. The eighth field is the value offered: it is
    // empty for the two files and the DEST folder for UNIDAD, which is what the INI must hold at
    // the end.
    prueba::escribir(dir / "_PRN" / "PAR_ENTRADA.TXT",
                     "S|TXT|Parametros|FICHERODATOS|F_DATOS|1|Fichero de datos||SFC\r\n"
                     "S|TXT|Parametros|FICHEROERRORES|F_ERRORES|2|Fichero de errores||SFC\r\n"
                     "N|TXT|Parametros|UNIDAD|UNIDAD|3|Unidad|" + prueba::win(dir / "DEST") + "|TXT\r\n");
    // The user accepts what the dialog offers.
    bool respondido = false;
    // Has no parent, so the handler deletes it. The handler refers to locals of this test and must
    // be stopped before they go; this local also hides the fixture's clock of the same name.
    auto* reloj = new QTimer;
    reloj->setInterval(20);
    int vueltas = 0;
    QObject::connect(reloj, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // Waits for a visible modal window. Ticks are counted only while there is none, and at the
        // 250th, about 5 seconds at 20 ms each, the wait is given up.
        if (!(w && w->isVisible()) && ++vueltas < 250) return;
        reloj->stop();
        reloj->deleteLater();
        if (!w) return;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("Aceptar")) {
                // Noted before the click, because the click can close the dialog; the handler
                // returns straight after it and touches no further button.
                respondido = true;
                b->click();
                return;
            }
        // A modal window without a visible Aceptar is closed, since its event loop would otherwise
        // hold Main for good.
        w->close();
    });
    reloj->start();
    rt::setCommand(Str());
    Main_Codigo::Main();
    rt::setCommand(std::nullopt);
    EXPECT_TRUE(respondido);
    const prueba::fs::path ini = dir / "KX_PAR.INI";
    // The default text tells a missing key from one that is present but empty.
    const auto clave = [&](const Str& k) {
        return FuncionesBasicas::INI_strLeerString(prueba::u16(ini), u"Parametros", k, u"(nada)");
    };
    EXPECT_EQ(clave(u"FICHERODATOS"), u"A:\\TRANSMIN");
    EXPECT_EQ(clave(u"UNIDAD"), rt::fromUtf8(prueba::win(dir / "DEST")));
    EXPECT_EQ(clave(u"FINPROCESO"), u"S");
    EXPECT_EQ(clave(u"CODIGOERROR"), u"0");
    EXPECT_EQ(prueba::leer(dir / "DEST" / "TRANSMIN"), prueba::leer(PM_SAMPLES_DIR "/DATOS817.TXT"));
}

// Under xvfb-run (see CMakeLists.txt) the window is drawn on a real X server
// and photographed.
TEST_F(VistaProceso, ScreenshotUnderXvfbIsNotBlank) {
    if (!std::getenv("M817_XVFB_SCREENSHOT")) GTEST_SKIP() << "runs under xvfb-run as pm_run_progress_screenshot";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    f->Mostrar();
    reloj.avanzar(1s);
    f->Actualizar();
    // The window system maps and paints the window asynchronously; 300 ms of event handling lets
    // that finish before the screen is grabbed.
    QEventLoop asentar;
    QTimer::singleShot(300, &asentar, &QEventLoop::quit);
    asentar.exec();
    QWidget* ventana = ui::qtWidgetOf(form());
    ASSERT_TRUE(ventana);
    // Window 0 is the whole screen, so the picture shows what the server really displays; it is
    // then cut to the window with its frame.
    const QImage foto = ventana->screen()->grabWindow(0).toImage().copy(ventana->frameGeometry());
    ASSERT_FALSE(foto.isNull());
    // Saved before the colours are counted, so the picture is at hand even when those checks fail.
    if (const char* out = std::getenv("M817_SCREENSHOT_OUT")) foto.save(QString::fromUtf8(out));
    std::set<QRgb> colores;
    int azul = 0;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) {
            // The mask drops the alpha byte, so that pixels are told apart by colour alone.
            const QRgb p = foto.pixel(x, y) & 0xFFFFFF;
            colores.insert(p);
            if (qBlue(p) > 150 && qRed(p) < 60 && qGreen(p) < 60) ++azul;
        }
    // Text, the button and the icon: many colours; the message in dark blue.
    EXPECT_GT(colores.size(), 8u);
    EXPECT_GT(azul, 20);
}

}  // namespace
