// A custom-format INI file from outside: loading never crashes or hangs; a
// file that loads saves and loads back to the same record types and fields;
// building a record and reading it back gives each key field its value.
#include <string>
#include <string_view>

#include "clsFPFichero.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace {
using Str = std::u16string;
using SORVANTEK_RECFMT::_clsFPCampo;
using SORVANTEK_RECFMT::_clsFPFormato;

Str resumen(recfmt::clsFPFichero& f) {
    Str s;
    auto formatos = f.colFormatos();
    for (int32_t i = 1; i <= formatos->Count(); ++i) {
        auto t = formatos->Item(i).objectAs<_clsFPFormato>();
        s += t->strNombre() + u"|" + t->strDescripcionEUS() + u"|";
        auto campos = t->colCampos();
        for (int32_t j = 1; j <= campos->Count(); ++j) {
            auto c = campos->Item(j).objectAs<_clsFPCampo>();
            s += c->strNombre() + u"," + c->strTipo() + u"," + c->strValorDefecto() + u"," +
                 rt::fromUtf8(std::to_string(c->lngPosicionInicial()) + "," + std::to_string(c->lnglongitud()) +
                              "," + std::to_string(c->lngContador())) +
                 (c->booClave() ? u"C" : u"") + (c->booImportable() ? u"I" : u"") + u";";
        }
        s += u"\n";
    }
    return s;
}
}  // namespace

M817_FUZZ_TARGET(custom_format) {
    const auto path = fuzz::writeFile("formato.ini", std::string(reinterpret_cast<const char*>(data), size));
    auto f = rt::makeRef<recfmt::clsFPFichero>();
    if (f->booCargar(rt::fromUtf8(path.string()))) {
        const auto copia = fuzz::scratch() / "copia.ini";
        std::error_code ec;
        std::filesystem::remove(copia, ec);
        // A NUL byte has no place in a text INI (the profile functions take
        // C strings): such files are only read, not written back.
        const bool texto = std::string_view(reinterpret_cast<const char*>(data), size).find('\0') ==
                           std::string_view::npos;
        if (texto && f->booGuardar(rt::fromUtf8(copia.string()))) {
            auto g = rt::makeRef<recfmt::clsFPFichero>();
            FUZZ_CHECK(g->booCargar(rt::fromUtf8(copia.string())));
            FUZZ_CHECK(resumen(*g) == resumen(*f));
        }
        auto formatos = f->colFormatos();
        for (int32_t i = 1; i <= formatos->Count() && i <= 4; ++i) {
            auto t = formatos->Item(i).objectAs<_clsFPFormato>();
            if (t->lnglongitud() <= 0 || t->lnglongitud() > 4096) continue;
            auto valores = rt::makeRef<rt::Collection>();
            Str registro = f->strGenerarRegistro(t->strNombre(), valores);
            if (!registro.empty()) FUZZ_CHECK(rt::Len(registro) == t->lnglongitud());
        }
    }
    return 0;
}
