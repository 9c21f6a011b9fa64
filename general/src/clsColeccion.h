// A keyed collection that also keeps its keys: the key at a position and the
// position of a key.  Three lists kept in step: the items (the runtime's
// keyed collection), the key of each item by position ("" for an item added
// without key) and the position of each keyed item by key.  Never raises.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class clsColeccion : public com::Implements<clsColeccion, SORVANTEK_GENLIB::_clsColeccion> {
public:
    using Str = std::u16string;
    clsColeccion() = default;
    ~clsColeccion() override;

    void Add(const rt::Variant& p_varItem, const Str& p_strClave) override;
    rt::Ref<SORVANTEK_GENLIB::IEnumVariant> NewEnum() override;
    // A text names a key; a number the position of any item, keyed or not.
    void Remove(const rt::Variant& p_varClave) override;
    rt::Variant Item(const rt::Variant& p_varClave) override;
    Str strClave(int32_t p_lngIndice) override;
    int32_t lngIndice(const Str& p_strClave) override;
    int32_t lngCount() override;
    // Empties and releases the lists; the next Add starts new ones.
    void Clear() override;

private:
    void ensureLists();
    // 0 when the key is not held.
    int32_t positionOf(const Str& key) const;

    rt::Ref<rt::Collection> items_;
    std::vector<Str> keys_;
    // Upper-cased key -> 1-based position.
    std::unordered_map<Str, int32_t> positions_;
};

}  // namespace genlib
