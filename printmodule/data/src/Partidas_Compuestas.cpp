/*
 * Derives further values once records are loaded: it turns codes read from them into marked boxes,
 * empties numbers made only of nines and fills the barcode items from the PDF service. The source
 * items must already be in the master data, and boxes are marked through Formato_In, which reports
 * its own failures. ComponerExpediente and ComponerModelo run independent steps, each showing its
 * error, while ComponerUrbana and ComponerPDF report to runServices. ComponerTransmitente and
 * ComponerRustica trap nothing, so their errors reach the caller.
 */
#include "Partidas_Compuestas.h"

#include <string>

#include "Formato_In.h"
#include "RunServices.h"
#include "clsMaestroDatos.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Partidas_Compuestas {

namespace {

using Str = std::u16string;
using torvalen::runServices;

constexpr const char16_t* kEtiqueta = u"[PARCOM10]";

template <class T>
rt::Ref<T> exigir(rt::Ref<T> objeto) {
    if (!objeto) rt::raise(91);
    return objeto;
}

// Raises run-time error 91 when there is no master data or no item of that name, so callers need
// no test of their own.
rt::Ref<torvalen::clsDefinicionDato> dato(const Str& nombre) {
    return exigir(exigir(runServices().objMaestroDatos())->objDato_Nombre(nombre));
}

// Compares as an amount, not as text.
bool esUno(const torvalen::clsDefinicionDato& d, int64_t n) { return d.curValor() == rt::Currency::fromInt(n); }

// A step that fails shows its error and the next step runs.
template <class Paso>
void paso(const char16_t* titulo, Paso&& cuerpo) {
    if (!rt::resume(cuerpo)) {
        // Copied before Clear, which wipes the description.
        const Str descripcion = rt::Err().Description;
        rt::Err().Clear();
        // Trapped on its own, so that a failure to show the box does not stop the next step.
        rt::resume([&] { ui::MsgBox(descripcion, ui::vbInformation, titulo); });
    }
}

// "S" or "1" marks the box, "N" or "0" clears it; anything else stays.
void marcarComplementaria() {
    // The same item holds the code and then the mark. Once it is "X" or a blank, neither test
    // matches, so a second run leaves it alone.
    const Str valor = dato(u"COMPLEMENTARIA")->strValor();
    if (valor == u"S" || valor == u"1")
        Formato_In::MarcarCheck(u"COMPLEMENTARIA");
    else if (valor == u"N" || valor == u"0")
        Formato_In::DesmarcarCheck(u"COMPLEMENTARIA");
}

// 1, 2 or 3 marks the first, second or third item.
void marcarOpcion(const Str& leido, const Str& prefijo) {
    // A 2 in MODALIDAD with the prefix MOD_MODAL marks MOD_MODAL2. Other numbers mark nothing, and
    // boxes marked earlier are not cleared.
    rt::Ref<torvalen::clsDefinicionDato> d = dato(leido);
    for (int n = 1; n <= 3; ++n) {
        if (esUno(*d, n)) {
            Formato_In::MarcarCheck(prefijo + rt::fromUtf8(std::to_string(n)));
            break;
        }
    }
}

// Empties only the given sub-item, and only when its trimmed value is exactly the row of nines.
void vaciarSi(const Str& nombre, int16_t subPartida, const char16_t* nueves) {
    rt::Ref<torvalen::clsDefinicionDato> d = dato(nombre);
    if (rt::Trim(d->strValorSubPartida(subPartida)) == nueves) d->booAddValor(Str(), subPartida);
}

}  // namespace

void ComponerExpediente() {
    constexpr const char16_t* titulo = u"Componer Expediente";
    paso(titulo, [] { marcarComplementaria(); });
    paso(titulo, [] {
        rt::Ref<torvalen::clsDefinicionDato> tipo = dato(u"TIPO_EXP");
        if (esUno(*tipo, 1))
            Formato_In::MarcarCheck(u"DOC_PUB_EXP");
        else if (esUno(*tipo, 2))
            Formato_In::MarcarCheck(u"DOC_PRIV_EXP");
    });
    paso(titulo, [] {
        // Compared without trimming, and on the main value.
        rt::Ref<torvalen::clsDefinicionDato> protocolo = dato(u"PROTOCOLO_EXP");
        if (protocolo->strValor() == u"99999") protocolo->booAddValor(Str());
    });
}

void ComponerModelo() {
    constexpr const char16_t* titulo = u"Componer modelo";
    paso(titulo, [] { marcarComplementaria(); });
    paso(titulo, [] {
        // "E" or "1" marks EXENTO_MOD, "0" or blank marks nothing, and whatever else marks
        // NOSUJ_MOD.
        const Str clase = rt::Trim(dato(u"CLASE_EXENTO")->strValor());
        if (clase == u"E" || clase == u"1")
            Formato_In::MarcarCheck(u"EXENTO_MOD");
        else if (!(clase == u"0" || clase.empty()))
            Formato_In::MarcarCheck(u"NOSUJ_MOD");
    });
    paso(titulo, [] { marcarOpcion(u"MODALIDAD", u"MOD_MODAL"); });
    paso(titulo, [] { marcarOpcion(u"TIPO_GRAV_URB", u"URB_MODAL"); });
    paso(titulo, [] { marcarOpcion(u"TIPO_GRAV_RUS", u"RUS_MODAL"); });
}

void ComponerTransmitente(int16_t p_intNum) {
    dato(u"NUM_TRANS_TRA")->booAddValor(rt::fromUtf8(std::to_string(p_intNum)));
}

// p_intSubPartida counts from 0, as it is passed on unchanged.
void ComponerUrbana(int16_t p_intSubPartida) {
    const bool hecho = rt::resume([&] {
        // Each row holds the item read, the box for yes and the box for no.
        const struct {
            const char16_t* leido;
            const char16_t* si;
            const char16_t* no;
        } pares[] = {
            {u"VIV_HAB_URB", u"SI_VIVHAB_URB", u"NO_VIVHAB_URB"},
            {u"REG_GAN_URB", u"SI_REGGAN_URB", u"NO_REGGAN_URB"},
            {u"CAMB_TIT_URB", u"SI_CAMBTIT_URB", u"NO_CAMBTIT_URB"},
        };
        Str valores[3];
        // All three answers are read before a box is marked, so a missing source item leaves the
        // boxes untouched.
        for (int i = 0; i < 3; ++i) valores[i] = dato(pares[i].leido)->strValorSubPartida(p_intSubPartida);
        for (int i = 0; i < 3; ++i) {
            // Each answer marks its own box.
            if (valores[i] == u"S" || valores[i] == u"1")
                Formato_In::MarcarCheck(pares[i].si, p_intSubPartida);
            else if (valores[i] == u"N" || valores[i] == u"0")
                Formato_In::MarcarCheck(pares[i].no, p_intSubPartida);
        }
        // Runs last and under the same trap, so an error while reading the answers skips it.
        vaciarSi(u"NUM_FIJO_URB", p_intSubPartida, u"999999999");
    });
    if (!hecho) runServices().Error_Ejecucion(Str(kEtiqueta) + u"ComponerUrbana");
}

// If the first item fails, the second is not looked at.
void ComponerRustica(int16_t p_intSubPartida) {
    vaciarSi(u"NUM_POL_RUS", p_intSubPartida, u"999");
    vaciarSi(u"NUM_PARCELA_RUS", p_intSubPartida, u"99999");
}

void ComponerPDF() {
    rt::Ref<TORVALEN_SVC::_clsPDF> pdf;
    auto informar = [] { runServices().Error_Ejecucion(Str(kEtiqueta) + u"ComponerPDF"); };
    if (!rt::resume([&] { pdf = runServices().objPDF(); })) informar();
    int16_t maximo = 0;
    // Without a PDF object this raises and is reported; maximo stays 0 and the loop does not run.
    if (!rt::resume([&] { maximo = exigir(pdf)->intNum_Maximo_Bloques(); })) informar();
    for (int16_t n = 1; n <= maximo; ++n) {
        const bool hecho = rt::resume([&] {
            rt::Ref<torvalen::clsDefinicionDato> barras =
                exigir(exigir(runServices().objMaestroDatos())->objDato_PDF(n));
            // Items beyond the current blocks are emptied so that earlier barcodes do not remain:
            // with a maximum of 5 and 3 blocks, items 1 to 3 are filled and 4 and 5 emptied.
            if (n <= pdf->intNum_Bloques())
                barras->booAddValor(pdf->strNF_Bloque(n).toStr());
            else
                barras->Vaciar();
        });
        // Reported per block, and the loop goes on with the next.
        if (!hecho) informar();
    }
}

}  // namespace Partidas_Compuestas
