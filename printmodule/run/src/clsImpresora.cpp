/*
 * Wraps the current printer so that a missing device or a refused setting does not stop the run.
 * The constructor takes the system's current printer, booSeleccionar may change it by name, and
 * Configurar then applies font and drawing settings. Most calls trap their errors and carry on.
 */
#include "clsImpresora.h"

#include "rt/app.h"
#include "rt/error.h"
#include "rt/text.h"

namespace torvalen {

namespace {

// Turns an empty printer reference into error 91, which the callers' traps can handle, instead of
// dereferencing null.
print::Printer& in(const print::PrinterRef& p) {
    if (!p) rt::raise(91);
    return *p;
}

}  // namespace

clsImpresora::clsImpresora() {
    rt::resume([&] { m_booExiste = !print::printers().empty(); });
    rt::resume([&] { m_objPrinter = print::currentPrinter(); });
    LeerResolucion();
    m_strFontName = u"Courier New";
    CalcularAceptaNCopias();
}

void clsImpresora::LeerResolucion() {
    rt::resume([&] {
        const print::Printer& p = in(m_objPrinter);
        // Both values are read before either is stored, so a failure cannot leave a mixed pair.
        const int32_t x = p.resolutionX(), y = p.resolutionY();
        m_lngResolucionX = x;
        m_lngResolucionY = y;
    });
}

// Setting the copy count to its present value changes nothing but shows whether the driver accepts
// it.
void clsImpresora::CalcularAceptaNCopias() {
    m_booAcepta_NCopias = rt::resume([&] {
        print::Printer& p = in(m_objPrinter);
        p.copies(p.copies());
    });
}

void clsImpresora::Configurar() {
    rt::resume([&] { in(m_objPrinter).scaleMode(print::vbTwips); });
    rt::resume([&] { in(m_objPrinter).fontTransparent(true); });
    rt::resume([&] { in(m_objPrinter).fontName(u"Modern"); });
    rt::resume([&] { in(m_objPrinter).fontName(m_strFontName); });
    rt::resume([&] {
        print::Printer& p = in(m_objPrinter);
        // A printer may keep another font without raising an error, so the name is read back and
        // Courier is used when it differs.
        if (!rt::equalsText(p.fontName(), m_strFontName)) p.fontName(u"Courier");
    });
    rt::resume([&] { in(m_objPrinter).fontSize(8); });
    rt::resume([&] { in(m_objPrinter).fontBold(false); });
    rt::resume([&] { in(m_objPrinter).backgroundMode(print::TRANSPARENT); });
    // The application title names the job, as the platform's printer does.
    rt::resume([&] { in(m_objPrinter).jobName(rt::App::Title()); });
}

// Without a match the printer in use stays selected and false is returned.
bool clsImpresora::booSeleccionar(const Str& p_strImpresora) {
    if (rt::Trim(p_strImpresora).empty()) return false;
    const bool selected = rt::trapLeave(false, [&] {
        for (const print::PrinterRef& p : print::printers()) {
            if (rt::equalsText(p->deviceName(), p_strImpresora)) {
                print::setCurrentPrinter(p);
                m_objPrinter = p;
                LeerResolucion();
                return true;
            }
        }
        return false;
    });
    CalcularAceptaNCopias();
    return selected;
}

// Not trapped, unlike NuevaPagina: an error on closing the job reaches the caller.
void clsImpresora::FinDoc() { in(m_objPrinter).endDoc(); }

void clsImpresora::intCopias(int16_t n) {
    rt::resume([&] { in(m_objPrinter).copies(n); });
}

int16_t clsImpresora::intCopias() const {
    return rt::trapLeave<int16_t>(0, [&] { return in(m_objPrinter).copies(); });
}

void clsImpresora::NuevaPagina() {
    rt::resume([&] { in(m_objPrinter).newPage(); });
}

}  // namespace torvalen
