// Generated text resembling a return's barcode-content file: fixed-width
// records, record type in columns 5-6, Windows-1252, CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pkware::sample {

// One return of `properties` urban and rustic properties per form model,
// `declarations` declarations; deterministic for a seed.
std::string contentFile(unsigned declarations, unsigned properties, uint32_t seed);

// contentFile() then the seal trailer: "Z", 32 upper-case hex digits, CR LF.
std::string sealedContentFile(unsigned declarations, unsigned properties, uint32_t seed);

// Whole returns one after another until at least `bytes` bytes.
std::string contentText(size_t bytes, uint32_t seed);

}  // namespace pkware::sample
