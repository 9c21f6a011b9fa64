/*
 * Holds the message texts by key, each key with one text per language column. booIniciar reads the
 * table through clsManejadorTxt and makes one Entrada per row; strMensaje goes from key to entry
 * and from there to the language.
 */
#include "clsMensajesLista.h"

#include "clsManejadorTxt.h"
#include "clsTextoIdioma.h"
#include "rt/error.h"

namespace torvalen {

namespace {

// The texts of one key, held in the keyed collection.
struct Entrada : public virtual rt::Object {
    clsTextoIdioma textos;
};

}  // namespace

int16_t clsMensajesLista::intCount() const {
    if (!m_booIniciado || !m_colMensajes) return 0;
    return static_cast<int16_t>(m_colMensajes->Count());
}

bool clsMensajesLista::booIniciar(const Str& p_strFichero) {
    m_colMensajes = rt::makeRef<rt::Collection>();
    m_booIniciado = true;

    clsManejadorTxt tabla;
    if (!tabla.booIniciar(p_strFichero)) return false;
    // A fault ends the load and gives false, but the rows read before it stay and strMensaje
    // serves them.
    const bool completo = rt::resume([&] {
        while (tabla.LineaInput()) {
            const Str clave = tabla.strValor_Campo(u"CLAVE");
            auto entrada = rt::makeRef<Entrada>();
            // Column 1 is skipped as the key's place; from column 2 on, each header name serves as
            // the language.
            for (int16_t i = 2; i <= tabla.intNum_Campos(); ++i) {
                const Str idioma = tabla.strNombre_Campo(i);
                entrada->textos.Add(idioma, tabla.strValor_Campo(idioma));
            }
            // A repeated key keeps the first row's texts.
            if (!m_colMensajes->Exists(clave)) m_colMensajes->Add(rt::Variant(entrada), clave);
        }
    });
    tabla.Terminar();
    return completo;
}

std::u16string clsMensajesLista::strMensaje(const Str& p_strClave, const Str& p_strIdioma) const {
    // The collection does not exist before the first booIniciar, so it is tested before use.
    if (!m_colMensajes || !m_colMensajes->Exists(p_strClave)) return {};
    return rt::trapLeave<Str>({}, [&] {
        return m_colMensajes->Item(p_strClave).objectAs<Entrada>()->textos.strTexto(p_strIdioma);
    });
}

std::u16string clsMensajesLista::strMensajeBilingue(const Str& p_strClave, const Str& p_strIdioma1,
                                                    const Str& p_strIdioma2,
                                                    const Str& p_strSeparador) const {
    // An unknown text counts as "", yet the separator is still written: "Hola" with no second text
    // gives "Hola/".
    return strMensaje(p_strClave, p_strIdioma1) + p_strSeparador + strMensaje(p_strClave, p_strIdioma2);
}

}  // namespace torvalen
