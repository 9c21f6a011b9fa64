// The parameter-definition file: the manager loads exactly the lines a
// simple model of the file accepts, stops where the model says with one box,
// never keeps a reserved or repeated name; the dialog built from what loaded
// has its rows where they belong, and Aceptar writes only into the INI.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "clsGestorParametros.h"
#include "frmCargarParametros.h"
#include "fuzz/fuzz.h"
#include "print/recording.h"
#include "rt/text.h"
#include "ui/forms.h"

namespace {

using Str = std::u16string;

// Lines as the runtime's line input reads them: ended by CR LF, CR or LF.
std::vector<Str> lines(const Str& text) {
    std::vector<Str> out;
    Str cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            out.push_back(cur);
            cur.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Field 5 of a line: TABs dropped, split at "|", trimmed.
Str nameOf(const Str& line) {
    Str f;
    int field = 1;
    for (char16_t c : line) {
        if (c == u'\t') continue;
        if (c == u'|') {
            if (++field > 5) break;
            continue;
        }
        if (field == 5) f.push_back(c);
    }
    return rt::Trim(f);
}

}  // namespace

M817_FUZZ_TARGET(param_definitions) {
    namespace fs = std::filesystem;
    static print::TestPrinters printers({print::TestPrinter{u"Oficina"}, print::TestPrinter{u"PDF"}});
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path here = fuzz::scratch() / "param_definitions";
    fs::remove_all(here);
    fs::create_directories(here);
    const fs::path defs = here / "PAR_ENTRADA.TXT";
    const fs::path ini = here / "KX_PAR.INI";
    fuzz::writeFile("param_definitions/PAR_ENTRADA.TXT", bytes);

    // The model: non-blank lines in order until an over-long line, the
    // reserved name or a name already taken.
    std::vector<Str> expected;
    bool expectedOk = true;
    {
        std::set<Str> seen;
        for (const Str& l : lines(rt::fromAnsi(bytes))) {
            if (rt::Trim(l).empty()) continue;
            const Str name = nameOf(l);
            if (l.size() > 32767 || rt::UCase(name) == u"VDM" || !seen.insert(rt::UCase(name)).second) {
                expectedOk = false;
                break;
            }
            expected.push_back(name);
        }
    }

    auto gestor = rt::makeRef<clsGestorParametros>();
    gestor->strFicheroParametros(rt::fromUtf8(defs.string()));
    const bool ok = gestor->booInicializar();
    FUZZ_CHECK(ok == expectedOk);
    FUZZ_CHECK(fuzz::boxes().boxes.size() == (ok ? 0u : 1u));
    const auto& loaded = *gestor->colDefiniciones();
    FUZZ_CHECK(loaded.Count() == static_cast<int32_t>(expected.size()));
    int rows = 0;
    for (int32_t i = 1; i <= loaded.Count(); ++i) {
        auto* def = dynamic_cast<rt::Collection*>(loaded.Item(i).toObject().get());
        FUZZ_CHECK(def && def->Count() >= 9);
        FUZZ_CHECK(def->Item(5).toStr() == expected[static_cast<size_t>(i - 1)]);
        const Str control = def->Item(9).toStr();
        rows += control == u"TXT" || control == u"SFC" || control == u"PRI";
    }

    // The dialog from what loaded, accepted as shown.
    fuzz::boxes().boxes.clear();
    gestor->strFicheroINI(rt::fromUtf8(ini.string()));
    gestor->strFicheroDatosDefecto(u"DATOS.TXT");
    auto forms = std::make_shared<ui::ScriptedForms>();
    forms->whileModal = [&](ui::Form& f) {
        for (int16_t i = 1; i <= rows; ++i) {
            const ui::Control* l = f.find(u"lblEntradaTexto", i);
            FUZZ_CHECK(l && l->visible && l->top == 300 + (i - 1) * 450 + 50);
        }
        FUZZ_CHECK(!f.find(u"lblEntradaTexto", static_cast<int16_t>(rows + 1)));
        FUZZ_CHECK(f.height == rows * 450 + 1400);
        f.click(f.at(u"cmdAceptar"));
    };
    const auto previous = ui::setFormBackend(forms);
    bool aceptado = false;
    const bool shown = gestor->booCargarParametros(aceptado);
    ui::setFormBackend(previous);
    FUZZ_CHECK(aceptado);
    // A refused write (a key or section the INI cannot hold) fails the call.
    if (rows >= 70) FUZZ_CHECK(!shown);
    if (shown) FUZZ_CHECK(gestor->colValoresParametros()->Count() == loaded.Count());
    for (const auto& entry : fs::directory_iterator(here))
        FUZZ_CHECK(entry.path() == defs || entry.path() == ini);

    Str error;
    const bool valid = gestor->booValidarParametros(error);
    FUZZ_CHECK(valid == error.empty());
    return 0;
}
