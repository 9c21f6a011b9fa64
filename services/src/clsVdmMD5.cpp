#include "clsVdmMD5.h"

#include <unistd.h>

#include "clsFicTemporal.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/path.h"
#include "rt/text.h"
#include "svcSettings.h"
#include "ui/msgbox.h"

namespace {

constexpr int16_t kWrongKey = -2;
constexpr int32_t kTrailerLength = 35;

}  // namespace

clsVdmMD5::clsVdmMD5() : md5_(rt::makeRef<clsMD5>()) { strClave(svc::defaultKey()); }

void clsVdmMD5::strClave(const std::u16string& value) {
    rt::resume([&] {
        if (value.size() > 64) {
            ui::MsgBox(u"La longitud de la clave no puede ser superior a 64 caracteres.",
                       ui::vbInformation, u"VDM");
        } else if (value.empty()) {
            clave_.clear();
        } else {
            clave_ = value + rt::Space(int64_t(64 - value.size()));
        }
    });
}

std::optional<std::u16string> clsVdmMD5::keyArgument() const {
    if (clave_.empty()) return std::nullopt;
    return clave_;
}

std::u16string clsVdmMD5::strError() const {
    if (intError_ == 0) return {};
    if (intError_ == kWrongKey) return u"La clave del fichero no coincide con su contenido.";
    if (intError_ > 0) return rt::standardDescription(intError_);
    return {};
}

void clsVdmMD5::MsgBoxError() {
    if (intError_ != 0) ui::MsgBox(strError(), ui::vbInformation, u"MD5");
}

// The file must open for sequential input.
bool clsVdmMD5::openTest(const std::u16string& path) {
    const bool ok = rt::resume([&] {
        rt::FileGuard f = rt::FileGuard::open(path, rt::OpenMode::Input);
        rt::Close(f.release());
    });
    if (!ok) intError_ = int16_t(rt::Err().Number);
    return ok;
}

bool clsVdmMD5::booCodificarFichero(const std::u16string& p_strFichero) {
    intError_ = 0;
    strFicheroCodificado_.clear();
    bool result = true;
    auto step = [&](auto&& body) {
        if (rt::resume(body)) return true;
        intError_ = int16_t(rt::Err().Number);
        result = false;
        return false;
    };

    if (!openTest(p_strFichero)) return false;

    step([&] { strMD5_ = md5_->DigestFileToHexStr(p_strFichero, 0, keyArgument()); });
    if (!result) return false;
    if (!md5_->booProcesoOK()) {
        intError_ = md5_->intError();
        return false;
    }

    const bool temporal = booUtilizarTemporal_;
    std::u16string target = p_strFichero;
    if (temporal) {
        step([&] {
            auto tmp = rt::makeRef<clsFicTemporal>();
            target = tmp->strCrear();
            // No temporary folder to write in.
            if (target.empty()) rt::raise(75);
        }) && step([&] { rt::FileCopy(p_strFichero, target); });
    }

    // The file itself keeps its length, so that a trailer cut short by a
    // full disk can be taken off again.
    int32_t length = -1;
    if (!temporal) rt::resume([&] { length = rt::FileLen(target); });

    // A copy that failed is not sealed: it would pass for the content.
    // Opening, writing and closing are steps of their own: after a failed
    // opening the writing fails with 52, and that is the number left.
    bool appending = false;
    if (result) {
        int16_t n = 0;
        rt::FileGuard f;
        step([&] { n = rt::FreeFile(); });
        step([&] {
            rt::Open(target, rt::OpenMode::Append, n);
            f = rt::FileGuard(n);
            appending = true;
        });
        step([&] { rt::Print(n, u"Z" + strMD5_); });
        step([&] {
            f.release();
            rt::Close(n);
        });
    }

    if (!result) {
        // A copy that is not sealed must not outlive the failure: a caller
        // would take it for the content.
        if (temporal && !target.empty())
            rt::resume([&] {
                if (rt::fileExists(target)) rt::Kill(target);
            });
        // Nor may part of a trailer stay on the caller's own file (one that
        // never opened for appending is left alone).
        if (!temporal && appending && length >= 0)
            rt::resume([&] {
                if (::truncate(rt::resolvePath(target).c_str(), length) != 0) rt::raise(75);
            });
        return false;
    }
    strFicheroCodificado_ = target;
    return result;
}

bool clsVdmMD5::booDeCodificarFichero(const std::u16string& p_strFichero) {
    intError_ = 0;
    bool result = true;

    if (!openTest(p_strFichero)) return false;

    if (!rt::resume(
            [&] { strMD5_ = md5_->DigestFileToHexStr(p_strFichero, kTrailerLength, keyArgument()); })) {
        intError_ = int16_t(rt::Err().Number);
        return false;
    }
    if (!md5_->booProcesoOK()) {
        intError_ = md5_->intError();
        return false;
    }
    strMarcaFichero_ = md5_->strMarcaFichero();
    if (strMarcaFichero_ != strMD5_) {
        result = false;
        intError_ = kWrongKey;
    }
    return result;
}
