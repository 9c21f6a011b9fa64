// The progress window's behaviour with a clock of the test's own.
#include <gtest/gtest.h>

#include "testsupport/boxes.h"
#include "vista_prueba.h"

namespace {

using namespace std::chrono_literals;
using torvalen::clsFormProceso;

// Puts a fresh window under a clock, views and message boxes that the test controls. The three
// recorders are declared before the window, so they are built first and destroyed after it, and
// the window can still reach them while it is being released. SetUp makes the window active but
// does not show it; a test calls Mostrar itself, then moves the clock and calls Actualizar to see
// an effect in v().
class FormProceso : public ::testing::Test {
protected:
    prueba::VistasGrabadas vistas;
    prueba::RelojManual reloj;
    testsupport::RecordedBoxes cajas;
    rt::Ref<clsFormProceso> f = rt::makeRef<clsFormProceso>();
    prueba::VistaGrabada::Estado& v() { return vistas.ultima(); }

    void SetUp() override {
        f->objReloj(reloj.reloj());
        f->booActivo(true);
        f->strTitulo(u"Titulo");
        f->strMensaje_Cancelacion(u"¿Cancelar?");
        f->strCancel_Caption(u"&Cancelar");
    }
};

TEST_F(FormProceso, TwoRefreshesWithinASecondChangeNeitherTimeNorIcon) {
    f->Mostrar();
    EXPECT_EQ(v().caption, u"Titulo");
    EXPECT_EQ(v().cancel, u"&Cancelar");
    EXPECT_TRUE(v().iconos.empty());
    // Exactly 1000 ms is enough for the first step; no icon is set by Mostrar.
    reloj.avanzar(1000ms);
    f->Actualizar();
    ASSERT_EQ(v().iconos.size(), 1u);
    EXPECT_EQ(v().iconos[0], std::make_pair(1, 0));
    EXPECT_EQ(v().hora, u"00:00:01");
    reloj.avanzar(400ms);
    f->strMensaje(u"otro");
    f->Actualizar();
    reloj.avanzar(500ms);
    f->Actualizar();
    // The labels follow every refresh; time and icon only once a second.
    EXPECT_EQ(v().mensaje, u"otro");
    EXPECT_EQ(v().iconos.size(), 1u);
    EXPECT_EQ(v().hora, u"00:00:01");
    // 400 + 500 + 100 ms make a full second since the last step, so the second frame and 00:00:02
    // are due now.
    reloj.avanzar(100ms);
    f->Actualizar();
    EXPECT_EQ(v().iconos.size(), 2u);
    EXPECT_EQ(v().hora, u"00:00:02");
}

TEST_F(FormProceso, FramesRunZeroToThreeAndBackAndAStateRestartsAtOne) {
    f->Mostrar();
    // Six seconds in the initial state 1 give the frames 0, 1, 2, 3, 0, 1.
    for (int i = 0; i < 6; ++i) {
        reloj.avanzar(1s);
        f->Actualizar();
    }
    // State 2 starts at frame 1, not at 0 and not where state 1 stopped.
    f->intEstado(2);
    reloj.avanzar(1s);
    f->Actualizar();
    f->intEstado(3);
    for (int i = 0; i < 4; ++i) {
        reloj.avanzar(1s);
        f->Actualizar();
    }
    const std::vector<std::pair<int, int>> esperado = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 0}, {1, 1},
                                                       {2, 1}, {3, 1}, {3, 2}, {3, 3}, {3, 0}};
    EXPECT_EQ(v().iconos, esperado);
    // A state without icons leaves the icon as it was.
    f->intEstado(7);
    // The refreshes so far are 6 + 1 + 4, one second apart, so this one makes 12 seconds: the time
    // goes on although no icon is added.
    reloj.avanzar(1s);
    f->Actualizar();
    EXPECT_EQ(v().iconos.size(), esperado.size());
    EXPECT_EQ(v().hora, u"00:00:12");
}

TEST_F(FormProceso, ElapsedTimeIsSteadyAcrossMidnightAndWrapsAfterADay) {
    f->Mostrar();
    // Of 25:03:04 the full 24 hours drop out, which leaves 01:03:04.
    reloj.avanzar(std::chrono::hours(25) + 3min + 4s);
    f->Actualizar();
    EXPECT_EQ(v().hora, u"01:03:04");
}

TEST_F(FormProceso, NoThenYesSetsCancelledOnceAndOnlyInsideARefresh) {
    f->Mostrar();
    cajas.answers() = {ui::vbNo, ui::vbYes};
    // A click waits in the view until Actualizar picks it up; reading booCancelado neither asks
    // nor changes anything.
    v().clics = 1;
    EXPECT_FALSE(f->booCancelado());
    f->Actualizar();
    ASSERT_EQ(cajas.boxes().size(), 1u);
    EXPECT_EQ(cajas.boxes()[0].prompt, u"¿Cancelar?");
    EXPECT_EQ(cajas.boxes()[0].style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(cajas.boxes()[0].title, u"Titulo");
    EXPECT_FALSE(f->booCancelado());
    v().clics = 1;
    EXPECT_FALSE(f->booCancelado());
    f->Actualizar();
    EXPECT_TRUE(f->booCancelado());
    EXPECT_EQ(cajas.boxes().size(), 2u);
    // Further clicks ask nothing.
    v().clics = 2;
    f->Actualizar();
    EXPECT_EQ(cajas.boxes().size(), 2u);
    EXPECT_TRUE(f->booCancelado());
}

TEST_F(FormProceso, AnInactiveWindowIsNeverShownNorRefreshed) {
    f->booActivo(false);
    f->Mostrar();
    v().clics = 1;
    reloj.avanzar(5s);
    f->Actualizar();
    EXPECT_EQ(v().cargas, 0);
    EXPECT_EQ(v().mostrada, 0);
    EXPECT_TRUE(v().iconos.empty());
    EXPECT_TRUE(cajas.boxes().empty());
    EXPECT_FALSE(f->booCancelado());
    EXPECT_FALSE(f->booMostrado());
}

TEST_F(FormProceso, RefreshBeforeShowDoesNothing) {
    reloj.avanzar(5s);
    f->Actualizar();
    EXPECT_EQ(v().mostrada, 0);
    EXPECT_TRUE(v().iconos.empty());
}

TEST_F(FormProceso, CancelButtonFollowsItsFlag) {
    // Hidden from the moment the window loads.
    f->booBoton_Cancelar(false);
    f->Mostrar();
    EXPECT_EQ(v().cargas, 1);
    EXPECT_FALSE(v().boton);
    // After loading, a change of the flag reaches the view at once, with no refresh between.
    f->booBoton_Cancelar(true);
    EXPECT_TRUE(v().boton);
    f->booBoton_Cancelar(false);
    EXPECT_FALSE(v().boton);
}

TEST_F(FormProceso, HideAndUnload) {
    f->Mostrar();
    EXPECT_TRUE(v().visible);
    f->Ocultar();
    EXPECT_FALSE(v().visible);
    EXPECT_FALSE(v().descargada);
    // The state is taken while the window exists, since the reset below releases it. Hiding left
    // the view loaded; the release unloads it.
    auto& estado = v();
    f.reset();
    EXPECT_TRUE(estado.descargada);
}

}  // namespace
