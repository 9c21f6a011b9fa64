#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <array>
#include <cmath>

namespace print::fonts {

namespace {

struct Twin {
    const char* family;
    const char* twin;
};

// The families the layouts name, with the twins fonts-liberation2 holds.
constexpr std::array<Twin, 4> kTwins{{
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
}};

const Twin* find(const QString& family) {
    const QString f = family.trimmed();
    for (const Twin& t : kTwins)
        if (f.compare(QLatin1String(t.family), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace

QString twinOf(const QString& family) {
    const Twin* t = find(family);
    return t ? QString::fromLatin1(t->twin) : QString();
}

QFont make(const QString& family, double pixelSize, bool bold) {
    QFont f;
    QStringList families{family.trimmed()};
    if (const Twin* t = find(family)) families << QString::fromLatin1(t->twin);
    f.setFamilies(families);
    // Qt wants a whole pixel size above zero, so the size is rounded and held at 1 or more.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(bold);
    // Exact shapes at every size: the layouts are placed in twips.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QString readBack(const QString& asked, const QFont& font) {
    const QString used = QFontInfo(font).family();
    // "courier" printed in Liberation Mono reads back as "Courier".
    if (const Twin* t = find(asked)) {
        if (used.compare(QLatin1String(t->family), Qt::CaseInsensitive) == 0 ||
            used.compare(QLatin1String(t->twin), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t->family);
    }
    return used;
}

bool fixedPitch(const QFont& font) { return QFontInfo(font).fixedPitch(); }

}  // namespace print::fonts
