// Stand-in for the run in the record road's tests: the sample program's
// tables loaded as the start-up loads them, and every report the road makes
// through the run's services recorded.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunServices.h"
#include "clsFormato.h"
#include "clsListaValorDatos.h"
#include "clsMaestroDatos.h"
#include "clsTiposLista.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace camino {

using Str = std::u16string;

// The sample program folder's tables, from this test folder.
inline const Str kTab = u"../../../samples/_TAB/";
inline const Str kDatos = u"data/";

struct Logico {
    Str clave;
    std::optional<Str> descripcion;
    std::optional<Str> inicio;
};

struct Mensaje {
    Str origen;
    Str texto;
};

struct Ejecucion {
    Str titulo;
    int32_t numero;
};

class Servicios : public torvalen::RunServices {
public:
    rt::Ref<torvalen::clsTiposLista> tipos;
    rt::Ref<torvalen::clsFormato> entrada;
    rt::Ref<torvalen::clsFormato> salida;
    rt::Ref<torvalen::clsMaestroDatos> maestro;
    rt::Ref<torvalen::clsListaValorDatos> lista;
    rt::Ref<TORVALEN_SVC::_clsPDF> pdf;
    // The grave codes of the sample catalogue that the road reports.
    std::set<Str> graves{u"G3", u"G7", u"G8", u"G9", u"G10"};

    std::vector<Logico> logicos;
    std::vector<Mensaje> desarrollos;
    std::vector<Ejecucion> ejecuciones;

    std::shared_ptr<ui::RecordingBackend> cajas = std::make_shared<ui::RecordingBackend>();

    Servicios() : anterior_(torvalen::setRunServices(this)), cajasAnteriores_(ui::setMsgBoxBackend(cajas)) {}
    ~Servicios() override {
        torvalen::setRunServices(anterior_);
        ui::setMsgBoxBackend(cajasAnteriores_);
    }
    Servicios(const Servicios&) = delete;
    Servicios& operator=(const Servicios&) = delete;

    // The types, both layout sets from one layout table and the data master
    // pointed at a first value list.
    void cargar(const Str& fmt = kTab + u"IN_KX.FMT", const Str& def = kTab + u"DEF_KX.TAB",
                bool descripciones = true) {
        tipos = rt::makeRef<torvalen::clsTiposLista>();
        ASSERT_TRUE(tipos->booIniciar(kTab + u"TIP_KX.TAB"));
        entrada = rt::makeRef<torvalen::clsFormato>();
        entrada->objListaTipos(tipos);
        ASSERT_TRUE(entrada->booIniciar(fmt, descripciones));
        salida = rt::makeRef<torvalen::clsFormato>();
        salida->objListaTipos(tipos);
        ASSERT_TRUE(salida->booIniciar(fmt, descripciones));
        maestro = rt::makeRef<torvalen::clsMaestroDatos>();
        maestro->objListaTipos(tipos);
        ASSERT_TRUE(maestro->booIniciar(def));
        nuevaLista();
        ASSERT_TRUE(cajas->boxes.empty()) << rt::toUtf8(cajas->boxes.front().title);
    }

    // Points the master at a fresh value list, as a new group would.
    void nuevaLista() {
        lista = rt::makeRef<torvalen::clsListaValorDatos>();
        maestro->objValores(lista);
    }

    std::vector<Str> claves() const {
        std::vector<Str> c;
        for (const Logico& l : logicos) c.push_back(l.clave);
        return c;
    }

    Str valor(const Str& nombre) const { return maestro->objDato_Nombre(nombre)->strValor(); }
    Str valor(const Str& nombre, int16_t sub) const {
        return maestro->objDato_Nombre(nombre)->strValorSubPartida(sub);
    }
    bool tieneValor(const Str& nombre) const { return maestro->objDato_Nombre(nombre)->booTieneValor(); }

    rt::Ref<torvalen::clsFormato> objFormato() override { return entrada; }
    rt::Ref<torvalen::clsFormato> objFormatoSalida() override { return salida; }
    rt::Ref<torvalen::clsMaestroDatos> objMaestroDatos() override { return maestro; }
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF() override { return pdf; }
    bool booError_Logico(const Str& clave, const std::optional<Str>& descripcion,
                         const std::optional<Str>& inicio) override {
        logicos.push_back({clave, descripcion, inicio});
        return graves.count(clave) > 0;
    }
    void Error_Desarrollo(const Str& origen, const Str& texto) override { desarrollos.push_back({origen, texto}); }
    void Error_Ejecucion(const Str& titulo) override {
        ejecuciones.push_back({titulo, rt::Err().Number});
        rt::Err().Clear();
        logicos.push_back({u"G3", titulo, std::nullopt});
    }
    // The run's rule, for the output builder: digits without separators and
    // exactly that many decimals.
    Str strQuitarDecimales(const Str& numero, int16_t decimales) override {
        Str r;
        bool enDecimales = false;
        int copiados = 0;
        for (char16_t c : numero) {
            if (c == u'.' || c == u',') {
                enDecimales = true;
                continue;
            }
            r += c;
            if (enDecimales && ++copiados >= decimales) break;
        }
        for (; copiados < decimales; ++copiados) r += u'0';
        return r;
    }
    bool booBorrarFichero(const Str& fichero) override {
        try {
            rt::Kill(fichero);
            return true;
        } catch (...) {
            return rt::catchCurrent().Number == 53;
        }
    }

private:
    torvalen::RunServices* anterior_;
    std::shared_ptr<ui::MsgBoxBackend> cajasAnteriores_;
};

// The lines of the sample data file, by position from 1.
inline std::vector<Str> lineasMuestra() {
    std::vector<Str> lineas;
    const int16_t f = rt::FreeFile();
    rt::Open(u"../../../samples/DATOS817.TXT", rt::OpenMode::Input, f);
    while (!rt::Eof(f)) lineas.push_back(rt::LineInput(f));
    rt::Close(f);
    return lineas;
}

// A line with the columns of the named field replaced, the value fitted to
// the field's width unless it is to change the line's length.
inline Str conCampo(const torvalen::clsFormato& formato, const Str& clave, Str linea, const Str& campo,
                    const Str& valor) {
    rt::Ref<torvalen::clsCampoFormato> f = formato.objRegistro_Clave(clave)->objCampo_Nom(campo);
    const size_t ini = static_cast<size_t>(f->lngPos_ini() - 1);
    const size_t ancho = static_cast<size_t>(f->lngLongitud());
    Str ajustado = valor;
    ajustado.resize(ancho, u' ');
    return linea.replace(ini, ancho, ajustado);
}

}  // namespace camino
