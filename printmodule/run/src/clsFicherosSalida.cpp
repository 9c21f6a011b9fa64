/*
 * Moves a finished data file to a drive chosen by the caller or the user, split into volumes when
 * it is larger than one disk. booMostrar works out the size and the drive and hands them to
 * booGenerarFicheros, which copies line by line into temporary files and renames them at the end.
 * Each risky step runs through paso, which offers a retry, and m_booCancelado is the shared flag
 * that stops all later steps. The data file is deleted only after everything has succeeded.
 */
#include "clsFicherosSalida.h"

#include <cstdio>

#include "FuncionesBasicas.h"
#include "Globals.h"
#include "Main_Codigo.h"
#include "clsFicheroTemporal.h"
#include "frmSeleccionarUnidad.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace torvalen {

namespace {

using Str = std::u16string;

// Pads to at least three digits: 1 gives "001", and 1000 keeps its four.
Str tresCifras(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n));
    return rt::fromUtf8(buf);
}

}  // namespace

// Runs one step until it succeeds or the user gives up. False is returned only with m_booCancelado
// set, and once that is set no further step is run, so callers can simply leave their loop. A step
// may run several times and has to allow for that.
template <class Paso>
bool clsFicherosSalida::paso(const Str& p_strUnidad, Paso&& p_paso) {
    while (!m_booCancelado) {
        if (rt::resume(p_paso)) return true;
        const rt::ErrObject e = rt::Err();
        // Cancel is the default answer, so that a run nobody watches never
        // retries for ever.
        int32_t respuesta = ui::vbCancel;
        rt::resume([&] {
            respuesta = ui::MsgBox(e.Description + u": " + p_strUnidad,
                                   ui::vbCritical + ui::vbRetryCancel + ui::vbDefaultButton2, u"Generar Ficheros");
        });
        rt::Err().Clear();
        if (respuesta != ui::vbRetry) {
            BooAceptar = false;
            m_booCancelado = true;
        }
    }
    return false;
}

// Returns true only if the files were generated. p_intTotalDiscos is filled in even on failure,
// when it is the estimate made before any copying.
bool clsFicherosSalida::booMostrar(int16_t& p_intTotalDiscos, const Str& p_strUnidad) {
    bool fallo = false;
    int32_t tamano = 0;
    int32_t discos = 1;
    if (!rt::resume([&] {
            tamano = rt::FileLen(strFicheroDisco);
            // The division drops the remainder and one is added for it: a file of two and a half
            // disks gives 2 + 1 = 3.
            discos = tamano / kTamanoDisco + 1;
        })) {
        const rt::ErrObject e = rt::Err();
        rt::resume([&] { ui::MsgBox(e.Description, ui::vbInformation, u"Cargar Par\u00E1metros"); });
        rt::Err().Clear();
        fallo = true;
    }

    Str unidad;
    if (!p_strUnidad.empty()) {
        unidad = rt::Trim(p_strUnidad);
        // A single letter such as "a" becomes "A:", while a longer text is used as given apart
        // from the trimming.
        if (unidad.size() < 2) unidad = rt::UCase(unidad) + u":";
        BooAceptar = true;
    } else {
        frmSeleccionarUnidad frm;
        frm.lblTotalDiscos = rt::Trim(frm.lblTotalDiscos) + rt::fromUtf8(std::to_string(discos));
        const rt::Ref<clsControl>& control = globals().gobjControl;
        const Str idioma = control ? control->strIdioma() : Str(u"C");
        if (idioma == u"C") {
            frm.Caption = u"Seleccionar Unidad de Destino";
            frm.cmdAceptar = u"&Aceptar";
            frm.cmdCancelar = u"&Cancelar";
        } else {
            frm.Caption = u"Hautatu xede unitatea.";
            frm.cmdAceptar = u"&Onartu";
            frm.cmdCancelar = u"&Utzi";
        }
        frm.Show();
        BooAceptar = frm.BooAceptar;
        if (!BooAceptar) {
            fallo = true;
        } else {
            // Only the part up to the colon is kept, so "c: [datos]" becomes "C:". Without a colon
            // the drive stays empty and booGenerarFicheros refuses it.
            const size_t dos = frm.strRuta.find(u':');
            unidad = rt::UCase(dos == Str::npos ? Str() : frm.strRuta.substr(0, dos + 1));
        }
    }
    // The count is capped at 32767, the largest value the 16-bit result can hold.
    p_intTotalDiscos = static_cast<int16_t>(discos > 32767 ? 32767 : discos);
    if (fallo) return false;
    return booGenerarFicheros(unidad, tamano);
}

bool clsFicherosSalida::booGenerarFicheros(const Str& p_strUnidad, int32_t p_lngTamano) {
    m_booCancelado = false;
    if (p_strUnidad.empty()) return false;
    // With no data file there is nothing to move, and this counts as success.
    if (!booExisteFichero(strFicheroDisco)) return true;

    const Str carpeta = p_strUnidad + u"\\";
    // A file that fits on one disk keeps the plain output name; a larger one gets a numbered
    // suffix, starting with ".001".
    auto nombre = [&](int32_t volumen) {
        return p_lngTamano > kTamanoDisco ? carpeta + strFicheroSalida + u"." + tresCifras(volumen)
                                          : carpeta + strFicheroSalida;
    };

    // Each volume is written to a new file beside its target and put in
    // place only once every volume is complete, so a failure or a cancel
    // leaves the destination and the data file as they were.
    struct Volumen {
        Str temporal;
        Str destino;
    };
    std::vector<Volumen> volumenes;
    rt::FileGuard datos;
    rt::FileGuard salida;
    int32_t caracteres = 0;
    int32_t lineas = 0;

    auto nuevoVolumen = [&]() {
        return paso(p_strUnidad, [&] {
            clsFicheroTemporal temporal;
            const Str f = temporal.strCrear(carpeta, Str(u"VDM"));
            if (f.empty()) rt::raise(75);
            volumenes.push_back({f, nombre(static_cast<int32_t>(volumenes.size()) + 1)});
            salida = rt::FileGuard::open(f, rt::OpenMode::Output);
            caracteres = 0;
            lineas = 0;
        });
    };

    bool ok = paso(p_strUnidad, [&] { datos = rt::FileGuard::open(strFicheroDisco, rt::OpenMode::Input); }) &&
              nuevoVolumen();
    while (ok && !m_booCancelado) {
        bool fin = false;
        if (!paso(p_strUnidad, [&] { fin = rt::Eof(datos.number()); })) break;
        if (fin) break;
        Str linea;
        if (!paso(p_strUnidad, [&] { linea = rt::LineInput(datos.number()); })) break;
        if (linea.size() >= 512 && caracteres == 0 && (p_strUnidad == u"A:" || p_strUnidad == u"B:")) {
            BooAceptar = true;
            if (!booNuevoDisco(p_strUnidad)) {
                BooAceptar = false;
                m_booCancelado = true;
            }
        }
        if (!paso(p_strUnidad, [&] { rt::Print(salida.number(), linea); })) break;
        caracteres += static_cast<int32_t>(linea.size());
        ++lineas;
        // The size is tested after a whole line has been written, so lines are not split between
        // volumes and a volume may pass the limit by the rest of its last line.
        if (caracteres >= kTamanoDisco) {
            if (!paso(p_strUnidad, [&] { rt::Close(salida.release()); })) break;
            bool mas = false;
            if (!paso(p_strUnidad, [&] { mas = !rt::Eof(datos.number()); })) break;
            // The next line starts the next volume.
            if (mas && !nuevoVolumen()) break;
            if (!mas) break;
        }
    }
    // The data file is closed before the renaming and the deletion below, which may both concern
    // it.
    datos.reset();
    if (salida.number() != 0) {
        // The number is taken out of the guard once, outside the step, so that a retry closes the
        // same file and the guard does not close it again.
        const int16_t n = salida.release();
        // After a cancel too: nothing may stay open.
        if (m_booCancelado)
            rt::resume([&] { rt::Close(n); });
        else
            paso(p_strUnidad, [&] { rt::Close(n); });
    }

    bool destinoEsDatos = false;
    if (!m_booCancelado) {
        for (const Volumen& v : volumenes) {
            if (rt::sameFile(v.destino, strFicheroDisco)) {
                // The data file itself is the target: it already holds the data.
                destinoEsDatos = true;
                continue;
            }
            if (!paso(p_strUnidad, [&] { rt::NameReplacing(v.temporal, v.destino); })) break;
        }
    }
    // Volumes already renamed no longer exist under their temporary name. What remains after a
    // cancel, or when the target was the data file, is removed here.
    for (const Volumen& v : volumenes) {
        if (rt::fileExists(v.temporal)) rt::resume([&] { rt::Kill(v.temporal); });
    }
    rt::Err().Clear();
    if (!m_booCancelado && !destinoEsDatos) Main_Codigo::booBorrarFichero(strFicheroDisco);
    return !m_booCancelado;
}

bool clsFicherosSalida::booNuevoDisco(const Str&) { return true; }

// Existence is judged by whether the attributes can be read, so a path that cannot be reached
// counts as missing.
bool clsFicherosSalida::booExisteFichero(const Str& p_strFichero) {
    if (p_strFichero.empty()) return false;
    return rt::trapLeave(false, [&] {
        rt::GetAttr(p_strFichero);
        return true;
    });
}

}  // namespace torvalen
