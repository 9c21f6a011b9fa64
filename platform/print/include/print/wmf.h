// Our own player of Windows metafiles, drawing through QPainter: what page
// backgrounds use (placeable header, window origin and extent, map mode,
// pens, brushes and fonts, lines and shapes, texts, device-independent
// bitmaps, saved drawing states).  Every size and count is checked against
// its record and the file; unknown records are skipped; a damaged file
// draws what came before it and reports the failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QPainter;
class QRectF;

namespace print::wmf {

// The placeable header: the picture's box in metafile units and the units
// per inch.
struct Placeable {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t inch = 0;
};

// Whether the bytes begin with a placeable header (its key).
bool isPlaceable(std::string_view bytes);

// Reads the placeable header and the metafile header after it.  Answers
// false, with the reason, when either is missing, short or unusable (an
// empty box, zero units per inch).
bool readHeader(std::string_view bytes, Placeable& header, std::string& error);

struct PlayResult {
    bool ok = true;
    std::string error;      // why playing stopped early
    size_t records = 0;     // records played
};

// Plays the metafile into the target rectangle (the painter's units): the
// header's box fills it.  Vectors stay vectors on vector devices.  A bitmap
// record asking for SRCAND combines by AND where the painter draws on a
// raster image.
PlayResult play(std::string_view bytes, QPainter& painter, const QRectF& target);

}  // namespace print::wmf
