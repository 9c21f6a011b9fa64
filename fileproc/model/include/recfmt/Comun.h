// Small pieces every class of the model shares: the boxes of the library's
// traps, decimal text of numbers, the one grammar of numeric text the model
// accepts, and the typed keyed list that holds fields, tables and items.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rt/collection.h"
#include "rt/error.h"
#include "rt/object.h"
#include "rt/text.h"

namespace recfmt {

using Str = std::u16string;

// The current error's description in an information box under the title.
void cajaError(std::u16string_view titulo);
// One of the library's own messages in an information box.
void cajaMensaje(std::u16string_view texto, std::u16string_view titulo);

// Decimal digits, "-" in front when negative.
Str texto(int64_t n);

// Numeric text, one grammar for every "when the value is numeric" of the
// model: blanks, an optional sign, digits, an optional "." and fraction
// digits, blanks; at least one digit.  "." whatever the host's regional
// settings; no exponent, no thousands, no comma.
bool esTextoNumerico(std::u16string_view s);
// The number such a text stands for; raises 13 for any other text.
double valorNumerico(std::u16string_view s);
// The longest leading part of the text that is numeric text, as a number;
// 0 when none.
double numeroInicial(std::u16string_view s);

// Every character a decimal digit; "" passes.
bool soloDigitos(std::u16string_view s);

// Removes the collection's items from the first until it is empty.
void vaciar(rt::Collection& c);

// A count that every change to a field's layout or checks, a table's rows
// or any item list moves on, so that what a format keeps from its items
// (see ClsFormato) knows when to take it again.
inline std::atomic<uint64_t> g_cambiosModelo{0};
inline uint64_t cambiosModelo() noexcept { return g_cambiosModelo.load(std::memory_order_relaxed); }
inline void anotarCambio() noexcept { g_cambiosModelo.fetch_add(1, std::memory_order_relaxed); }

// An ordered list of typed objects, 1-based, each under a text key compared
// without case.  Errors as the runtime's collection: a key already held 457,
// a key not held 5, a position outside the list 9; a failed call changes
// nothing.  Callers never reach it: they see a collection built from it.
template <class T>
class ListaClaves {
public:
    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
    bool Exists(std::u16string_view clave) const { return indice_.count(rt::UCase(clave)) != 0; }

    const rt::Ref<T>& Item(int32_t pos) const {
        if (pos < 1 || pos > Count()) rt::raise(9);
        return items_[static_cast<size_t>(pos - 1)].second;
    }
    const rt::Ref<T>& Item(std::u16string_view clave) const {
        const auto i = indice_.find(rt::UCase(clave));
        if (i == indice_.end()) rt::raise(5);
        return i->second;
    }
    const Str& Clave(int32_t pos) const {
        if (pos < 1 || pos > Count()) rt::raise(9);
        return items_[static_cast<size_t>(pos - 1)].first;
    }

    // At the end, or just before the item under `antes` when given.
    void Add(rt::Ref<T> item, const Str& clave, const std::optional<Str>& antes = std::nullopt) {
        if (Exists(clave)) rt::raise(457);
        size_t at = items_.size();
        if (antes) {
            const auto i = buscar(*antes);
            if (!i) rt::raise(5);
            at = *i;
        }
        anotarCambio();
        indice_.emplace(rt::UCase(clave), item);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::make_pair(clave, std::move(item)));
    }
    void Remove(std::u16string_view clave) {
        const auto i = buscar(clave);
        if (!i) rt::raise(5);
        anotarCambio();
        indice_.erase(rt::UCase(clave));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*i));
    }
    void Clear() noexcept {
        anotarCambio();
        items_.clear();
        indice_.clear();
    }

    // A new runtime collection holding the same objects under the same keys.
    rt::Ref<rt::Collection> Vista() const {
        auto c = rt::makeRef<rt::Collection>();
        for (const auto& [clave, item] : items_) c->Add(rt::Variant(item), clave);
        return c;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::optional<size_t> buscar(std::u16string_view clave) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (rt::equalsText(items_[i].first, clave)) return i;
        return std::nullopt;
    }
    std::vector<std::pair<Str, rt::Ref<T>>> items_;
    // Upper-cased key -> item, for lookups by name in large formats.
    std::unordered_map<Str, rt::Ref<T>> indice_;
};

}  // namespace recfmt
