/*
 * Extracts an archive by driving one control object through numbered properties, in three stages:
 * count the entries, read each name, then extract them all. Every stage goes through `runAction`,
 * which writes the settings again because the same control serves all of them. An archive of 8000
 * entries therefore takes 8002 actions: one count, 8000 descriptions and one extraction. The
 * archive, password and folder must be set before `booDescomprimir` is called.
 */
#include "F_DESCOMPRESOR.h"

#include "rt/text.h"
#include "ui/msgbox.h"

namespace {

constexpr const char16_t* kCountTitle = u"Obtener número de Archivos";
constexpr const char16_t* kDescribeTitle = u"Información Archivo";
constexpr const char16_t* kUnzipTitle = u"Descomprimir";

// Runs one step: a failure shows its box and is remembered in ok.
template <class Body>
void step(bool& ok, const char16_t* title, Body&& body) {
    // `trapLeave` stands left of `&& ok`, so the body runs even when an earlier step failed;
    // several failing steps show several boxes.
    ok = rt::trapLeave(
             false,
             [&] {
                 body();
                 return true;
             },
             [&](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, title); }) &&
         ok;
}

}  // namespace

F_DESCOMPRESOR::F_DESCOMPRESOR() : unzipctrl(zipctl::CLSID_UnzipControl) {}

bool F_DESCOMPRESOR::runAction(Action action, const char16_t* title, int32_t* codeRead) {
    const bool extract = action == Action::Extract;
    bool ok = true;
    step(ok, title, [&] { unzipctrl.put(23, int32_t{0}); });
    step(ok, title, [&] { unzipctrl.put(10, true); });
    // True for counting and describing, false for extracting. The file pattern and destination
    // folder below are likewise filled in only for extraction.
    step(ok, title, [&] { unzipctrl.put(11, !extract); });
    for (int32_t id : {12, 14, 13, 15, 19, 18, 35}) step(ok, title, [&] { unzipctrl.put(id, false); });
    step(ok, title, [&] { unzipctrl.put(1, archivo_); });
    step(ok, title, [&] { unzipctrl.put(2, std::u16string(extract ? u"*.*" : u"")); });
    step(ok, title, [&] { unzipctrl.put(4, extract ? carpeta_ : std::u16string()); });
    // Both password properties are written in either case, so a password from an earlier run
    // cannot linger in the control.
    if (password_.empty()) {
        step(ok, title, [&] { unzipctrl.put(20, false); });
        step(ok, title, [&] { unzipctrl.put(21, std::u16string()); });
    } else {
        step(ok, title, [&] { unzipctrl.put(20, true); });
        step(ok, title, [&] { unzipctrl.put(21, password_); });
    }
    step(ok, title, [&] { unzipctrl.put(37, std::u16string()); });
    for (int32_t id : {5, 22, 9, 8}) step(ok, title, [&] { unzipctrl.put(id, false); });

    const int32_t code = action == Action::Count ? 1 : action == Action::Describe ? 7 : 8;
    // Starts the action, so it has to follow every setting above and precede the read of the error
    // code.
    step(ok, title, [&] { unzipctrl.put(34, code); });
    // Starts at -1 so that a failed read is not mistaken for 0, which means success.
    int32_t error = -1;
    step(ok, title, [&] { error = unzipctrl.get(24).toLong(); });
    if (codeRead) *codeRead = error;
    return ok && error == 0;
}

std::optional<int32_t> F_DESCOMPRESOR::count() {
    bool ok = runAction(Action::Count, kCountTitle);
    int32_t n = -1;
    step(ok, kCountTitle, [&] { n = unzipctrl.get(16).toLong(); });
    if (!ok || n < 0) return std::nullopt;
    return n;
}

// `k` counts from 0. The selected entry is put back to -1 even if the action failed, because each
// step runs regardless; otherwise the selection would still be set during later actions.
std::optional<std::u16string> F_DESCOMPRESOR::describe(int32_t k) {
    bool ok = true;
    step(ok, kDescribeTitle, [&] { unzipctrl.put(3, k); });
    ok = runAction(Action::Describe, kDescribeTitle) && ok;
    step(ok, kDescribeTitle, [&] { unzipctrl.put(3, int32_t{-1}); });
    std::u16string name;
    step(ok, kDescribeTitle, [&] { name = unzipctrl.get(32).toStr(); });
    if (!ok) return std::nullopt;
    return name;
}

bool F_DESCOMPRESOR::booDescomprimir(rt::Collection& names) {
    return rt::trapLeave(
        false,
        [&] {
            while (names.Count() > 0) names.Remove(1);
            const std::optional<int32_t> n = count();
            if (!n) return false;
            for (int32_t k = 1; k <= *n; ++k) {
                // The loop counts from 1 but the control from 0: three entries ask for 0, 1 and 2.
                // On a failure `names` keeps the entries read so far.
                const std::optional<std::u16string> name = describe(k - 1);
                if (!name) return false;
                names.Add(*name);
            }
            // Nothing is written when one name would land outside the folder.
            for (int32_t k = 1; k <= names.Count(); ++k) {
                const std::u16string name = names.Item(k).toStr();
                if (zipctl::landsOutside(name)) {
                    ui::MsgBox(u"El archivo comprimido contiene un nombre que queda fuera de la carpeta de destino: " +
                                   name,
                               ui::vbInformation, kUnzipTitle);
                    return false;
                }
            }
            if (names.Count() == 0) return true;
            int32_t code = -1;
            if (runAction(Action::Extract, kUnzipTitle, &code)) return true;
            // Only the size limit gets its own box here. Other nonzero codes just answer false,
            // while steps that raised an error have already shown theirs.
            if (code == zipctl::UNZIP_TOO_LARGE)
                ui::MsgBox(u"El archivo comprimido ocuparía al descomprimirlo más de lo permitido: " + archivo_,
                           ui::vbInformation, kUnzipTitle);
            return false;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, kUnzipTitle); });
}
