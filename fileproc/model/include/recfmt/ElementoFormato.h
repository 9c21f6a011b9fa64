// What a record format holds: a field or a repeating table.  Each answers
// strTipoObjeto, "CAMPO" or "TABLA"; the format's own list admits nothing
// else.
#pragma once

#include <string>

#include "rt/object.h"

namespace recfmt {

class ClsCampo;
class clsTabla;

class ElementoFormato : public virtual rt::Object {
public:
    virtual std::u16string strTipoObjeto() const = 0;
    // The item as what it is, without asking for its kind by name.
    virtual ClsCampo* elementoCampo() noexcept { return nullptr; }
    virtual clsTabla* elementoTabla() noexcept { return nullptr; }

protected:
    ~ElementoFormato() override = default;
};

}  // namespace recfmt
