/*
 * Supplies an empty splitter, so no definition line gets split.
 */
#include "ClsProcesadorImpresion.h"
ClsProcesadorImpresion::Divisor divisorProcesadorFicheros() { return {}; }
