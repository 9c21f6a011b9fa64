/*
 * Keeps an ordered list whose items can be reached by position or by optional key. Three
 * structures must agree: items_ holds the items, keys_ the key at each position, empty if none,
 * and positions_ maps the upper-cased key to its 1-based position. Add and Remove update all
 * three, and Clear empties them together; the enumerator shares items_ and keeps its own position.
 */
#include "clsColeccion.h"

#include "FuncionesBasicas.h"
#include "rt/error.h"
#include "rt/text.h"

namespace genlib {

namespace {

// Walks a collection by position, reading each item anew, so that changes
// to the collection during the walk are seen and never reach freed items.
class Enumerador : public com::Implements<Enumerador, SORVANTEK_GENLIB::IEnumVariant> {
public:
    explicit Enumerador(rt::Ref<rt::Collection> items) : items_(std::move(items)) {}

    bool Next(rt::Variant& item) override {
        // Count is read on each call, so items added during the walk are reached. Removing item 1
        // after reading it moves the old item 2 to position 1, and the next read skips it.
        if (!items_ || next_ > items_->Count()) return false;
        return rt::trapLeave(false, [&] {
            item = items_->Item(next_++);
            return true;
        });
    }
    void Reset() override { next_ = 1; }

private:
    rt::Ref<rt::Collection> items_;
    int32_t next_ = 1;
};

}  // namespace

clsColeccion::~clsColeccion() { Clear(); }

void clsColeccion::ensureLists() {
    if (!items_) items_ = rt::makeRef<rt::Collection>();
}

int32_t clsColeccion::positionOf(const Str& key) const {
    auto it = positions_.find(rt::UCase(key));
    return it == positions_.end() ? 0 : it->second;
}

void clsColeccion::Add(const rt::Variant& p_varItem, const Str& p_strClave) {
    rt::resume([&] {
        ensureLists();
        if (FuncionesBasicas::booStrVacio(p_strClave)) {
            // Reserved before the item goes in, so that keys_ need not grow once items_ has
            // changed.
            keys_.reserve(keys_.size() + 1);
            items_->Add(p_varItem);
            keys_.emplace_back();
            return;
        }
        // A key already present, in whatever case, leaves the first item in place and drops the
        // new one without an error.
        if (positionOf(p_strClave) != 0) return;
        keys_.reserve(keys_.size() + 1);
        positions_.reserve(positions_.size() + 1);
        items_->Add(p_varItem, p_strClave);
        keys_.push_back(p_strClave);
        positions_.emplace(rt::UCase(p_strClave), items_->Count());
    });
}

rt::Ref<SORVANTEK_GENLIB::IEnumVariant> clsColeccion::NewEnum() {
    return rt::trapLeave(rt::Ref<SORVANTEK_GENLIB::IEnumVariant>(), [&] {
        // Without a collection to share, the enumerator would hold none and miss items added
        // later.
        ensureLists();
        return rt::Ref<SORVANTEK_GENLIB::IEnumVariant>(new Enumerador(items_));
    });
}

void clsColeccion::Remove(const rt::Variant& p_varClave) {
    rt::resume([&] {
        if (!items_) return;
        // A string is always a key, even "2"; other values are positions. An unknown key gives 0,
        // which the range test rejects.
        const int32_t position =
            p_varClave.IsString() ? positionOf(p_varClave.toStr()) : p_varClave.toLong();
        if (position < 1 || position > items_->Count()) return;
        // Held here until the lists agree again: its release may run the
        // caller's code.
        rt::Variant removed = items_->Item(position);
        items_->Remove(position);
        const Str key = keys_[position - 1];
        keys_.erase(keys_.begin() + (position - 1));
        if (!key.empty()) positions_.erase(rt::UCase(key));
        // Later items move down by one: removing B from A, B, C leaves C at keys_[1], so its
        // position becomes 2.
        for (size_t i = position - 1; i < keys_.size(); ++i) {
            if (!keys_[i].empty()) positions_[rt::UCase(keys_[i])] = int32_t(i + 1);
        }
    });
}

rt::Variant clsColeccion::Item(const rt::Variant& p_varClave) {
    if (!items_) return rt::Variant();
    return rt::trapLeave(rt::Variant(), [&] { return items_->Item(p_varClave); });
}

std::u16string clsColeccion::strClave(int32_t p_lngIndice) {
    // The test for values below 1 must come first, since a negative index turns huge as size_t.
    if (p_lngIndice < 1 || size_t(p_lngIndice) > keys_.size()) return Str();
    return keys_[p_lngIndice - 1];
}

int32_t clsColeccion::lngIndice(const Str& p_strClave) { return positionOf(p_strClave); }

int32_t clsColeccion::lngCount() { return items_ ? items_->Count() : 0; }

void clsColeccion::Clear() {
    // Moved out first, so this object is already empty if releasing the items runs code that calls
    // back into it.
    rt::Ref<rt::Collection> items = std::move(items_);
    keys_.clear();
    positions_.clear();
    FuncionesBasicas::lngBorrarColeccion(items);
}

}  // namespace genlib
