// The file processor (see SORVANTEK_RECFMT.h): a set of record formats of
// the model, its format-definition file, and the record operations, listings
// and reports over it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "SORVANTEK_RECFMT.h"
#include "recfmt/ClsFormato.h"

namespace recfmt {

// The destructor is private, so code outside the class can neither declare one of these as a local
// variable nor delete it through this type: an instance is made with new and let go through its
// base. The collections come in and go out as counted references (Col), so a collection passed in
// is shared with the caller, and what a method puts into it is seen there.
class clsProcesadorFicheros
    : public com::Implements<clsProcesadorFicheros, SORVANTEK_RECFMT::_clsProcesadorFicheros> {
public:
    using Col = rt::Ref<rt::Collection>;

    clsProcesadorFicheros();

    // The two overloads are told apart by the argument alone: without one the call reads the
    // separator, with one it replaces it. The new value is stored as it comes, with no check, so
    // an empty or longer text is kept too.
    Str strSeparador() const override { return m_strSeparador; }
    void strSeparador(const Str& value) override { m_strSeparador = value; }
    rt::Variant strNombreFormato(int16_t p_intFormato) override;
    int32_t lngLongitudCampo(const Str& p_strFormato, const Str& p_strTabla, const Str& p_strCampo) override;
    int32_t lngContadorCampo(const Str& p_strFormato, const Str& p_strCampo) override;
    Str strCUR_FIC(rt::Currency p_curValor, int16_t p_intDecimal, const Str& p_strSeparadorDecimales,
                   bool p_booConsigno) override;
    Str strLNG_FIC(int32_t p_lngValor) override;
    Str strBOO_FIC_SN(bool p_booValor) override;
    Str strBOO_FIC_X(bool p_booValor) override;
    bool booFormat_Con_Sin_Tabla(const Col& p_Datos) override;
    bool booGridCampos_Formato(const Str& p_strFormato, const Col& p_Lista) override;
    void ResumenFormatos(const Col& p_Lista) override;
    void InsertarCampoVacio(const Str& p_strFormato, const Str& p_strCampo) override;
    bool booABM_Campo(const Str& p_strFormato, const Str& p_strCampo, const Col& p_Datos, bool p_booBorrar) override;
    bool booFormatos_Cargar(const Str& p_strFichero) override;
    bool booTratarFicheroFor(const Str& p_strFichero) override;
    bool booFicheroFor_GuardarCambios() override;
    bool booFicheroFor_Guardar(const Str& p_strFichero) override;
    bool booFormatos_Guardar(const Str& p_strFichero) override;
    bool booAgregarFormato(const Str& p_strFormato) override;
    bool booBorrarFormato(const Str& p_strFormato) override;
    bool booModificarFormato(const Str& p_strViejo, const Str& p_strNuevo) override;
    void ColeccionFormato(const Col& p_Datos) override;
    void TratarFicheroDatos(const Str& p_strFichero, const Col& p_Contenedor) override;
    bool booDescomponerRegistroDatos(const Str& p_strRegistro, const Col& p_Datos) override;
    bool booFTO_COL(const Str& p_strRegistro, const Col& p_Datos) override;
    // p_strFormato is a pointer here so that the caller may leave it out; the default null has to
    // be told apart from a pointer to an empty text before it is read.
    bool booFTO_CamposValoresCOL(const Str& p_strRegistro, const Col& p_Datos, Str* p_strFormato = nullptr) override;
    bool booLstbox_Maestro_For(const Str& p_strFor, const Col& p_Maestro, const Col& p_colList) override;
    // Unlike the optional pointer of booFTO_CamposValoresCOL, the code is a plain reference: the
    // caller must have a variable of its own for it, and its contents may differ after the call.
    bool booFTO_MAO(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) override;
    bool booFTO_MAC(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) override;
    bool booFTO_MAP(const Str& p_strRegistro, const Col& p_Datos) override;
    bool booVerificarRegistro(const Str& p_strRegistro, const Col& p_Errores) override;
    bool booVerificarRegistro_Extendida(const Str& p_strRegistro, const Col& p_Errores, Str& p_strFormato) override;
    Str strFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                            int16_t p_intNumFila, Str* p_strFormato = nullptr) override;
    // The record is the one argument taken by non-const reference, so the value goes into the
    // caller's own string. The extracting methods take the record as const and leave it alone.
    bool booFTO_AsignarValor(Str& p_strRegistro, const Str& p_strValor, const Str& p_strNombreCampo,
                             const Str& p_strTabla, int16_t p_intNumFila, Str* p_strFormato = nullptr) override;
    int32_t lngNumFilasTabla(const Str& p_strFormato, const Str& p_strTabla) override;
    int32_t lngFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                int16_t p_intNumFila) override;
    bool booFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                             int16_t p_intNumFila) override;
    // p_booImporte is a Currency in spite of its prefix, so an amount passed here keeps its value
    // instead of being reduced to true or false.
    rt::Currency curFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                     int16_t p_intNumFila, rt::Currency p_booImporte) override;
    rt::Currency curFTO_ExtraerCampoDecimal(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                            int16_t p_intNumFila) override;
    bool booFTO_Validar(const Str& p_strRegistro, const Col& p_Errores) override;
    Str strFormato(const Str& p_strReg) override;
    Str strCorregirErroresFormato(const Str& p_strRegistro, const Str& p_strFormato,
                                  const Col& p_colModificaciones) override;
    bool booFTO_Validar_Extendida(const Str& p_strRegistro, const Col& p_Errores, Str& p_strFormato) override;
    bool booFTO_VerificarRegistro(const Str& p_strRegistro, const Col& p_Errores, const Str& p_strFormato) override;
    Str strGenerarRegistro(const Str& p_strRegistro, const Col& p_Datos) override;
    Str strGenerarRegistroValDefecto(const Str& p_strTipo) override;
    Str strMAVAC_FTO(const Str& p_strTipo) override;
    Str strMAO_FTO(const Str& p_strTipo, const Col& p_Datos) override;
    Str strMAC_FTO(const Str& p_strTipo, const Col& p_Datos) override;
    Str strCOL_FTO(const Str& p_strTipo, const Col& p_Datos) override;
    bool booDescomponerRegistro(const Str& p_strRegistro, const Col& p_Datos, const Str& p_strSeparador,
                                int16_t p_intCampos) override;
    bool booFSP_COL(const Str& p_strRegistro, const Col& p_Datos, const Str& p_strSeparador,
                    int16_t p_intCampos) override;
    bool booFormato_A_Impresora(const Str& p_strFormato) override;
    bool booFormato_A_Fichero(const Str& p_strFormato, const Str& p_strFichero) override;
    bool booGenerarImpreso(const Col& p_Datos, bool p_booFinalizarImpreso) override;
    bool booCOL_IMP(const Col& p_Datos, bool p_booFinalizarImpreso) override;
    bool booGenerarFichero(const Str& p_strFichero, const Col& p_Datos) override;
    // A default argument follows the static type of the call: p_booSinSaltoL may be left out when
    // calling through this class, while a call through the interface goes by what the interface
    // declares. Keep the two the same if this one changes.
    bool booCOL_FTX(const Str& p_strFichero, const Col& p_Datos, bool p_booSinSaltoL = false) override;
    void ListaTiposDeCampo(const Col& p_Col) override;
    bool booValidarCampo(const Col& p_Datos, const Col& p_Errores, const Str& p_strCampo) override;
    rt::Variant ObtenerDatosFormato(const Str& p_strFormato, const Col& p_Datos) override;
    // Hands out the live collection, not a copy: a caller that adds or removes items changes the
    // set itself. That is why the cached view below has to compare the version of the collection
    // before it is used.
    Col colFormatos() const override { return m_colFormatos; }

private:
    ~clsProcesadorFicheros() override = default;

    // The first format of the set that identifies the record, or null.
    rt::Ref<ClsFormato> objFormato(const Str& p_strRegistro);
    // The format under that code (the caller's text unchanged); raises 5
    // when the set has none.
    rt::Ref<ClsFormato> formato(const Str& p_strFormato) const;
    // The named format when the code is given and not empty, else the one
    // that identifies the record.
    rt::Ref<ClsFormato> elegido(const Str& p_strRegistro, const Str* p_strFormato);
    // This method and booCargar take the collection by reference and not as a Col, so there is no
    // null to consider inside them; a caller holding a Col must check it first.
    bool booObtenerInforme(const Str& p_strFormato, rt::Collection& p_Datos);
    // The target collection is an argument apart from m_colFormatos, so a caller can load into a
    // fresh one and keep the present set until the load has gone through.
    bool booCargar(const Str& p_strFichero, rt::Collection& p_colNuevo);
    // Takes what strMAO_FTO, strMAC_FTO and strCOL_FTO take, plus a mode and a title to tell one
    // use from another.
    Str strGenerar(const Str& p_strTipo, const Col& p_Datos, const Str& p_strModo, const Str& p_strTitulo);

    Str m_strSeparador;
    Col m_colFormatos;
    Str m_strFicheroCargado;
    // The set's items as last read (the collection and its version), each
    // with its typed pointer or the error reaching it raises, so that
    // finding a record's format reads the set only after it changed.  The
    // references held keep each address, the collection's too, from being
    // taken by another object.
    struct Visto {
        // Owns the item; formato below is a bare pointer that owns nothing, so the two must be set
        // and dropped together.
        rt::Ref<rt::Object> objeto;
        ClsFormato* formato = nullptr;
        // Zero means that reaching the typed pointer raised nothing. With another number formato
        // must not be followed.
        int32_t error = 0;
    };
    // Kept in the order of the set, since objFormato answers the first format that fits. It is not
    // mutable, so the methods that refresh it cannot be const, while formato, which is const, has
    // to do without refreshing it.
    std::vector<Visto> m_vistos;
    // Both this and the version must match for m_vistos to be used: the same collection can change
    // in place, and another collection may happen to bear the same version number.
    Col m_vistosDe;
    uint64_t m_vistosVersion = 0;
};

}  // namespace recfmt
