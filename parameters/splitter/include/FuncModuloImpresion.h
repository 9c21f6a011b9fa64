// The record splitter: one delimited line into an ordered collection of
// trimmed fields, filled up with empty fields to a requested count.
//
// One routine for every library that splits lines; the only difference
// between them is the box that reports a failure, given as a BoxStyle.
// Link the static library `fsp_col` and include this header:
//
//     target_link_libraries(<target> PRIVATE fsp_col)
//     #include "FuncModuloImpresion.h"
//     // the file processor's member: information icon, title "FSP_COL"
//     bool ok = fsp::booFSP_COL(line, datos, u"|", 25, fsp::kBoxProcesadorFicheros);
//
// The parameter manager calls FuncModuloImpresion::booFSP_COL, whose box has
// an OK button, no icon and the library's default caption.
#pragma once

#include <cstdint>
#include <string>

#include "rt/collection.h"
#include "ui/msgbox.h"

namespace fsp {

using Str = std::u16string;

// How a failure is shown: the box's style and title (empty: the calling
// library's default caption).  The text is the failure's description.
struct BoxStyle {
    int32_t style = ui::vbOKOnly;
    const char16_t* title = u"";
};

inline constexpr BoxStyle kBoxGestorParametros{ui::vbOKOnly, u""};
inline constexpr BoxStyle kBoxProcesadorFicheros{ui::vbInformation, u"FSP_COL"};

// Splits p_strRegistro into p_Datos, which is emptied first.
//  - TAB, LF and CR are dropped from the record before any comparison; with
//    an empty separator each of them ends a field instead.
//  - A character equal to p_strSeparador (exact) ends a field; only a
//    one-character separator can match.
//  - Every field is trimmed of spaces; empty fields in the middle stay; a
//    last field is added only when it holds something (spaces count).
//  - With p_intCampos > 0, empty fields are added up to that count; a longer
//    record keeps all its fields.
// Answers false after a failure, shown in the box of `box`:
//  - no collection (91): nothing else happens;
//  - a record over 32,767 characters (overflow, 6): no field is split, and
//    p_Datos holds the empty fields of the filling only.
bool booFSP_COL(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_Datos,
                const Str& p_strSeparador, int16_t p_intCampos, const BoxStyle& box);

}  // namespace fsp

namespace FuncModuloImpresion {

using Str = std::u16string;

// The parameter manager's build of the splitter (fsp::kBoxGestorParametros).
inline bool booFSP_COL(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_Datos,
                       const Str& p_strSeparador, int16_t p_intCampos) {
    return fsp::booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos,
                           fsp::kBoxGestorParametros);
}

}  // namespace FuncModuloImpresion
