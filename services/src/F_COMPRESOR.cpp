#include "F_COMPRESOR.h"

#include "rt/text.h"
#include "ui/msgbox.h"

namespace {

void showError(const rt::ErrObject& e, const char16_t* title) { ui::MsgBox(e.Description, ui::vbInformation, title); }

}  // namespace

F_COMPRESOR::F_COMPRESOR() : Compresor(zipctl::CLSID_ZipControl) {}

void F_COMPRESOR::AddFile(const std::u16string& name) {
    rt::trapLeave(
        false,
        [&] {
            const std::u16string n = rt::UCase(rt::Trim(name));
            if (!n.empty()) names_.push_back(n);
            return true;
        },
        [](const rt::ErrObject& e) { showError(e, u"AddFile"); });
}

bool F_COMPRESOR::booComprimir() {
    bool ok = true;
    auto step = [&](auto&& body) {
        ok = rt::trapLeave(
                 false,
                 [&] {
                     body();
                     return true;
                 },
                 [](const rt::ErrObject& e) { showError(e, u"Comprimir"); }) &&
             ok;
    };
    step([&] { Compresor.put(46, true); });
    step([&] { Compresor.put(34, false); });
    if (!password_.empty()) {
        step([&] { Compresor.put(34, true); });
        step([&] { Compresor.put(35, password_); });
    }
    step([&] {
        std::u16string list;
        for (const std::u16string& n : names_) {
            if (!list.empty()) list += u' ';
            list += u'"' + n + u'"';
        }
        Compresor.put(2, list);
    });
    step([&] { Compresor.put(17, true); });
    step([&] { Compresor.put(28, true); });
    step([&] { Compresor.put(1, archivo_); });
    // An existing archive is not deleted first: the control writes the new
    // one beside it and replaces it only once complete, so a failed zip
    // never loses the old archive.
    step([&] { Compresor.put(40, int32_t{4}); });
    int32_t code = -1;
    step([&] { code = Compresor.get(39).toLong(); });
    return ok && code == 0;
}
