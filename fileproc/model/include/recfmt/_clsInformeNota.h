// The public interface of a note of the correction report lives in the
// deliverable's public header, beside its class identifier.
#pragma once

#include "SORVANTEK_RECFMT.h"
