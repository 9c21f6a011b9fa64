// The print module's printer: whether any printer is installed, selecting
// one by its device name, the page setup every printed text relies on
// (twips, a fixed-pitch font of size 8, transparent text), new pages and the
// end of the job.  Over the process's printer layer (print/printer.h): the
// printer it selects becomes the process's current printer.
#pragma once

#include <cstdint>
#include <string>

#include "print/printer.h"
#include "rt/object.h"

namespace torvalen {

class clsImpresora : public virtual rt::Object {
public:
    using Str = std::u16string;

    // Takes the process's current printer as the printer in use.
    clsImpresora();

    // Set by nothing in the program.
    bool booFondoOscuro() const { return m_booFondoOscuro; }
    void booFondoOscuro(bool v) { m_booFondoOscuro = v; }

    // The page setup, each setting that the printer refuses skipped: twips,
    // transparent text, "Modern" and then strFontName ("Courier" when the
    // printer then reports another font), size 8, not bold, transparent
    // background.  The job takes the program's title as its name.
    void Configurar();
    // Whether the printer in use takes a copy count.
    bool booAcepta_NCopias() const { return m_booAcepta_NCopias; }
    // Whether at least one printer is installed.
    bool booExiste() const { return m_booExiste; }
    // Selects the first printer whose device name equals the name without
    // regard to case; a blank name selects nothing.  Answers whether one was.
    bool booSeleccionar(const Str& p_strImpresora);
    // Ends the job and sends it; a failure reaches the caller.
    void FinDoc();
    // The copy count: let ignores a refusal, get answers 0 on failure.
    void intCopias(int16_t n);
    int16_t intCopias() const;
    // A new page; a failure is ignored.
    void NuevaPagina();
    // The printer in use (nullptr when none is installed).
    print::PrinterRef objPrinter() const { return m_objPrinter; }
    // The font the page setup asks for; "Courier New" from creation.
    Str strFontName() const { return m_strFontName; }
    void strFontName(const Str& v) { m_strFontName = v; }
    // Pixels per inch of the printer in use.
    int32_t lngResolucionX() const { return m_lngResolucionX; }
    int32_t lngResolucionY() const { return m_lngResolucionY; }

private:
    void LeerResolucion();
    void CalcularAceptaNCopias();

    bool m_booFondoOscuro = false;
    bool m_booExiste = false;
    bool m_booAcepta_NCopias = false;
    print::PrinterRef m_objPrinter;
    Str m_strFontName;
    int32_t m_lngResolucionX = 0;
    int32_t m_lngResolucionY = 0;
};

}  // namespace torvalen
