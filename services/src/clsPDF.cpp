/*
 * Turns a source file into a series of bitmap files, one per barcode block. Setting the origin
 * reserves a temporary file; booGenerar then compresses the origin into it, configures the
 * encoder, counts the blocks and writes their images, and strNF_Bloque hands out the image paths.
 * The collection temporales_ ties the steps together: it holds the names of temporary files still
 * to be deleted, which Borrar works through. The origin must be set before booGenerar, which
 * otherwise answers false.
 */
#include "clsPDF.h"

#include <optional>

#include "clsFicTemporal.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "svcOutside.h"
#include "ui/msgbox.h"

namespace {

// These values reach the caller through intError. 20 and 30 each stand for two causes, one met
// while configuring the encoder and one while encoding.
constexpr int16_t kDimensionRefused = 10;
constexpr int16_t kRowColRefused = 20;
constexpr int16_t kEncodingFailed = 20;
constexpr int16_t kEccRefused = 30;
constexpr int16_t kTooManyBlocks = 30;
constexpr int16_t kNoCompressedFile = 40;
constexpr int16_t kRunTimeError = 200;

constexpr int16_t kInputMode = 1;
constexpr int16_t kOutputMode = 2;
// 100 dpi in the high word, one bit per pixel in the low word.
constexpr int32_t kBitmapForm = 6553601;

}  // namespace

// The encoder library, loaded on its first call within one generation and
// unloaded with the object.
class clsPDF::Encoder {
public:
    int16_t MPDFEnable() { return fn<MPDFEnableFn>("MPDFEnable")(); }
    int16_t MPDFBlockCount(int16_t n) { return fn<MPDFBlockCountFn>("MPDFBlockCount")(n); }
    int16_t MakeFilenameObject(PDFObjectRecord& r, int16_t mode, const std::u16string& path) {
        // Kept in a named local so that the pointer passed below stays valid until the library
        // call returns.
        const std::string ansi = rt::toAnsi(path);
        return fn<MakeFilenameObjectFn>("MakeFilenameObject")(&r, mode, ansi.c_str());
    }
    int16_t PDFEncode(PDFObjectRecord& r) { return fn<PDFEncodeFn>("PDFEncode")(&r, 0); }
    int32_t MPDFQueryBlockCount() { return fn<MPDFQueryBlockCountFn>("MPDFQueryBlockCount")(); }
    int16_t PDFAbort(PDFObjectRecord& r) { return fn<PDFAbortFn>("PDFAbort")(&r); }
    int16_t PDFSetDimType(int16_t t) { return fn<PDFSetDimTypeFn>("PDFSetDimType")(t); }
    int16_t PDFSetRowCol(int16_t rows, int16_t cols) { return fn<PDFSetRowColFn>("PDFSetRowCol")(rows, cols); }
    int16_t PDFSetECCPercent(int16_t p) { return fn<PDFSetECCPercentFn>("PDFSetECCPercent")(p); }
    int16_t PDFOutputAsDIBFile(int32_t form, int16_t option) {
        return fn<PDFOutputAsDIBFileFn>("PDFOutputAsDIBFile")(form, option);
    }
    int16_t PDFMakeImage(PDFObjectRecord& r) {
        int32_t written = 0;
        return fn<PDFMakeImageFn>("PDFMakeImage")(&r, &written);
    }

private:
    // Loads the library on first use and looks the function up by name on each call. Fn must match
    // the exported function's real signature, since the name alone selects it.
    template <class Fn>
    Fn fn(const char* name) {
        if (!library_) library_.emplace(kPdfEncLibrary);
        return library_->function<Fn>(name);
    }
    std::optional<svc::OutsideLibrary> library_;
};

clsPDF::clsPDF() : temporales_(rt::makeRef<rt::Collection>()) { reset(); }

clsPDF::~clsPDF() {
    if (booGenerado_) Borrar();
}

// Forgets the results of a generation but not its files: their names remain in temporales_, so
// Borrar can still delete them after bloques_ is cleared. Two entries are the unused entry 0 and
// an empty entry 1.
void clsPDF::reset() {
    intNum_Bloques_ = 0;
    bloques_.assign(2, std::u16string());
    intContador_ = 0;
    booGenerado_ = false;
}

std::u16string clsPDF::newTemporary() {
    const std::u16string path = rt::makeRef<clsFicTemporal>()->strCrear();
    // The path serves as both item and key; booGenerar relies on such a key to remove the
    // compressed file by name.
    temporales_->Add(path, path);
    return path;
}

void clsPDF::strNF_Origen(const std::u16string& value) {
    // Each step is trapped separately: an error shows its message and the next step still runs.
    auto step = [](auto&& body) {
        return rt::trapLeave(
            false,
            [&] {
                body();
                return true;
            },
            [](const rt::ErrObject& e) { ui::MsgBox(e.Description, ui::vbInformation, u"NF_ORIGEN"); });
    };
    step([&] { origen_ = rt::Trim(value); });
    // An origin of blanks only is empty after trimming and ends here, before a temporary file is
    // reserved.
    if (origen_.empty()) return;
    step([&] { comprimido_ = rt::makeRef<clsFicTemporal>()->strCrear(); });
    step([&] { temporales_->Add(comprimido_, comprimido_); });
    comprimidoLibre_ = false;
    step([&] { booIniciado_ = true; });
}

bool clsPDF::booGenerar() {
    return rt::trapLeave(
        false,
        [&] {
            // Done before any check, so a run that stops early does not report the blocks of the
            // previous one.
            reset();
            if (!booIniciado_) return false;
            if (comprimidoLibre_) {
                comprimido_ = rt::makeRef<clsFicTemporal>()->strCrear();
                if (!comprimido_.empty()) temporales_->Add(comprimido_, comprimido_);
                // If no name could be reserved the flag stays set, and the next generation tries
                // again.
                comprimidoLibre_ = comprimido_.empty();
            }
            compresor_ = rt::makeRef<clsCompresorPkware>();
            if (compresor_->bPKWCompress(origen_, comprimido_)) {
                Encoder encoder;
                if (applySettings(encoder) && encode(encoder)) booGenerado_ = true;
                // Once deleted the name is no longer ours: Borrar must not
                // delete it again.
                if (rt::resume([&] { rt::Kill(comprimido_); })) temporales_->Remove(comprimido_);
                // Set even when the deletion failed. The old name then stays in temporales_ for
                // Borrar to retry, while the next generation reserves another.
                comprimidoLibre_ = true;
            }
            compresor_.reset();
            intContador_ = 0;
            return booGenerado_;
        },
        [&](const rt::ErrObject& e) {
            compresor_.reset();
            ui::MsgBox(e.Description, ui::vbInformation, u"Generar PDF");
            intError_ = kRunTimeError;
        });
}

bool clsPDF::applySettings(Encoder& encoder) {
    // A run-time error here (a missing library above all) fails quietly.
    return rt::trapLeave(false, [&] {
        // The encoder answers 0 to refuse a setting. The first refusal ends the sequence, so
        // intError_ names that setting, and encode is not reached.
        if (encoder.PDFSetDimType(0) == 0) {
            intError_ = kDimensionRefused;
            return false;
        }
        if (encoder.PDFSetRowCol(intFormato_, 0) == 0) {
            intError_ = kRowColRefused;
            return false;
        }
        if (encoder.PDFSetECCPercent(10) == 0) {
            intError_ = kEccRefused;
            return false;
        }
        return true;
    });
}

bool clsPDF::encode(Encoder& encoder) {
    bool result = false;
    if (!booIniciado_) return result;
    // A return inside this body leaves only the body, so the two PDFAbort calls at the end run on
    // every path through it.
    const bool ran = rt::resume([&] {
        encoder.MPDFEnable();
        encoder.MPDFBlockCount(-1);
        if (comprimido_.empty()) {
            intError_ = kNoCompressedFile;
            return;
        }
        // Counting pass.  A file past what the encoder takes at all needs
        // more blocks than allowed, like one that counts too many.
        int32_t last = encoder.MakeFilenameObject(entrada_, kInputMode, comprimido_);
        // Remembered here because the next call overwrites last.
        const bool tooLarge = last == PDFENC_TOO_LARGE;
        last = encoder.PDFEncode(entrada_);
        const int32_t n = encoder.MPDFQueryBlockCount();
        // Ends the counting pass, so that the same record can be opened again on the compressed
        // file for the real pass.
        encoder.PDFAbort(entrada_);
        // A count equal to the maximum is accepted: with a maximum of 1, one block passes and two
        // are refused before any image file is created.
        if (tooLarge || last == PDFENC_TOO_LARGE || n > intNum_Maximo_Bloques_) {
            intError_ = kTooManyBlocks;
            return;
        }

        last = encoder.MakeFilenameObject(entrada_, kInputMode, comprimido_);
        if (encoder.PDFOutputAsDIBFile(kBitmapForm, 0) == 1) {
            // Every block must have its image: a missing one would leave a
            // gap that no reader can fill.
            bool everyImage = true;
            for (int32_t i = 1; i <= n; ++i) {
                intNum_Bloques_ = static_cast<int16_t>(i);
                // Makes index i valid: block 1 needs two entries, block 3 needs four.
                bloques_.resize(static_cast<size_t>(i) + 1);
                last = encoder.PDFEncode(entrada_);
                if (last <= 0) break;
                bloques_[static_cast<size_t>(i)] = newTemporary();
                const bool made =
                    encoder.MakeFilenameObject(salida_, kOutputMode, bloques_[static_cast<size_t>(i)]) == 1 &&
                    encoder.PDFMakeImage(salida_) == 0;
                everyImage = everyImage && made;
                // Only the last block can grant success, and only if no image failed. With n = 3
                // and a failure at block 2, block 3 is still written but the result stays false;
                // with n = 0 the loop never runs and the result is false too.
                if (made && everyImage && i == n) result = true;
            }
        }
        if (last < 0) intError_ = kEncodingFailed;
    });
    if (!ran) intError_ = kRunTimeError;
    // Trapped one by one, so an error on the output record does not keep the input record from
    // being aborted.
    rt::resume([&] { encoder.PDFAbort(salida_); });
    rt::resume([&] { encoder.PDFAbort(entrada_); });
    return result;
}

void clsPDF::Borrar() {
    rt::trapLeave(
        false,
        [&] {
            if (temporales_) {
                for (int32_t i = 1; i <= temporales_->Count(); ++i) {
                    const std::u16string path = temporales_->Item(i).toStr();
                    // A file that can't be deleted, perhaps because it is already gone, does not
                    // stop the rest.
                    rt::resume([&] { rt::Kill(path); });
                }
                temporales_ = rt::makeRef<rt::Collection>();
            }
            // Also clears booGenerado_, so the destructor does not call Borrar again after an
            // explicit call.
            reset();
            return true;
        },
        [](const rt::ErrObject& e) { ui::MsgBox(e.Description + u"clsPDF_Borrar", ui::vbOKOnly); });
}

rt::Variant clsPDF::strNF_Bloque(int16_t p_intInd) const {
    // Entry 0 is never handed out. With three blocks, 1 to 3 give their paths, while 0, 4 or a
    // negative index gives Empty.
    if (p_intInd >= 1 && p_intInd <= intNum_Bloques_ && static_cast<size_t>(p_intInd) < bloques_.size())
        return rt::Variant(bloques_[static_cast<size_t>(p_intInd)]);
    return rt::Variant();
}
