// A progress-window view that records what it is asked to draw, and a clock
// the test moves by hand.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "clsFormProceso.h"
#include "rt/text.h"

namespace prueba {

struct RelojManual {
    std::chrono::steady_clock::time_point t{std::chrono::hours(1000)};
    void avanzar(std::chrono::milliseconds ms) { t += ms; }
    torvalen::clsFormProceso::Reloj reloj() {
        return [this] { return t; };
    }
};

class VistaGrabada : public torvalen::VistaFormProceso {
public:
    struct Estado {
        int cargas = 0;
        int mostrada = 0;
        bool visible = false;
        bool descargada = false;
        bool boton = false;
        std::u16string caption, pie, cancel, mensaje, cabecera, hora;
        // (state, frame) of every icon change.
        std::vector<std::pair<int, int>> iconos;
        // Clicks waiting for the next time events are handled.
        int clics = 0;
    };
    explicit VistaGrabada(std::shared_ptr<Estado> e) : e_(std::move(e)) {}

    void Cargar(bool b) override {
        ++e_->cargas;
        e_->boton = b;
    }
    void Mostrar(const Str& c, const Str& p, const Str& k) override {
        ++e_->mostrada;
        e_->visible = true;
        e_->caption = c;
        e_->pie = p;
        e_->cancel = k;
    }
    void BotonCancelar(bool b) override { e_->boton = b; }
    void Etiquetas(const Str& m, const Str& c, const Str& p) override {
        e_->mensaje = m;
        e_->cabecera = c;
        e_->pie = p;
    }
    void Hora(const Str& h) override { e_->hora = h; }
    void Icono(int16_t s, int16_t f) override { e_->iconos.emplace_back(s, f); }
    void Repintar() override {}
    void ProcesarEventos() override {
        while (e_->clics > 0) {
            --e_->clics;
            if (m_alClicCancelar) m_alClicCancelar();
        }
    }
    void Ocultar() override { e_->visible = false; }
    void Descargar() override {
        e_->visible = false;
        e_->descargada = true;
    }

private:
    std::shared_ptr<Estado> e_;
};

// Installs the recording view for every window made while it lives.
struct VistasGrabadas {
    std::vector<std::shared_ptr<VistaGrabada::Estado>> vistas;
    VistasGrabadas() {
        torvalen::clsFormProceso::setFabricaVista([this] {
            vistas.push_back(std::make_shared<VistaGrabada::Estado>());
            return std::make_unique<VistaGrabada>(vistas.back());
        });
    }
    ~VistasGrabadas() { torvalen::clsFormProceso::setFabricaVista({}); }
    VistaGrabada::Estado& ultima() { return *vistas.back(); }
};

}  // namespace prueba
