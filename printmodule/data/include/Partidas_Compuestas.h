// Derived items: the check boxes the printed form shows for codes of the
// data file, the blanking of items that arrive as runs of nines, and the
// barcode items.  Each works on the data master's current value list, which
// the caller has pointed at the right group.
#pragma once

#include <cstdint>

namespace Partidas_Compuestas {

// After a case-file record.
void ComponerExpediente();
// After a form-model record.
void ComponerModelo();
// After the n-th transferor of a form model: NUM_TRANS_TRA holds n.  A
// run-time error goes to the caller.
void ComponerTransmitente(int16_t p_intNum);
// After an urban property, at its sub-item.
void ComponerUrbana(int16_t p_intSubPartida);
// After a rustic property, at its sub-item.  A run-time error goes to the
// caller.
void ComponerRustica(int16_t p_intSubPartida);
// Once the barcode blocks are made: the block image files into the barcode
// items, the items beyond the number of blocks emptied.
void ComponerPDF();

}  // namespace Partidas_Compuestas
