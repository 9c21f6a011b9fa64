// The correction report of one record: the notes of the field verification
// in the order the findings were made, and a corrected copy of the record in
// which every wrong content, prefix or suffix holds the field's default in
// file form.  A missing mandatory value is noted but never corrected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_clsInformeNota.h"
#include "com/com.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace recfmt {

using Str = std::u16string;
class ClsCampo;

// A note: public variables only; a new one holds "", 0 and false.
class clsInformeNota : public com::Implements<clsInformeNota, SORVANTEK_RECFMT::_clsInformeNota> {
public:
    Str strFormato() const override { return m_strFormato; }
    void strFormato(const Str& value) override { m_strFormato = value; }
    Str strCampo() const override { return m_strCampo; }
    void strCampo(const Str& value) override { m_strCampo = value; }
    Str strDescripcionCampo() const override { return m_strDescripcionCampo; }
    void strDescripcionCampo(const Str& value) override { m_strDescripcionCampo = value; }
    int32_t lngContador() const override { return m_lngContador; }
    void lngContador(int32_t value) override { m_lngContador = value; }
    int32_t lngFila() const override { return m_lngFila; }
    void lngFila(int32_t value) override { m_lngFila = value; }
    Str strValor() const override { return m_strValor; }
    void strValor(const Str& value) override { m_strValor = value; }
    int32_t lngError() const override { return m_lngError; }
    void lngError(int32_t value) override { m_lngError = value; }
    Str strDesCas() const override { return m_strDesCas; }
    void strDesCas(const Str& value) override { m_strDesCas = value; }
    Str strDesEus() const override { return m_strDesEus; }
    void strDesEus(const Str& value) override { m_strDesEus = value; }
    bool booCorregido() const override { return m_booCorregido; }
    void booCorregido(bool value) override { m_booCorregido = value; }
    Str strValorCorregido() const override { return m_strValorCorregido; }
    void strValorCorregido(const Str& value) override { m_strValorCorregido = value; }

private:
    Str m_strFormato;
    Str m_strCampo;
    Str m_strDescripcionCampo;
    int32_t m_lngContador = 0;
    int32_t m_lngFila = 0;
    Str m_strValor;
    int32_t m_lngError = 0;
    Str m_strDesCas;
    Str m_strDesEus;
    bool m_booCorregido = false;
    Str m_strValorCorregido;
};

class clsInformeErrores : public virtual rt::Object {
public:
    Str strFormato;
    Str strRegistro;
    Str strRegistroCorregido;
    // The notes as a new collection of clsInformeNota references, in order;
    // the report keeps its own list, so what a caller does to the
    // collection cannot change the report.
    rt::Ref<rt::Collection> colNotas() const;
    const std::vector<rt::Ref<clsInformeNota>>& notas() const { return m_notas; }

    // Sets the format name and both records, and starts an empty note list.
    void Inicializar(const Str& p_strFormato, const Str& p_strRegistro);
    // One note of a finding on p_objCampo in row p_lngFila; any code but 1
    // writes the field's default in file form into the corrected record.
    void AgregarNota(const ClsCampo& p_objCampo, int32_t p_lngFila, const Str& p_strValor, int32_t p_lngError,
                     const Str& p_strDesCas, const Str& p_strDesEus);
    // Notes whose booCorregido is true.
    int32_t lngCorregidos() const;
    // Appends one warning {"ERROR_DESCRIPCION", "CAMPO_DESCRIPCION",
    // "CAMPO_VALOR"} per corrected note whose counter is not 0.
    void InformeModificaciones(rt::Collection& p_colAvisos) const;

private:
    ~clsInformeErrores() override = default;
    std::vector<rt::Ref<clsInformeNota>> m_notas;
};

}  // namespace recfmt
