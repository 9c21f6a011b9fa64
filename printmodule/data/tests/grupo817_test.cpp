// The group tree without its content file: error flags, sub-groups, the
// value list and the master.
#include <gtest/gtest.h>

#include "camino_prueba.h"
#include "clsGrupo817.h"

namespace {

using torvalen::clsGrupo817;

// The tree is four levels deep, raiz, declaracion, expediente, modelo, with otra beside
// declaracion. A raised flag climbs from the leaf through each parent, so an error in one
// sub-group marks everything that contains it.
TEST(Grupo817, ErrorFlagReachesEveryAncestorOnceAndIsNeverLowered) {
    camino::Servicios s;
    auto raiz = rt::makeRef<clsGrupo817>();
    auto declaracion = raiz->objNuevoSubGrupo();
    auto expediente = declaracion->objNuevoSubGrupo();
    auto modelo = expediente->objNuevoSubGrupo();
    auto otra = raiz->objNuevoSubGrupo();

    // Giving false before any error changes nothing. Given again after true, it is ignored, so the
    // flag latches for the life of the group.
    modelo->booError(false);
    EXPECT_FALSE(modelo->booError());
    EXPECT_FALSE(raiz->booError());

    modelo->booError(true);
    for (const auto& g : {modelo, expediente, declaracion, raiz}) EXPECT_TRUE(g->booError());
    // otra shares the parent but is not on the path from modelo, so the flag must not come back
    // down from raiz into other branches.
    EXPECT_FALSE(otra->booError());

    modelo->booError(false);
    EXPECT_TRUE(modelo->booError());
    EXPECT_TRUE(raiz->booError());
    EXPECT_TRUE(s.cajas->boxes.empty());
}

TEST(Grupo817, SubGroupsByPosition) {
    camino::Servicios s;
    auto raiz = rt::makeRef<clsGrupo817>();
    EXPECT_EQ(raiz->intIndex(), 0);
    EXPECT_EQ(raiz->intSubGrupos(), 0);
    auto uno = raiz->objNuevoSubGrupo();
    auto dos = raiz->objNuevoSubGrupo();
    auto tres = raiz->objNuevoSubGrupo();
    EXPECT_EQ(raiz->intSubGrupos(), 3);
    EXPECT_EQ(dos->intIndex(), 2);
    EXPECT_EQ(dos->objGrupoPadre(), raiz.get());
    // Positions count from 1, with 0 kept for a group that has no parent. With three sub-groups, 0
    // and 4 both fall outside and give null without a message.
    EXPECT_EQ(raiz->objSubGrupo(3), tres);
    EXPECT_EQ(raiz->objSubGrupo(0), nullptr);
    EXPECT_EQ(raiz->objSubGrupo(4), nullptr);
    EXPECT_EQ(raiz->colSubGrupos()->Count(), 3);
    EXPECT_TRUE(s.cajas->boxes.empty());

    // The count is taken before the removal because the test itself holds a reference to dos. Only
    // the parent's single reference may go, so the test compares the difference and not a fixed
    // number.
    const int32_t referencias = dos->refCount();
    EXPECT_EQ(raiz->intBorrarSubGrupos(), 3);
    EXPECT_EQ(raiz->intSubGrupos(), 0);
    EXPECT_EQ(dos->refCount(), referencias - 1);
    // A dropped group held elsewhere no longer reaches its parent.
    EXPECT_EQ(dos->objGrupoPadre(), nullptr);
    dos->booError(true);
    EXPECT_FALSE(raiz->booError());
}

// The child does not keep its parent alive. When padre goes at the end of the inner block, the
// child's link has to become null, or raising the error afterwards would follow a dangling
// pointer.
TEST(Grupo817, SubGroupOutlivingItsParent) {
    camino::Servicios s;
    rt::Ref<clsGrupo817> hijo;
    {
        auto padre = rt::makeRef<clsGrupo817>();
        hijo = padre->objNuevoSubGrupo();
    }
    EXPECT_EQ(hijo->objGrupoPadre(), nullptr);
    hijo->booError(true);
    EXPECT_TRUE(hijo->booError());
}

TEST(Grupo817, ValueListAndMaster) {
    camino::Servicios s;
    s.cargar();
    auto raiz = rt::makeRef<clsGrupo817>();
    EXPECT_FALSE(raiz->booConValores());
    EXPECT_EQ(raiz->objMaestroDatos(), nullptr);

    raiz->objMaestroDatos(s.maestro);
    // The child is created after raiz was given the master, and answers with that same master
    // although none was set on it directly.
    auto hijo = raiz->objNuevoSubGrupo();
    EXPECT_FALSE(hijo->booConValores());
    // Asking for the master points it at the group's list, which it binds.
    EXPECT_EQ(hijo->objMaestroDatos(), s.maestro);
    EXPECT_EQ(s.maestro->objValores(), hijo->objValores());
    EXPECT_TRUE(hijo->booConValores());
    EXPECT_FALSE(raiz->booConValores());
    // The value lands in the list of hijo, because that was the last group asked for the master.
    s.maestro->objDato_Nombre(u"NIF_DEC")->booAddValor(u"16254987J");

    // Called only for its side effect of switching lists. NIF_DEC disappears while the list of
    // raiz is current and comes back with the list of hijo, so code must ask its own group for the
    // master before reading or writing.
    raiz->objMaestroDatos();
    EXPECT_EQ(s.maestro->objValores(), raiz->objValores());
    EXPECT_FALSE(s.tieneValor(u"NIF_DEC"));
    hijo->objMaestroDatos();
    EXPECT_EQ(s.valor(u"NIF_DEC"), u"16254987J");
    EXPECT_TRUE(s.cajas->boxes.empty());
}

TEST(Grupo817, ContentFileOperationsWithoutAFile) {
    camino::Servicios s;
    auto raiz = rt::makeRef<clsGrupo817>();
    EXPECT_FALSE(raiz->booPrintSalidaPDF(u"0817"));
    EXPECT_FALSE(raiz->booFinSalidaPDF());
    EXPECT_FALSE(raiz->booFinArchivo(0));
    EXPECT_EQ(raiz->strNF_Salida(), u"");
    EXPECT_TRUE(s.cajas->boxes.empty());
}

}  // namespace
