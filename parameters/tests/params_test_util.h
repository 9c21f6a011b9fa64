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

#include <functional>
#include <memory>

#include "ui/forms.h"

namespace paramstest {

// A scripted user of the forms for the life of the object: each modal show
// runs `acts`; file dialogs answer from forms().files.
class Usuario {
public:
    explicit Usuario(std::function<void(ui::Form&)> acts = {})
        : forms_(std::make_shared<ui::ScriptedForms>()) {
        forms_->whileModal = [this, acts](ui::Form& f) {
            ++shown;
            if (acts) acts(f);
        };
        previous_ = ui::setFormBackend(forms_);
    }
    ~Usuario() { ui::setFormBackend(previous_); }
    Usuario(const Usuario&) = delete;
    Usuario& operator=(const Usuario&) = delete;

    ui::ScriptedForms& forms() { return *forms_; }
    int shown = 0;

private:
    std::shared_ptr<ui::ScriptedForms> forms_;
    std::shared_ptr<ui::FormBackend> previous_;
};

inline void pulsar(ui::Form& f, const Str& button) { f.click(f.at(button)); }

}  // namespace paramstest
