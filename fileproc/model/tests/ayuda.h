// What the model's tests share: definitions built from a few texts, split
// lines, recorded boxes compared as UTF-8 for readable failures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "recfmt/ClsCampo.h"
#include "rt/collection.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "testsupport/boxes.h"
#include "ui/msgbox.h"

namespace recfmt::prueba {

using Str = std::u16string;

inline std::string u8(const Str& s) { return rt::toUtf8(s); }

// A keyed collection of texts.
inline rt::Ref<rt::Collection> claves(std::initializer_list<std::pair<const char16_t*, Str>> pares) {
    auto c = rt::makeRef<rt::Collection>();
    for (const auto& [k, v] : pares) c->Add(rt::Variant(v), Str(k));
    return c;
}

// A collection of texts without keys.
inline rt::Ref<rt::Collection> lista(std::initializer_list<Str> textos) {
    auto c = rt::makeRef<rt::Collection>();
    for (const auto& t : textos) c->Add(rt::Variant(t));
    return c;
}

inline std::vector<std::string> textos(const rt::Collection& c) {
    std::vector<std::string> r;
    for (const rt::Variant& v : c) r.push_back(u8(v.toStr()));
    return r;
}

struct Def {
    Str con = u"-", nom, tip = u"TXT", lon = u"1", cie, def, des, obl, obj, pro, vis;
};

inline rt::Ref<rt::Collection> definicion(const Def& d) {
    return claves({{u"CPO_CON", d.con}, {u"CPO_NOM", d.nom}, {u"CPO_TIP", d.tip}, {u"CPO_LON", d.lon},
                   {u"CPO_CIE", d.cie}, {u"CPO_DEF", d.def}, {u"CPO_DES", d.des}, {u"CPO_OBL", d.obl},
                   {u"CPO_OBJ", d.obj}, {u"CPO_PRO", d.pro}, {u"CPO_VIS", d.vis}});
}

inline rt::Ref<ClsCampo> campo(const Def& d) {
    auto c = rt::makeRef<ClsCampo>();
    c->AsignarPropiedades(*definicion(d), true);
    return c;
}

// A plain field laid out at `inicio`.
inline rt::Ref<ClsCampo> campoEn(const Def& d, int32_t inicio) {
    auto c = campo(d);
    c->booAgregar_LngIni_Campos(false, inicio, 0);
    return c;
}

// Splits a line at the separator into trimmed columns, as the format file's
// reader does, filled up to 14 columns.
inline rt::Ref<rt::Collection> partir(const Str& linea, char16_t sep = u'|') {
    auto c = rt::makeRef<rt::Collection>();
    Str actual;
    for (char16_t ch : linea) {
        if (ch == sep) {
            c->Add(rt::Variant(rt::Trim(actual)));
            actual.clear();
        } else {
            actual.push_back(ch);
        }
    }
    if (!actual.empty()) c->Add(rt::Variant(rt::Trim(actual)));
    while (c->Count() < 14) c->Add(rt::Variant(Str()));
    return c;
}

struct Caja {
    std::string texto;
    int32_t estilo;
    std::string titulo;
    bool operator==(const Caja&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Caja& c) {
    return o << "{" << c.texto << " | " << c.estilo << " | " << c.titulo << "}";
}

inline std::vector<Caja> cajas(testsupport::RecordedBoxes& r) {
    std::vector<Caja> v;
    for (const auto& b : r.boxes()) v.push_back({u8(b.prompt), b.style, u8(b.title)});
    return v;
}

inline Caja info(const std::string& texto, const std::string& titulo) {
    return {texto, ui::vbInformation, titulo};
}

}  // namespace recfmt::prueba
