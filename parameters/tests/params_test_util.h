// Definition files, INI files and collections as the manager's tests see them.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "rt/collection.h"
#include "rt/text.h"
#include "testsupport/files.h"

namespace paramstest {

using Str = std::u16string;

// Lines joined with CR LF, in Windows-1252.
inline std::string crlf(std::initializer_list<Str> lines) {
    std::string out;
    for (const Str& l : lines) out += rt::toAnsi(l) + "\r\n";
    return out;
}

inline Str sys(const std::filesystem::path& p) { return rt::fromUtf8(p.string()); }

inline std::vector<Str> textos(const rt::Collection& c) {
    std::vector<Str> out;
    for (const rt::Variant& v : c) out.push_back(v.toStr());
    return out;
}

// The texts of the definition held at a position of a collection of them.
inline std::vector<Str> campos(const rt::Collection& defs, int32_t position) {
    auto* def = dynamic_cast<rt::Collection*>(defs.Item(position).toObject().get());
    return def ? textos(*def) : std::vector<Str>{};
}

}  // namespace paramstest
