// Printing of a return: the copies a run asks for, each with its covers,
// the pages of every form model with their continuation pages and the
// barcode page, as one print job; and the printing of one page from its
// layout table in _IMP over its background picture.
#pragma once

#include <cstdint>
#include <string>

#include "clsGrupo817.h"
#include "print/printer.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

// The page being printed and the state of the print job.
// True until the first page with background has been started.
extern bool gbooPrimeraPagina;
extern std::u16string gstrFicheroWMF;
extern std::u16string gstrFicheroTAB;
// Continuation pages each block of the form model in hand needs.
extern int16_t gintPaginasUrbanas;
extern int16_t gintPaginasRusticas;
extern int16_t gintPaginasTransmitentes;
// Official copy kinds started in the run.
extern int16_t gintContadorEjemplares;

// Prints the declarations (the root's children with a presenter, else the
// root alone) as one print job and ends it.
void Imprimir_Datos(const rt::Ref<rt::Collection>& colDeclaraciones, const rt::Ref<clsGrupo817>& objPresentador);
// One copy kind: 0 administration, 1 taxpayer, 2 collaborating entity,
// 4 not official.
void Imprimir_Modelo(int16_t p_intTipo, const rt::Ref<rt::Collection>& colDeclaraciones,
                     const rt::Ref<clsGrupo817>& objPresentador, int16_t p_intCopias);
// Sets "EJEMPLAR" (Basque) and "EJEMPLAR_BIS" (Spanish) in the current
// value list to the caption of the copy kind; empty for an unknown kind.
int16_t intPonerEjemplar(int16_t p_intTipo);
// Continuation pages the form model needs; leaves each block's count in
// its global.
int16_t intPaginasContinuacion(const rt::Ref<clsGrupo817>& objModelo);
// The barcode page, with the root's value list.
void Imprimir_PDF();

// The page named by gstrFicheroWMF and gstrFicheroTAB with the current value
// list; with the background it starts the page (a new one unless it is the
// job's first), else it prints over the page already started.
void Imprimir_Documento(bool p_booFondo);
// Prints every line of the layout table gstrFicheroTAB whose item has a
// value in the current list on the printer.
void Cargar_Pagina(print::Printer& objPrinter);
// The text with the top of its cell at (x, y) twips.
void Imprimir_Texto(print::Printer& objPrinter, int32_t p_lngX, int32_t p_lngY, const std::u16string& p_strTexto);
// The blocks of continuation page p (from 1); with the flag they start a new
// page with its background first.
void Imprimir_Urbanas(bool p_booNuevaPagina, int16_t p_intPagina);
void Imprimir_Transmitentes(bool p_booNuevaPagina, int16_t p_intPagina);
void Imprimir_Rusticas(bool p_booNuevaPagina, int16_t p_intPagina);

// "I" left, "C" centred, "D" right in exactly the width, blank filled; any
// other code leaves the text as it is.
std::u16string strAlinearTexto(const std::u16string& p_strTexto, const std::u16string& p_strAlineacion,
                               int16_t p_intLongitud);
// The vertical step between two rows of a block of page 02: the distance
// from the line of attribute a1 to the line of attribute a2 in that page's
// layout table; 0 when the table does not hold both.
int16_t intSalto(const std::u16string& p_strAtributo1, const std::u16string& p_strAtributo2);

}  // namespace torvalen
