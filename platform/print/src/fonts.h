// Font families: the ones the layouts name are printed in their metric twins
// when the machine has no font of that name, and read back as asked.
#pragma once

#include <QFont>
#include <QString>

namespace print::fonts {

// The metric twin of a family (empty when it has none).
QString twinOf(const QString& family);

// A font of the family at a pixel size in the painter's units; the family's
// twin stands in when the family itself is not installed.
QFont make(const QString& family, double pixelSize, bool bold);

// The family that prints for a font made by make(): the family asked for
// (in its usual spelling) when it or its twin prints, else the one that does.
QString readBack(const QString& asked, const QFont& font);

// Whether the font that prints has a fixed pitch.
bool fixedPitch(const QFont& font);

}  // namespace print::fonts
