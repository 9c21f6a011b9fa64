// Helpers of these tests: the boxes a test causes, data types built from
// their settings, and the folder of the sample tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clsTipoDato.h"
#include "clsTiposLista.h"
#include "rt/object.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace prueba {

using Str = std::u16string;

struct Cajas {
    std::shared_ptr<ui::RecordingBackend> rec = std::make_shared<ui::RecordingBackend>();
    std::shared_ptr<ui::MsgBoxBackend> anterior = ui::setMsgBoxBackend(rec);
    Cajas() = default;
    Cajas(const Cajas&) = delete;
    Cajas& operator=(const Cajas&) = delete;
    ~Cajas() { ui::setMsgBoxBackend(anterior); }
    const std::vector<ui::BoxRecord>& cajas() const { return rec->boxes; }
    std::vector<Str> titulos() const {
        std::vector<Str> t;
        for (const auto& b : rec->boxes) t.push_back(b.title);
        return t;
    }
};

// The settings of a type, in the order of designated initialisers.
struct Ajustes {
    Str clave = u"TX";
    Str signo{};
    int16_t enteros = 0;
    bool decimal = false;
    int16_t decimales = 0;
    int32_t maximo = 0;
    int32_t minimo = 0;
    Str alineacion{};
    Str prefijo{};
    Str sufijo{};
    Str separador{};
    bool valLogica = false;
    bool pf = false;
    bool pj = false;
    bool vacioValido = false;
    bool agrupar = true;
    int16_t espaciar = 0;
    Str valores{};
};

inline rt::Ref<torvalen::clsTipoDato> tipo(const Ajustes& a, torvalen::clsTiposLista* lista = nullptr) {
    auto t = rt::makeRef<torvalen::clsTipoDato>();
    t->strClave_Externa(u"PRUEBA");
    t->strClave_Interna(a.clave);
    t->strSigno(a.signo);
    t->intEnteros(a.enteros);
    t->booDecimal(a.decimal);
    t->intDecimales(a.decimales);
    t->lngMaximo(a.maximo);
    t->lngMinimo(a.minimo);
    t->strAlineacion(a.alineacion);
    t->strPrefijo(a.prefijo);
    t->strSufijo(a.sufijo);
    t->strSeparador(a.separador);
    t->booVal_Logica(a.valLogica);
    t->booPF(a.pf);
    t->booPJ(a.pj);
    t->booVacio_es_valido(a.vacioValido);
    t->booAgrupar_Valores(a.agrupar);
    t->intEspaciar(a.espaciar);
    t->strValores_Validos(a.valores);
    t->objListaTipos(lista);
    return t;
}

// Readable text in failure messages.
inline std::string u8(const Str& s) { return rt::toUtf8(s); }

// The sample program folder's tables, from a test's working folder.
inline const Str kTab = u"../../../samples/_TAB/";
inline const Str kMuestras = u"../../../samples/";

}  // namespace prueba
