// The metafile player: any bytes play to the end or stop with a reason,
// never read outside the file, and play the same records every time; what
// has no usable headers draws nothing.
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz.h"
#include "print/wmf.h"
#include "ui/qtapp.h"

namespace {

QImage play(std::string_view bytes, print::wmf::PlayResult& r) {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    r = print::wmf::play(bytes, p, QRectF(0, 0, 64, 48));
    p.end();
    return img;
}

}  // namespace

M817_FUZZ_TARGET(wmf) {
    static const bool qt = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return ui::qtApp() != nullptr;
    }();
    FUZZ_CHECK(qt);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    print::wmf::PlayResult first, second;
    const QImage a = play(bytes, first);
    FUZZ_CHECK(first.ok == first.error.empty());
    FUZZ_CHECK(first.records <= size / 6);
    print::wmf::Placeable h;
    std::string why;
    if (!print::wmf::readHeader(bytes, h, why)) {
        FUZZ_CHECK(!first.ok && first.records == 0);
        QImage white(a.size(), a.format());
        white.fill(Qt::white);
        FUZZ_CHECK(a == white);
    }
    // Pixels may differ by the font engine's caches; the records may not.
    play(bytes, second);
    FUZZ_CHECK(second.ok == first.ok && second.records == first.records && second.error == first.error);
    return 0;
}
