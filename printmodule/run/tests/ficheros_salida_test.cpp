// The data file handed over on the destination drive: one file or numbered
// volumes, the destination dialog, and what a failure or a cancel leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "clsFicherosSalida.h"
#include "frmSeleccionarUnidad.h"
#include "rt/faults.h"
#include "run_prueba.h"
#include "testsupport/env.h"

namespace {

using prueba::fs::path;
using prueba::Str;
using torvalen::clsFicherosSalida;
using torvalen::frmSeleccionarUnidad;

// A view that answers the dialog as the test says and keeps what it saw.
struct Respuesta {
    // Left false, the dialog is cancelled, so a test that wants a copy through the dialog must set
    // it.
    bool aceptar = false;
    char16_t letra = u'A';
    Str caption, etiqueta, aceptarTexto, cancelarTexto;
    std::vector<Str> lista;
    int veces = 0;
};

// The view writes into a Respuesta owned by the fixture, so what it saw can still be checked after
// the dialog and the view are gone.
class VistaRespuesta : public torvalen::VistaSeleccionarUnidad {
public:
    explicit VistaRespuesta(Respuesta& r) : r_(r) {}
    // The texts and the list are copied before either button is clicked, so a cancelled dialog is
    // recorded as well.
    void MostrarModal(frmSeleccionarUnidad& f) override {
        ++r_.veces;
        r_.caption = f.Caption;
        r_.etiqueta = f.lblTotalDiscos;
        r_.aceptarTexto = f.cmdAceptar;
        r_.cancelarTexto = f.cmdCancelar;
        r_.lista = f.cboUnidad;
        if (!r_.aceptar) return f.cmdCancelar_Click();
        // An entry looks like "a: [/folder]", so its first character is compared with the
        // lower-cased letter: 'A' finds "a: [...]". With no match the form's own selection stands.
        for (size_t i = 0; i < f.cboUnidad.size(); ++i)
            if (f.cboUnidad[i][0] == rt::LCase(Str(1, r_.letra))[0]) f.cboUnidad_ListIndex = static_cast<int32_t>(i);
        f.cmdAceptar_Click();
    }

private:
    Respuesta& r_;
};

// Lines of n characters, each ended by CR LF.
std::string lineasDe(size_t cuantas, size_t n, char c = 'A') {
    // Line i repeats the letter c + i % 20, 'A' to 'T' by default, so lines lost or swapped
    // between volumes change the contents. The size is cuantas * (n + 2): 1400 lines of 998 give
    // 1,400,000 bytes.
    std::string s;
    s.reserve(cuantas * (n + 2));
    for (size_t i = 0; i < cuantas; ++i) s += std::string(n, static_cast<char>(c + i % 20)) + "\r\n";
    return s;
}

class FicherosSalida : public prueba::Ejecucion {
protected:
    Respuesta respuesta;
    path destino;

    void SetUp() override {
        prueba::Ejecucion::SetUp();
        destino = dir / "DEST";
        prueba::fs::create_directory(destino);
        // The factory refers to this fixture's respuesta, so TearDown has to clear it before the
        // fixture is destroyed.
        frmSeleccionarUnidad::setFabricaVista([this] { return std::make_unique<VistaRespuesta>(respuesta); });
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before its own disarm, and a fault still armed would
        // strike the base's clean-up or the next test.
        rt::faults::disarm();
        frmSeleccionarUnidad::setFabricaVista({});
        prueba::Ejecucion::TearDown();
    }
    // Copies this data file to the destination; the answer, the volumes
    // foreseen in n.
    bool copiar(const std::string& datos, const Str& unidad, int16_t& n, clsFicherosSalida* f = nullptr) {
        prueba::escribir(dir / "DATOS.TXT", datos);
        clsFicherosSalida propio;
        clsFicherosSalida& s = f ? *f : propio;
        s.strFicheroDisco = prueba::u16(dir / "DATOS.TXT");
        s.strFicheroSalida = u"TRANSMIN";
        return s.booMostrar(n, unidad);
    }
    Str unidad() { return rt::fromUtf8(prueba::win(destino)); }
    // Sorted because a directory is listed in no fixed order, while the tests compare whole lists.
    std::vector<std::string> ficheros() {
        std::vector<std::string> r;
        for (const auto& e : prueba::fs::directory_iterator(destino)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    bool quedanDatos() { return prueba::fs::exists(dir / "DATOS.TXT"); }
};

// The foreseen count fits size / 1,400,000 + 1, so exactly 1,400,000 bytes foresee 2 volumes yet
// give one plain TRANSMIN. Above that size the names are numbered, even when a single volume
// results. A volume closes once its lines, counted without CR LF, reach 1,400,000: with lines of
// 998 that takes 1403, since 1402 * 998 = 1,399,196 falls short.
TEST_F(FicherosSalida, VolumeTable) {
    const std::string exacto = lineasDe(1400, 998);             // 1,400,000 bytes
    // The X has no line end in the data but gets CR LF in the volume. The text comes to 1400 * 998
    // + 1 = 1,397,201 characters, below the limit, hence TRANSMIN.001 alone.
    const std::string unoMas = exacto + "X";                    // 1,400,001 bytes
    const std::string tres = lineasDe(3000, 998);               // 3,000,000 bytes
    // Two lines of 700,000 reach the limit exactly and close the first volume, which holds
    // 1,400,004 bytes with the line ends; the third line opens the second.
    const std::string dos = lineasDe(3, 700000);                // two volumes
    const std::string pequeno = "0817990001\r\n0817000002\r\n";  // a small return
    ASSERT_EQ(exacto.size(), 1400000u);
    ASSERT_EQ(tres.size(), 3000000u);
    const struct {
        const char* nombre;
        // The "" of the last case makes a temporary string; brace initialization keeps it alive as
        // long as the table.
        const std::string& datos;
        int16_t previstos;
        std::vector<std::string> volumenes;  // file names, then contents
        std::vector<std::string> contenidos;
    } casos[] = {
        {"exactly one diskette", exacto, 2, {"TRANSMIN"}, {exacto}},
        {"one byte more", unoMas, 2, {"TRANSMIN.001"}, {unoMas + "\r\n"}},
        {"lines reaching the limit", dos, 2, {"TRANSMIN.001", "TRANSMIN.002"},
         {lineasDe(2, 700000), dos.substr(2 * 700002)}},
        {"three million bytes", tres, 3, {"TRANSMIN.001", "TRANSMIN.002", "TRANSMIN.003"},
         {tres.substr(0, 1403 * 1000), tres.substr(1403 * 1000, 1403 * 1000), tres.substr(2806 * 1000)}},
        {"a small return", pequeno, 1, {"TRANSMIN"}, {pequeno}},
        {"an empty data file", "", 1, {"TRANSMIN"}, {""}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Volumes left by the case before would otherwise appear in ficheros().
        prueba::fs::remove_all(destino);
        prueba::fs::create_directory(destino);
        int16_t n = 0;
        clsFicherosSalida s;
        EXPECT_TRUE(copiar(caso.datos, unidad(), n, &s));
        EXPECT_TRUE(s.BooAceptar);
        EXPECT_EQ(n, caso.previstos);
        ASSERT_EQ(ficheros(), caso.volumenes);
        for (size_t i = 0; i < caso.volumenes.size(); ++i)
            EXPECT_TRUE(prueba::leer(destino / caso.volumenes[i]) == caso.contenidos[i]) << caso.volumenes[i];
        EXPECT_FALSE(quedanDatos());
        EXPECT_TRUE(cajas->boxes.empty());
        EXPECT_EQ(respuesta.veces, 0);
    }
}

TEST_F(FicherosSalida, ADriveLetterIsUpperCasedAndGetsItsColon) {
    testsupport::ScopedDriveMap mapa(rt::fromUtf8("A=" + destino.string()));
    int16_t n = 0;
    EXPECT_TRUE(copiar("0817\r\n", u"a", n));
    EXPECT_EQ(ficheros(), std::vector<std::string>{"TRANSMIN"});
    EXPECT_EQ(prueba::leer(destino / "TRANSMIN"), "0817\r\n");
}

// The data is small, so the target is the plain TRANSMIN, the very file being read. Here success
// must not remove the source, as it does elsewhere, because that would destroy the delivered file
// too.
TEST_F(FicherosSalida, ATargetThatIsTheDataFileKeepsIt) {
    // The data file is the destination's TRANSMIN under another spelling,
    // or through a link to its folder.
    prueba::fs::create_directory_symlink(destino, dir / "ENLACE");
    const std::string datos = "0817990001\r\n";
    const struct {
        const char* nombre;
        Str unidad;
    } casos[] = {
        {"other letter case", rt::LCase(unidad())},
        {"through a link", rt::fromUtf8(prueba::win(dir / "ENLACE"))},
        {"with dot components", rt::fromUtf8(prueba::win(dir)) + u"\\.\\DEST"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Written again in each round, so a case that loses the file does not spoil the next.
        prueba::escribir(destino / "TRANSMIN", datos);
        clsFicherosSalida s;
        // The source is spelled "transmin" while the disk holds TRANSMIN, so comparing the two
        // names as text would not show that they are one file.
        s.strFicheroDisco = rt::fromUtf8(prueba::win(destino)) + u"\\transmin";
        s.strFicheroSalida = u"TRANSMIN";
        int16_t n = 0;
        EXPECT_TRUE(s.booMostrar(n, caso.unidad));
        EXPECT_EQ(prueba::leer(destino / "TRANSMIN"), datos);
        EXPECT_EQ(ficheros(), std::vector<std::string>{"TRANSMIN"});
    }
}

TEST_F(FicherosSalida, TheDialogListsTheMappedDrivesAndCopiesToTheOneChosen) {
    // An empty unit brings up the dialog. C: is expected in the list although this map does not
    // name it, and the default letra picks A:, which leads to destino.
    testsupport::ScopedDriveMap mapa(rt::fromUtf8("A=" + destino.string() + ";D=/nada"));
    respuesta.aceptar = true;
    int16_t n = 0;
    clsFicherosSalida s;
    EXPECT_TRUE(copiar(lineasDe(3000, 998), u"", n, &s));
    EXPECT_EQ(respuesta.veces, 1);
    EXPECT_TRUE(s.BooAceptar);
    EXPECT_EQ(respuesta.lista,
              (std::vector<Str>{u"a: [" + rt::fromUtf8(destino.string()) + u"]", u"c: [/]", u"d: [/nada]"}));
    // The 3 is the foreseen count, 3,000,000 / 1,400,000 + 1. The dialog is shown once for the
    // whole set, not once per volume.
    EXPECT_EQ(respuesta.etiqueta, u"1.44 MB Diskette 1/3");
    EXPECT_EQ(ficheros(), (std::vector<std::string>{"TRANSMIN.001", "TRANSMIN.002", "TRANSMIN.003"}));
    EXPECT_FALSE(quedanDatos());
}

TEST_F(FicherosSalida, CaptionsInBothLanguages) {
    const struct {
        const char16_t* idioma;
        const char16_t *caption, *aceptar, *cancelar;
    } casos[] = {
        {u"C", u"Seleccionar Unidad de Destino", u"&Aceptar", u"&Cancelar"},
        {u"E", u"Hautatu xede unitatea.", u"&Onartu", u"&Utzi"},
    };
    for (const auto& caso : casos) {
        control().strIdioma(caso.idioma);
        int16_t n = 0;
        // The answer is false because respuesta.aceptar is left unset; the captions have been
        // recorded by then.
        EXPECT_FALSE(copiar("0817\r\n", u"", n));
        EXPECT_EQ(respuesta.caption, caso.caption);
        EXPECT_EQ(respuesta.aceptarTexto, caso.aceptar);
        EXPECT_EQ(respuesta.cancelarTexto, caso.cancelar);
        EXPECT_EQ(respuesta.etiqueta, u"1.44 MB Diskette 1/1");
    }
}

TEST_F(FicherosSalida, ACancelledDialogCopiesNothing) {
    int16_t n = 0;
    clsFicherosSalida s;
    EXPECT_FALSE(copiar("0817\r\n", u"", n, &s));
    EXPECT_EQ(respuesta.veces, 1);
    EXPECT_FALSE(s.BooAceptar);
    EXPECT_TRUE(ficheros().empty());
    EXPECT_TRUE(quedanDatos());
    // Without a view nobody can answer: the same, at once.
    frmSeleccionarUnidad::setFabricaVista({});
    // The count stays at 1 from the first dialog, which shows that no view was called this time.
    EXPECT_FALSE(copiar("0817\r\n", u"", n, &s));
    EXPECT_EQ(respuesta.veces, 1);
    EXPECT_TRUE(quedanDatos());
}

TEST_F(FicherosSalida, RetryThenCancelOnATargetThatCannotBeWritten) {
    // The data file opens; every file made in the destination is refused.
    rt::faults::arm(rt::faults::Op::Open, 70, 1, rt::faults::always);
    cajas->answers = {ui::vbRetry, ui::vbCancel};
    int16_t n = 0;
    clsFicherosSalida s;
    EXPECT_FALSE(copiar("0817\r\n", unidad(), n, &s));
    rt::faults::disarm();
    EXPECT_FALSE(s.BooAceptar);
    ASSERT_EQ(cajas->boxes.size(), 2u);
    for (const ui::BoxRecord& b : cajas->boxes) {
        EXPECT_EQ(b.title, u"Generar Ficheros");
        EXPECT_EQ(b.prompt, u"Permission denied: " + unidad());
        // The second button of a Retry/Cancel box is Cancel, so an unattended run gives up instead
        // of retrying for ever.
        EXPECT_EQ(b.style, ui::vbCritical + ui::vbRetryCancel + ui::vbDefaultButton2);
    }
    EXPECT_TRUE(quedanDatos());
    EXPECT_TRUE(ficheros().empty());
}

TEST_F(FicherosSalida, AFailureAtAnyWriteLeavesTheDataAndTheEarlierVolumes) {
    // Four lines hold 1,399,992 characters, 8 short of the limit, so the first volume takes five
    // lines and the second four. Failures are thus tried within both volumes.
    const std::string datos = lineasDe(9, 349998);  // two volumes, nine writes
    const std::string antiguo = "volumen de una entrega anterior\r\n";
    for (const auto& [op, llamadas] : {std::pair{rt::faults::Op::Write, 9}, std::pair{rt::faults::Op::Read, 9},
                                       std::pair{rt::faults::Op::Rename, 1}}) {
        for (int k = 0; k < llamadas; ++k) {
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(op) << " call " << k);
            prueba::fs::remove_all(destino);
            prueba::fs::create_directory(destino);
            // Old volumes under the same names show whether a failed delivery has already replaced
            // or cut one of them.
            prueba::escribir(destino / "TRANSMIN.001", antiguo);
            prueba::escribir(destino / "TRANSMIN.002", antiguo);
            cajas->boxes.clear();
            // Call k, counted from 0, is the one that fails, so the loop moves the failure through
            // the whole copy.
            rt::faults::arm(op, 61, k);
            int16_t n = 0;
            // Nobody answers: the default button, Cancel.
            EXPECT_FALSE(copiar(datos, unidad(), n));
            rt::faults::disarm();
            EXPECT_EQ(cajas->boxes.size(), 1u);
            EXPECT_TRUE(quedanDatos());
            EXPECT_EQ(prueba::leer(dir / "DATOS.TXT"), datos);
            // The exact list also proves that no partly written file stays behind under another
            // name.
            EXPECT_EQ(ficheros(), (std::vector<std::string>{"TRANSMIN.001", "TRANSMIN.002"}));
            EXPECT_EQ(prueba::leer(destino / "TRANSMIN.002"), antiguo);
            EXPECT_EQ(prueba::leer(destino / "TRANSMIN.001"), antiguo);
        }
    }
}

TEST_F(FicherosSalida, ADataFileThatCannotBeMeasured) {
    // copiar() is not used here because it would create the data file. The failure comes while
    // measuring it, before any volume is begun, and its box has a different title from the one for
    // a failed write.
    clsFicherosSalida s;
    s.strFicheroDisco = prueba::u16(dir / "NOHAY.TXT");
    s.strFicheroSalida = u"TRANSMIN";
    int16_t n = 0;
    EXPECT_FALSE(s.booMostrar(n, unidad()));
    ASSERT_EQ(cajas->boxes.size(), 1u);
    EXPECT_EQ(cajas->boxes[0].title, u"Cargar Par\u00E1metros");
    EXPECT_TRUE(ficheros().empty());
}

}  // namespace
