// The public faces of the classes the print module builds in too: each
// holds one basic object and forwards to it.
#pragma once

#include "SORVANTEK_GENLIB.h"
#include "clsFicheroTemporal.h"
#include "clsFicheroUnico.h"
#include "clsTextoIdioma.h"

namespace genlib {

// Owns its file object by value, so the object lives exactly as long as this face. Arguments and
// results pass through unchanged: a rule about paths, prefixes or failures belongs in
// clsFicheroTemporal, not here.
class pubFicheroTemporal : public com::Implements<pubFicheroTemporal, SORVANTEK_GENLIB::_clsFicheroTemporal> {
public:
    using Str = std::u16string;
    void Borrar() override { f_.Borrar(); }
    bool booCreado() override { return f_.booCreado(); }
    bool booReCrear() override { return f_.booReCrear(); }
    // No argument is tested or converted here, so f_ receives the Variants in whatever state the
    // caller left them, a missing one included.
    Str strCrear(const rt::Variant& p_strPath, const rt::Variant& p_strPrefijo,
                 const rt::Variant& p_intIndice) override {
        return f_.strCrear(p_strPath, p_strPrefijo, p_intIndice);
    }
    Str strNF_Temporal() override { return f_.strNF_Temporal(); }
    void strPath(const Str& value) override { f_.strPath(value); }
    Str strPath() override { return f_.strPath(); }

private:
    clsFicheroTemporal f_;
};

// Same scheme for the file with a unique name: settings, creation, closing and deletion all reach
// the one f_, so what an earlier call set there is what a later one finds.
class pubFicheroUnico : public com::Implements<pubFicheroUnico, SORVANTEK_GENLIB::_clsFicheroUnico> {
public:
    using Str = std::u16string;
    Str strPrefijo() override { return f_.strPrefijo(); }
    void strPrefijo(const Str& value) override { f_.strPrefijo(value); }
    int16_t intLongitud() override { return f_.intLongitud(); }
    void intLongitud(int16_t value) override { f_.intLongitud(value); }
    bool booAbierto() override { return f_.booAbierto(); }
    void strFileExt(const Str& value) override { f_.strFileExt(value); }
    Str strFileExt() override { return f_.strFileExt(); }
    void strPath(const Str& value) override { f_.strPath(value); }
    Str strPath() override { return f_.strPath(); }
    Str strFileName() override { return f_.strFileName(); }
    Str strCodigo() override { return f_.strCodigo(); }
    // Five Variants in a row: swapping two of them still compiles, so the order has to be kept by
    // hand here and in clsFicheroUnico.
    Str strCrear(const rt::Variant& p_strPath, const rt::Variant& p_strPrefijo, const rt::Variant& p_intLongitud,
                 const rt::Variant& p_strFileExt, const rt::Variant& p_intCodigoInicio) override {
        return f_.strCrear(p_strPath, p_strPrefijo, p_intLongitud, p_strFileExt, p_intCodigoInicio);
    }
    bool booCerrar() override { return f_.booCerrar(); }
    bool booBorrar() override { return f_.booBorrar(); }

private:
    clsFicheroUnico f_;
};

// Texts by language, kept in t_; the count and the lookup read the same object that Add fills.
class pubTextoIdioma : public com::Implements<pubTextoIdioma, SORVANTEK_GENLIB::_clsTextoIdioma> {
public:
    using Str = std::u16string;
    void Add(const Str& p_strIdioma, const Str& p_strTexto) override { t_.Add(p_strIdioma, p_strTexto); }
    int16_t intCount() override { return t_.intCount(); }
    Str strTexto(const Str& p_strIdioma) override { return t_.strTexto(p_strIdioma); }

private:
    clsTextoIdioma t_;
};

}  // namespace genlib
