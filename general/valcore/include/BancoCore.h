// The control-digit rule of the Spanish bank account code (CCC), shared by
// the print module's clsValBanco and the general library's.  What each
// version stores, checks and reports stays in its own class.
#pragma once

#include <string>

namespace valcore {

// The two control digits: the first from bank and branch (the first eight
// characters of oficina), the second from the first ten characters of the
// account.  A character that is no digit, or a position past the end, counts
// as 0.
std::u16string digitosControlBanco(const std::u16string& oficina, const std::u16string& cuenta);

}  // namespace valcore
