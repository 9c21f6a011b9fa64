// Loading of one record of the data file into the data master's current
// value list, through the input layout set of the run: every field is
// extracted and checked, field errors are logged as logical errors, some
// values are turned into the form the data items keep, and each filled
// field is stored into the item its counter names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clsCampoFormato.h"

namespace Formato_In {

using Str = std::u16string;

// A record "999", "000", "001" or "002"; the line comes back completed to
// the record length.  False when a grave logical error was reported or a
// run-time error interrupted the load.
bool booCargar_Registro(const Str& p_strClave, Str& p_strLinea);
// A record "003", "004" or "005" as sub-item n - 1 of the items; a line of
// another length than the layout's is refused with "G7".
bool booCargar_Subpartidas(Str& p_strLinea, const Str& p_strClave, int16_t p_intNum);
// Stores one field value (amounts get their decimal point, year-first dates
// are turned day first); a field without a data item stores nothing and
// answers whether it must be empty.
bool booCargar_Dato(const rt::Ref<torvalen::clsCampoFormato>& p_objCampo, const Str& p_strValor,
                    std::optional<int16_t> p_intSubPartida = std::nullopt);
// "X" or a single blank into the named item, at the sub-item (0 when none).
void MarcarCheck(const Str& p_strNombre, std::optional<int16_t> p_intSubPartida = std::nullopt);
void DesmarcarCheck(const Str& p_strNombre, std::optional<int16_t> p_intSubPartida = std::nullopt);

}  // namespace Formato_In
