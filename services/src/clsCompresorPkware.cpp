/*
 * Compresses and extracts files by calling functions looked up by name in a library loaded anew
 * for each call. Compression opens both files itself and passes their handles on, so it has to
 * close them on success and on error alike; extraction passes two paths and holds no handles.
 * Errors raised on the way end in a box and a false answer, while a failing return code answers
 * false without one.
 */
#include "clsCompresorPkware.h"

#include <optional>

#include "pkware/pkdclvb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "svcOutside.h"
#include "ui/msgbox.h"

namespace {

constexpr int32_t kDictionarySize = 4096;
constexpr int32_t kAsciiLiterals = 1;

void showError(const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbOKOnly); }

}  // namespace

bool clsCompresorPkware::bPKWCompress(const std::u16string& sSource, const std::u16string& sDestiny) {
    // The handles opened so far, closed whatever happens after them.
    std::optional<svc::OutsideLibrary> library;
    // A value here means a handle still to be closed; empty means never opened or already given to
    // the close function.
    std::optional<int32_t> hOut, hIn;
    auto closeOpened = [&] {
        if (!library) return;
        rt::resume([&] {
            auto close = library->function<PKCloseFileFn>("PKCloseFile");
            // `exchange` empties the optional before the call, so a handle whose close raises an
            // error is not closed a second time.
            if (hOut) close(*std::exchange(hOut, std::nullopt));
            if (hIn) close(*std::exchange(hIn, std::nullopt));
        });
    };
    return rt::trapLeave(
        false,
        [&] {
            library.emplace(PKDCL_LIBRARY_NAME);
            const std::string destiny = rt::toAnsi(sDestiny);
            const std::string source = rt::toAnsi(sSource);
            hOut = library->function<PKCreateFileFn>("PKCreateFile")(destiny.c_str());
            hIn = library->function<PKOpenFileFn>("PKOpenFile")(source.c_str());
            bool result = false;
            if (*hOut != 0 && *hOut != -1) {
                uint32_t read = 0, written = 0;
                const int32_t code = library->function<PKCompressH2HFn>("PKCompressH2H")(
                    *hIn, *hOut, kDictionarySize, kAsciiLiterals, &read, &written);
                // Only the return code decides the result; the byte counts are required by the
                // call but not used.
                result = code == PKDCL_OK;
            }
            auto close = library->function<PKCloseFileFn>("PKCloseFile");
            // If this close raises an error, `hOut` is already empty and `hIn` still set, so the
            // error handler closes just the source.
            close(*std::exchange(hOut, std::nullopt));
            close(*std::exchange(hIn, std::nullopt));
            return result;
        },
        [&](const rt::ErrObject& e) {
            // Copied first, because closing makes further library calls that may raise errors of
            // their own; the box then shows the original failure.
            const rt::ErrObject error = e;
            closeOpened();
            showError(error);
        });
}

bool clsCompresorPkware::bPKWExtract(const std::u16string& sSource, const std::u16string& sDestiny) {
    return rt::trapLeave(
        false,
        [&] {
            svc::OutsideLibrary library(PKDCL_LIBRARY_NAME);
            const std::string source = rt::toAnsi(sSource);
            const std::string destiny = rt::toAnsi(sDestiny);
            uint32_t written = 0;
            return library.function<PKExtractFile2FileFn>("PKExtractFile2File")(source.c_str(), destiny.c_str(),
                                                                                 &written) == PKDCL_OK;
        },
        showError);
}
