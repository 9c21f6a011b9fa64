// The print job of a return: which page is printed when, with which value
// list and with which copy caption.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Globals.h"
#include "Imprimir.h"
#include "Main_Codigo.h"
#include "clsImpresora.h"
#include "rt/app.h"
#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace torvalen {

bool gbooPrimeraPagina = true;
std::u16string gstrFicheroWMF;
std::u16string gstrFicheroTAB;
int16_t gintPaginasUrbanas = 0;
int16_t gintPaginasRusticas = 0;
int16_t gintPaginasTransmitentes = 0;
int16_t gintContadorEjemplares = 0;

namespace {

using Str = std::u16string;

constexpr const char16_t* kEtiqueta = u"[PRODAT10]";

void informar(const char16_t* rutina) { Main_Codigo::Error_Ejecucion(Str(kEtiqueta) + rutina); }

template <class T>
T& exigir(const rt::Ref<T>& objeto) {
    if (!objeto) rt::raise(91);
    return *objeto;
}

Str decimal(int64_t n) { return rt::fromUtf8(std::to_string(n)); }

// A procedure that shows its failure in a box of its own and goes on with
// its next step.
template <class Paso>
void paso(const char16_t* titulo, Paso&& cuerpo) {
    if (!rt::resume(cuerpo)) {
        const Str descripcion = rt::Err().Description;
        rt::Err().Clear();
        rt::resume([&] { ui::MsgBox(descripcion, ui::vbInformation, titulo); });
    }
}

Str mensaje(const Str& clave) {
    Globals& g = globals();
    return exigir(g.gobjMensajesLista).strMensaje(clave, exigir(g.gobjControl).strIdioma());
}

clsFormProceso& ventana() { return exigir(exigir(globals().gobjControl).objVentana()); }

// The page kind printed next: its background and its layout table.
void pagina(const char16_t* nn) {
    const Str& dir = globals().gstrDirImp;
    gstrFicheroWMF = dir + u"KX817" + nn + u".WMF";
    gstrFicheroTAB = dir + u"DEF817" + nn + u".TAB";
}

// Points the data master at the group's value list.
void valores(const rt::Ref<clsGrupo817>& grupo) {
    exigir(globals().gobjMaestroDatos).objValores(exigir(grupo).objValores());
}

rt::Ref<clsDefinicionDato> dato(const Str& nombre) {
    return exigir(globals().gobjMaestroDatos).objDato_Nombre(nombre);
}

// A page of its own: the captions set in the current list, then the page
// started with its background.
void paginaConFondo(int16_t tipo) {
    intPonerEjemplar(tipo);
    Imprimir_Documento(true);
    gbooPrimeraPagina = false;
}

// The first case file of the first declaration, or none.
rt::Ref<clsGrupo817> primerExpediente(const rt::Ref<rt::Collection>& declaraciones) {
    if (!declaraciones || declaraciones->Count() < 1) return {};
    rt::Ref<clsGrupo817> declaracion = declaraciones->Item(int32_t{1}).objectAs<clsGrupo817>();
    if (!declaracion || declaracion->intSubGrupos() < 1) return {};
    return declaracion->objSubGrupo(1);
}

std::vector<rt::Ref<clsGrupo817>> grupos(const rt::Ref<rt::Collection>& coleccion) {
    std::vector<rt::Ref<clsGrupo817>> lista;
    if (!coleccion) return lista;
    for (int32_t i = 1; i <= coleccion->Count(); ++i) lista.push_back(coleccion->Item(i).objectAs<clsGrupo817>());
    return lista;
}

// n / d rounded up, for n > 0.
int16_t redondeoArriba(int32_t n, int32_t d) { return n <= 0 ? int16_t{0} : static_cast<int16_t>((n + d - 1) / d); }

}  // namespace

void Imprimir_Datos(const rt::Ref<rt::Collection>& colDeclaraciones, const rt::Ref<clsGrupo817>& objPresentador) {
    constexpr const char16_t* titulo = u"Imprimir Datos";
    gbooPrimeraPagina = true;
    paso(titulo, [] {
        rt::App::setTitle(mensaje(Str(u"M_TITULO:") + u"817"));
        exigir(globals().gobjControl).lngNumero_Declaracion_En_Proceso(0);
    });
    paso(titulo, [] {
        clsFormProceso& v = ventana();
        v.intEstado(3);
        v.strMensaje(mensaje(u"M_PROCESO:3") + u" " + rt::App::Title());
        v.Actualizar();
    });

    struct Clase {
        int16_t tipo;
        int16_t copias;
    };
    std::vector<Clase> clases;
    paso(titulo, [&] {
        clsControl& control = exigir(globals().gobjControl);
        if (control.booOficial())
            clases = {{0, control.intNum_Copias_Adm()}, {1, control.intNum_Copias_Int()}, {2, control.intNum_Copias_Adm()}};
        else
            clases = {{4, 1}};
    });
    bool cancelado = false;
    for (const Clase& clase : clases) {
        paso(titulo, [&] { cancelado = exigir(globals().gobjControl).booProceso_Cancelado(); });
        if (cancelado) break;
        if (clase.tipo != 4) {
            paso(titulo, [] {
                ++gintContadorEjemplares;
                clsFormProceso& v = ventana();
                v.strCabecera1(decimal(gintContadorEjemplares));
                v.Actualizar();
            });
        }
        paso(titulo, [&] { Imprimir_Modelo(clase.tipo, colDeclaraciones, objPresentador, clase.copias); });
    }
    // A cancel leaves the block images to the end of the return; the pages
    // already made still end as a whole job.
    if (!cancelado) paso(titulo, [] { exigir(exigir(globals().gobjControl).objPDF()).Borrar(); });
    bool enviado = false;
    paso(titulo, [&] {
        exigir(globals().gobjImpresora).FinDoc();
        enviado = true;
    });
    // A job the printer did not take printed nothing.
    if (!enviado) rt::resume([] { exigir(globals().gobjControl).booError_Grave(true); });
}

void Imprimir_Modelo(int16_t p_intTipo, const rt::Ref<rt::Collection>& colDeclaraciones,
                     const rt::Ref<clsGrupo817>& objPresentador, int16_t p_intCopias) {
    if (rt::resume([&] {
            Globals& g = globals();
            intPonerEjemplar(p_intTipo);
            {
                clsFormProceso& v = ventana();
                const bool castellano = exigir(g.gobjControl).strIdioma() == u"C";
                v.strPie(exigir(dato(castellano ? u"EJEMPLAR_BIS" : u"EJEMPLAR")).strValor());
                v.Actualizar();
            }
            gintPaginasUrbanas = 0;
            gintPaginasRusticas = 0;
            gintPaginasTransmitentes = 0;

            if (p_intTipo == 0 || p_intTipo == 4) {
                if (objPresentador) {
                    pagina(u"05");
                    valores(objPresentador);
                    paginaConFondo(p_intTipo);
                    pagina(u"04");
                    valores(objPresentador);
                    paginaConFondo(p_intTipo);
                    // A presenter without any declaration has no form to
                    // print: that is reported, and the return is not
                    // counted as printed.
                    if (!colDeclaraciones || colDeclaraciones->Count() < 1) rt::raise(9);
                    // Without a case file the page keeps the presenter's
                    // values alone and the copies still print.
                    if (rt::Ref<clsGrupo817> expediente = primerExpediente(colDeclaraciones)) {
                        valores(expediente);
                        Imprimir_Documento(false);
                    }
                } else {
                    pagina(u"06");
                    valores(g.gobjGrupo817);
                    paginaConFondo(p_intTipo);
                }
            }

            for (int32_t copia = 1; copia <= p_intCopias; ++copia) {
                for (const rt::Ref<clsGrupo817>& declaracion : grupos(colDeclaraciones)) {
                    for (const rt::Ref<clsGrupo817>& expediente : grupos(exigir(declaracion).colSubGrupos())) {
                        for (const rt::Ref<clsGrupo817>& modelo : grupos(exigir(expediente).colSubGrupos())) {
                            pagina(u"01");
                            valores(declaracion);
                            paginaConFondo(p_intTipo);
                            valores(expediente);
                            Imprimir_Documento(false);
                            if (objPresentador) {
                                valores(objPresentador);
                                Imprimir_Documento(false);
                            }
                            valores(modelo);
                            intPonerEjemplar(p_intTipo);
                            Imprimir_Documento(false);

                            const int16_t paginas = intPaginasContinuacion(modelo);
                            // Counted wider than a page number, so the last
                            // of 32767 pages still ends the loop.
                            for (int32_t i = 1; i <= paginas; ++i) {
                                const auto p = static_cast<int16_t>(i);
                                pagina(u"02");
                                valores(modelo);
                                exigir(dato(u"PAG_DOS")).booAddValor(u"-" + decimal(i + 1));
                                bool nueva = true;
                                if (p <= gintPaginasUrbanas) {
                                    Imprimir_Urbanas(nueva, p);
                                    nueva = false;
                                }
                                if (p <= gintPaginasRusticas) {
                                    Imprimir_Rusticas(nueva, p);
                                    nueva = false;
                                }
                                if (p <= gintPaginasTransmitentes) Imprimir_Transmitentes(nueva, p);
                            }
                        }
                    }
                }
                if (p_intTipo == 1)
                    valores(g.gobjGrupo817);
                else
                    Imprimir_PDF();
            }
        }))
        return;
    informar(u"Imprimir_Modelo");
}

int16_t intPonerEjemplar(int16_t p_intTipo) {
    Str clave;
    switch (p_intTipo) {
    case 0: clave = u"M_EJEMPLAR:1"; break;
    case 1: clave = u"M_EJEMPLAR:2"; break;
    case 2: clave = u"M_EJEMPLAR:3"; break;
    case 4: clave = u"M_EJEMPLAR:5"; break;
    default: break;
    }
    auto poner = [&](const char16_t* nombre, const char16_t* idioma) {
        if (!rt::resume([&] {
                const Str texto = clave.empty() ? Str() : exigir(globals().gobjMensajesLista).strMensaje(clave, idioma);
                exigir(dato(nombre)).booAddValor(texto);
            }))
            informar(u"intPonerEjemplar");
    };
    poner(u"EJEMPLAR", u"E");
    poner(u"EJEMPLAR_BIS", u"C");
    return 0;
}

void Imprimir_PDF() {
    paso(u"Imprimir PDF", [] {
        pagina(u"03");
        valores(globals().gobjGrupo817);
        Imprimir_Documento(true);
        gbooPrimeraPagina = false;
    });
}

int16_t intPaginasContinuacion(const rt::Ref<clsGrupo817>& objModelo) {
    gintPaginasUrbanas = 0;
    gintPaginasRusticas = 0;
    gintPaginasTransmitentes = 0;
    // Four urban properties a page.
    if (!rt::resume([&] { gintPaginasUrbanas = redondeoArriba(exigir(objModelo).intNumUrbanos(), 4); }))
        informar(u"intPaginasContinuacion");
    // One rustic property a page.
    if (!rt::resume([&] { gintPaginasRusticas = std::max<int16_t>(exigir(objModelo).intNumRusticos(), 0); }))
        informar(u"intPaginasContinuacion");
    // Three transferors a page; the first is on the form model's own page.
    if (!rt::resume([&] {
            gintPaginasTransmitentes = redondeoArriba(int32_t{exigir(objModelo).intNumTransmitentes()} - 1, 3);
        }))
        informar(u"intPaginasContinuacion");
    return std::max({gintPaginasUrbanas, gintPaginasRusticas, gintPaginasTransmitentes});
}

}  // namespace torvalen
