/*
 * Zips and unzips through two window objects that share one list of names, colFiles_. AddFile
 * fills the list and booComprimir drains it into an archive, while booDescomprimir replaces it
 * with the extracted entry names and keeps the destination folder, from which strArchivo builds
 * full paths. Both operations use the stored password, trap run-time errors and answer false on
 * failure.
 */
#include "clsCompresorZip.h"

#include <memory>

#include "F_COMPRESOR.h"
#include "F_DESCOMPRESOR.h"
#include "ZEV_FIC.h"
#include "rt/error.h"
#include "ui/msgbox.h"

clsCompresorZip::clsCompresorZip() : colFiles_(rt::makeRef<rt::Collection>()) {}

rt::Variant clsCompresorZip::AddFile(const std::u16string& p_strFile) {
    rt::resume([&] {
        if (!colFiles_) rt::raise(91);
        colFiles_->Add(p_strFile);
    });
    return rt::Variant();
}

bool clsCompresorZip::booComprimir(const std::u16string& p_strFile) {
    bool ok = true;
    // The body runs before ok is read, so later steps still run after a failure and one failed
    // step keeps the answer false.
    auto step = [&](auto&& body) { ok = rt::resume(body) && ok; };
    std::unique_ptr<F_COMPRESOR> window;
    step([&] { window = std::make_unique<F_COMPRESOR>(); });
    step([&] {
        if (!colFiles_ || !window) rt::raise(91);
        // Positions count from 1, so removing the first name brings the next to position 1: with A
        // and B, A goes, then B.
        while (colFiles_->Count() > 0) {
            window->AddFile(colFiles_->Item(1).toStr());
            colFiles_->Remove(1);
        }
    });
    bool zipped = false;
    step([&] {
        if (!window) rt::raise(91);
        window->strPassword(strPassword_);
        window->strArchivo(p_strFile);
        zipped = window->booComprimir();
    });
    window.reset();
    return ok && zipped;
}

bool clsCompresorZip::booDescomprimir(const std::u16string& p_strFileZip,
                                      const std::u16string& p_strCarpetaDestino) {
    bool ok = true;
    auto step = [&](auto&& body) { ok = rt::resume(body) && ok; };
    step([&] {
        colFiles_ = rt::makeRef<rt::Collection>();
        carpeta_.clear();
    });
    std::unique_ptr<F_DESCOMPRESOR> window;
    rt::Ref<rt::Collection> names;
    step([&] {
        window = std::make_unique<F_DESCOMPRESOR>();
        names = rt::makeRef<rt::Collection>();
        window->strCarpeta(p_strCarpetaDestino);
        window->strPassword(strPassword_);
        window->strArchivo(p_strFileZip);
    });
    step([&] {
        if (!window || !names) rt::raise(91);
        if (!window->booDescomprimir(*names)) {
            // Outlasts the step's own success, because step reads ok after the body has run.
            ok = false;
            return;
        }
        while (names->Count() > 0) {
            colFiles_->Add(names->Item(1));
            names->Remove(1);
        }
    });
    names.reset();
    window.reset();
    // Stored on success only; after a failure the folder stays empty, as cleared above.
    if (ok) carpeta_ = p_strCarpetaDestino;
    return ok;
}

std::u16string clsCompresorZip::strArchivo(int32_t p_lngNumArchivo) {
    return rt::trapLeave(
        std::u16string(),
        [&] {
            // With three names, 1 to 3 give a path, and 0 or 4 an empty string.
            if (p_lngNumArchivo >= 1 && p_lngNumArchivo <= colFiles_->Count())
                return ZEV_FIC::strComponerRuta(carpeta_, colFiles_->Item(p_lngNumArchivo).toStr());
            return std::u16string();
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"Descomprimir Archivo"); });
}
