/*
 * Plays a placeable Windows metafile onto a QPainter, scaling its logical window to a target
 * rectangle. play() checks both headers through readHeader(), then walks the records and hands
 * each one's parameters to a Player. The Player keeps the drawing state and the object table, so a
 * record's effect depends on those before it and they must be played in file order. Reads from a
 * record go through Params, which throws Damaged when an offset falls outside; play() catches that
 * and turns it into an error result. Bitmaps are decoded by dib() and placed by blit(), and
 * strings from both text records meet in text().
 */
#include "print/wmf.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "fonts.h"
#include "rt/text.h"

namespace print::wmf {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
// The two headers lie end to end, so the first record starts at byte 22 + 18 = 40.
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;

// Bounds that keep a hostile file from asking for more than it holds or
// than a page can show.
constexpr int32_t kMaxBitmapSide = 1 << 15;
// A save record can be six bytes long yet stores a whole State, so the count is capped; one save
// too many ends playback as damaged.
constexpr size_t kMaxSavedStates = 1024;

// Low byte first. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into
// the high half. Bounds are the caller's duty: bytes at and at + 1 must exist.
uint16_t u16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t u32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(u16(b, at)) | (static_cast<uint32_t>(u16(b, at + 2)) << 16);
}

// A record's parameters, read with every offset checked.
class Params {
public:
    explicit Params(std::string_view p) : p_(p) {}
    size_t size() const { return p_.size(); }
    // Compares by subtraction, because at + n could wrap around for a huge n and pass.
    bool has(size_t at, size_t n) const { return at <= p_.size() && n <= p_.size() - at; }
    int16_t s16(size_t at) const {
        need(at, 2);
        return static_cast<int16_t>(u16(p_, at));
    }
    uint16_t w16(size_t at) const {
        need(at, 2);
        return u16(p_, at);
    }
    uint32_t w32(size_t at) const {
        need(at, 4);
        return u32(p_, at);
    }
    uint8_t b8(size_t at) const {
        need(at, 1);
        return static_cast<uint8_t>(p_[at]);
    }
    std::string_view bytes(size_t at, size_t n) const {
        need(at, n);
        return p_.substr(at, n);
    }
    // An offset equal to the size is accepted and gives an empty view; one past it throws.
    std::string_view rest(size_t at) const {
        need(at, 0);
        return p_.substr(at);
    }

private:
    void need(size_t at, size_t n) const {
        if (!has(at, n)) throw Damaged{"a record is shorter than what it holds"};
    }
    std::string_view p_;

public:
    // Thrown from deep inside a record and caught in play(). The pointer is not owned, so it must
    // refer to text that outlives the throw, as the string literals here do.
    struct Damaged {
        const char* why;
    };
};

using Damaged = Params::Damaged;

// Red sits in the lowest byte: 0x000000FF gives (255, 0, 0). The top byte is ignored.
QColor colour(uint32_t ref) {
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

struct PenObj {
    uint16_t style = 0;
    int16_t width = 0;
    QColor colour = Qt::black;
};
struct BrushObj {
    uint16_t style = 0;
    QColor colour = Qt::white;
    // Looked at only when style is 2.
    uint16_t hatch = 0;
};
struct FontObj {
    // In logical units. Positive asks for a cell height, negative for a character height, and zero
    // makes makeFont() use 12 units.
    int16_t height = 0;
    int16_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};
// Objects the player does not draw with (palettes, regions, pattern
// brushes) still take their slot in the table.
struct OtherObj {};
using Obj = std::variant<std::monostate, PenObj, BrushObj, FontObj, OtherObj>;

// All that a save record copies and a restore brings back. The selected pen, brush and font are
// held by value, so deleting an object or reusing its slot does not change what is being drawn
// with.
struct State {
    // Neither part of winExt may become zero, since sx() and sy() divide by it: readHeader()
    // refuses an empty box, and a window extent with a zero in it is ignored. Negative parts are
    // allowed and mirror the picture.
    QPointF winOrg, winExt;
    int16_t mapMode = 8;
    PenObj pen;
    BrushObj brush;
    FontObj font;
    QColor textColour = Qt::black, bkColour = Qt::white;
    uint16_t bkMode = 2;
    uint16_t textAlign = 0;
    uint16_t fillMode = 1;
    QPointF pos;
};

// Holds references to the caller's painter, which must outlive it. Pen, brush and font are set on
// that painter just before drawing, so state records merely change st_.
class Player {
public:
    Player(const Placeable& h, QPainter& p, const QRectF& target, uint16_t objects)
        : p_(p), target_(target), objects_(objects) {
        st_.winOrg = QPointF(h.left, h.top);
        st_.winExt = QPointF(h.right - h.left, h.bottom - h.top);
        st_.font.face = QStringLiteral("Arial");
        // Remembered for blit(), which uses a raster operation on raster engines alone. The engine
        // pointer is null while a painter is not active, hence the first test.
        rasterDevice_ = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    }

    // Offsets count from the end of the six-byte record header. Most coordinate pairs are stored y
    // first, so x is read from the higher offset; point lists and the rectangle in extTextOut()
    // are x first.
    void record(uint16_t fn, const Params& r) {
        switch (fn) {
        case 0x001E: save(); break;
        case 0x0127: restore(r.s16(0)); break;
        case 0x020B: st_.winOrg = QPointF(r.s16(2), r.s16(0)); break;
        case 0x020C: {
            const int16_t y = r.s16(0), x = r.s16(2);
            if (x != 0 && y != 0) st_.winExt = QPointF(x, y);
            break;
        }
        case 0x0103: st_.mapMode = r.s16(0); break;
        case 0x0102: st_.bkMode = r.w16(0); break;
        case 0x0201: st_.bkColour = colour(r.w32(0)); break;
        case 0x0209: st_.textColour = colour(r.w32(0)); break;
        case 0x012E: st_.textAlign = r.w16(0); break;
        case 0x0106: st_.fillMode = r.w16(0); break;
        case 0x02FA: {
            PenObj pen;
            pen.style = r.w16(0);
            pen.width = r.s16(2);
            pen.colour = colour(r.w32(6));
            add(pen);
            break;
        }
        case 0x02FC: {
            BrushObj b;
            b.style = r.w16(0);
            b.colour = colour(r.w32(2));
            b.hatch = r.w16(6);
            add(b);
            break;
        }
        case 0x02FB: add(font(r)); break;
        case 0x00F7:  // palette
        case 0x01F9:  // pattern brush
        case 0x0142:  // DIB pattern brush
        case 0x06FF:  // region
            add(OtherObj{});
            break;
        case 0x012D: select(r.w16(0)); break;
        case 0x01F0: {
            const uint16_t i = r.w16(0);
            // An index past the table is ignored. Deleting the same slot twice is harmless,
            // because free_ is a set and keeps one entry per slot.
            if (i < table_.size()) {
                table_[i] = std::monostate{};
                free_.insert(i);
            }
            break;
        }
        case 0x0214: st_.pos = QPointF(r.s16(2), r.s16(0)); break;
        case 0x0213: {
            // Both coordinates are read before anything is drawn, so a short record throws without
            // leaving a half-done step. The end point then becomes the start of the next line.
            const QPointF to(r.s16(2), r.s16(0));
            p_.setPen(pen());
            p_.drawLine(map(st_.pos), map(to));
            st_.pos = to;
            break;
        }
        case 0x041B:
            shape([&](const QRectF& rc) { p_.drawRect(rc); }, rect(r, 0));
            break;
        case 0x0418:
            shape([&](const QRectF& rc) { p_.drawEllipse(rc); }, rect(r, 0));
            break;
        case 0x061C: {
            // The record stores the full width and height of the corner ellipse while Qt wants
            // radii: a stored width of 40 at a scale of 0.5 gives 40 * 0.5 / 2 = 10. The absolute
            // value covers mirrored windows.
            const double rh = std::abs(r.s16(0) * sy()) / 2, rw = std::abs(r.s16(2) * sx()) / 2;
            shape([&](const QRectF& rc) { p_.drawRoundedRect(rc, rw, rh); }, rect(r, 4));
            break;
        }
        case 0x0324: {
            const QPolygonF poly = points(r, 2, r.w16(0));
            setFill();
            p_.drawPolygon(poly, fillRule());
            break;
        }
        case 0x0325: {
            const QPolygonF poly = points(r, 2, r.w16(0));
            // An open line is not filled, so the brush is left alone.
            p_.setPen(pen());
            p_.drawPolyline(poly);
            break;
        }
        case 0x0538: polyPolygon(r); break;
        case 0x0521: {
            const uint16_t n = r.w16(0);
            // The string is padded to an even length and the position follows it. With n = 5,
            // padded is 6, so y is at offset 8 and x at 10.
            const size_t padded = (static_cast<size_t>(n) + 1) & ~size_t{1};
            const std::string_view s = r.bytes(2, n);
            const QPointF at(r.s16(2 + padded + 2), r.s16(2 + padded));
            text(at, s, nullptr, 0, nullptr);
            break;
        }
        case 0x0A32: extTextOut(r); break;
        case 0x0F43: stretchDib(r); break;
        case 0x0B41: dibStretchBlt(r); break;
        case 0x0940: dibBitBlt(r); break;
        default: break;  // not drawn: skipped
        }
    }

private:
    // Page units per logical unit, worked out anew on each call because a record may change the
    // window at any time. A target 200 wide over a window 1000 wide gives 0.2. The result is
    // negative when the window extent is, so lengths derived from it need std::abs.
    double sx() const { return target_.width() / st_.winExt.x(); }
    double sy() const { return target_.height() / st_.winExt.y(); }
    QPointF map(QPointF l) const {
        return QPointF(target_.left() + (l.x() - st_.winOrg.x()) * sx(),
                       target_.top() + (l.y() - st_.winOrg.y()) * sy());
    }
    // A rectangle given as bottom, right, top, left from offset at.
    QRectF rect(const Params& r, size_t at) const {
        // Normalized because the corners may come in any order and a negative scale swaps them
        // again.
        const QPointF a = map(QPointF(r.s16(at + 6), r.s16(at + 4)));
        const QPointF b = map(QPointF(r.s16(at + 2), r.s16(at)));
        return QRectF(a, b).normalized();
    }
    QPolygonF points(const Params& r, size_t at, size_t n) const {
        // The whole list is checked before reserve(), so a false count fails before memory is
        // taken for it. n comes from a 16-bit field, which keeps n * 4 from overflowing.
        if (!r.has(at, n * 4)) throw Damaged{"a point count is larger than its record"};
        QPolygonF poly;
        poly.reserve(static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) poly << map(QPointF(r.s16(at + i * 4), r.s16(at + i * 4 + 2)));
        return poly;
    }
    Qt::FillRule fillRule() const { return st_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    QPen pen() const {
        const PenObj& o = st_.pen;
        // The low four bits select the line style; higher bits are dropped.
        const uint16_t style = o.style & 0x0F;
        if (style == 5) return Qt::NoPen;
        // A page is at most a few thousand units; wider pens only cost time.
        const double maxWidth = std::max(target_.width(), target_.height());
        double w = std::min(std::abs(o.width * sx()), maxWidth);
        QPen pen(o.colour);
        // A zero width means the thinnest line, which a cosmetic pen keeps at one device pixel
        // whatever the painter's scale.
        if (o.width == 0 || !std::isfinite(w)) {
            pen.setWidth(0);
            pen.setCosmetic(true);
        } else {
            pen.setWidthF(w);
        }
        switch (style) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
        }
        return pen;
    }
    QBrush brush() const {
        const BrushObj& b = st_.brush;
        switch (b.style) {
        case 0: return QBrush(b.colour);
        case 2: {
            static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                         Qt::BDiagPattern, Qt::CrossPattern,
                                                         Qt::DiagCrossPattern};
            // The stored hatch number is the index into the table above; a number outside it falls
            // back to a solid fill.
            return QBrush(b.colour, b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
        }
        // Any other style leaves the shape unfilled, and its outline is still drawn.
        default: return Qt::NoBrush;
        }
    }
    void setFill() {
        p_.setPen(pen());
        p_.setBrush(brush());
    }
    // Callers pass a rectangle already mapped to the page, so draw must not map it again.
    template <class Draw>
    void shape(Draw draw, const QRectF& rc) {
        setFill();
        draw(rc);
    }

    // The polygons go into one path and are filled together, so the fill rule also decides where
    // they overlap: under the odd-even rule an inner polygon cuts a hole in an outer one.
    void polyPolygon(const Params& r) {
        const uint16_t polys = r.w16(0);
        // Points start after the list of counts. With two polygons of 3 and 4 points, the first
        // begins at 2 + 4 = 6 and the second at 6 + 12 = 18.
        size_t at = 2 + static_cast<size_t>(polys) * 2;
        if (!r.has(2, static_cast<size_t>(polys) * 2)) throw Damaged{"a polygon count is larger than its record"};
        QPainterPath path;
        path.setFillRule(fillRule());
        for (uint16_t i = 0; i < polys; ++i) {
            const uint16_t n = r.w16(2 + static_cast<size_t>(i) * 2);
            QPolygonF poly = points(r, at, n);
            at += static_cast<size_t>(n) * 4;
            if (!poly.isEmpty()) {
                // addPolygon() leaves the figure open, so the first point is repeated to get the
                // closing edge of the outline. An empty polygon has no first point and is passed
                // over.
                poly << poly.first();
                path.addPolygon(poly);
            }
        }
        setFill();
        p_.drawPath(path);
    }

    static FontObj font(const Params& r) {
        FontObj f;
        f.height = r.s16(0);
        f.weight = r.s16(8);
        f.italic = r.b8(10) != 0;
        f.underline = r.b8(11) != 0;
        f.strikeOut = r.b8(12) != 0;
        // The name takes up to 32 bytes and may end early at a zero byte. Without one, find()
        // gives npos and substr() keeps all the bytes. A record that ends right at offset 18
        // yields an empty face, which makeFont() replaces.
        const std::string_view face = r.rest(18).substr(0, 32);
        const size_t end = face.find('\0');
        f.face = QString::fromStdU16String(rt::fromAnsi(face.substr(0, end)));
        return f;
    }

    // The selected font at its size on the page; made again only when the
    // font or the mapping changes.
    const QFont& qfont() {
        // Font creation measures and may build the font twice, so it is cached. Any new field of
        // FontObj that makeFont() uses must be compared here too, or text would go on in the old
        // font. target_ needs no test, as it does not change after construction.
        if (!font_ || fontFor_.face != st_.font.face || fontFor_.height != st_.font.height ||
            fontFor_.weight != st_.font.weight || fontFor_.italic != st_.font.italic ||
            fontFor_.underline != st_.font.underline || fontFor_.strikeOut != st_.font.strikeOut ||
            fontScale_ != sy()) {
            font_ = makeFont();
            fontFor_ = st_.font;
            fontScale_ = sy();
        }
        return *font_;
    }
    QFont makeFont() const {
        const FontObj& o = st_.font;
        const double maxSize = std::max(1.0, 4 * std::max(target_.width(), target_.height()));
        double h = o.height == 0 ? 12 * std::abs(sy()) : std::abs(o.height * sy());
        if (!std::isfinite(h)) h = 1;
        // Bounds the size on both sides; maxSize is at least 1, which keeps the clamp's limits in
        // order.
        h = std::clamp(h, 1.0, maxSize);
        const QString face = o.face.isEmpty() ? QStringLiteral("Arial") : o.face;
        QFont f = fonts::make(face, h, false);
        if (o.height > 0) {
            // A positive height is the cell's, not the character's.
            const double cell = QFontMetricsF(f).height();
            // Scales the request by how far the measured cell overshoots. Asking for h = 100 and
            // measuring a cell of 120 gives 100 * 100 / 120, about 83, whose cell is then close to
            // 100.
            if (cell > 0) f = fonts::make(face, std::clamp(h * h / cell, 1.0, maxSize), false);
        }
        // A weight of zero or less counts as normal, 400; others are held between 100 and 900.
        f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(o.weight <= 0 ? 400 : o.weight, 100, 900)));
        f.setItalic(o.italic);
        f.setUnderline(o.underline);
        f.setStrikeOut(o.strikeOut);
        return f;
    }

    // Draws 8-bit text at a logical position by the text alignment.
    void text(QPointF at, std::string_view bytes, const int16_t* dx, size_t ndx, const QRectF* opaqueRect) {
        // With this bit set the text starts at the current position and the record's own point is
        // ignored.
        const bool updateCp = (st_.textAlign & 1) != 0;
        if (updateCp) at = st_.pos;
        const QString s = QString::fromStdU16String(rt::fromAnsi(bytes));
        const QFont& f = qfont();
        const QFontMetricsF fm(f);
        std::vector<double> advances;
        double width = 0;
        if (dx) {
            for (int i = 0; i < s.size(); ++i) {
                // Characters beyond the spacing list use the font's own advance, so dx is not read
                // past ndx even if the conversion changed the number of characters.
                const double a = static_cast<size_t>(i) < ndx ? std::abs(dx[i] * sx()) : fm.horizontalAdvance(s[i]);
                advances.push_back(a);
                width += a;
            }
        } else if ((st_.textAlign & 6) || st_.bkMode == 2 || updateCp) {
            // Measured just when something below needs it: centring or right alignment, the
            // background fill, or moving the current position.
            width = fm.horizontalAdvance(s);
        }
        QPointF d = map(at);
        switch (st_.textAlign & 6) {
        // Centre is both alignment bits together, so the masked value is compared as a whole;
        // testing bit 2 alone would take centred text for right-aligned.
        case 6: d.rx() -= width / 2; break;
        case 2: d.rx() -= width; break;
        default: break;
        }
        // Qt draws text from its baseline, so top and bottom alignment are turned into a baseline
        // by the font's ascent or descent.
        switch (st_.textAlign & 24) {
        case 24: break;                          // baseline
        case 8: d.ry() -= fm.descent(); break;   // bottom
        default: d.ry() += fm.ascent(); break;   // top
        }
        // Backgrounds go down before the glyphs, which they would otherwise cover.
        if (opaqueRect) p_.fillRect(*opaqueRect, st_.bkColour);
        if (st_.bkMode == 2)
            p_.fillRect(QRectF(d.x(), d.y() - fm.ascent(), width, fm.height()), st_.bkColour);
        p_.setFont(f);
        p_.setPen(st_.textColour);
        if (dx) {
            double x = d.x();
            for (int i = 0; i < s.size(); ++i) {
                // Characters are placed one at a time so that the stored spacing, not the font's
                // own, sets where each one begins.
                p_.drawText(QPointF(x, d.y()), QString(s[i]));
                x += advances[static_cast<size_t>(i)];
            }
        } else {
            p_.drawText(d, s);
        }
        // width is in page units, while the current position is logical, so it is divided by the
        // scale to convert it back.
        if (updateCp) st_.pos = QPointF(at.x() + width / sx(), at.y());
    }

    void extTextOut(const Params& r) {
        const QPointF at(r.s16(2), r.s16(0));
        const uint16_t n = r.w16(4);
        const uint16_t opts = r.w16(6);
        size_t off = 8;
        std::optional<QRectF> rc;
        // Either option means eight bytes of rectangle come before the string, stored left, top,
        // right, bottom, the reverse of what rect() reads.
        if (opts & 0x0006) {
            const QPointF a = map(QPointF(r.s16(8), r.s16(10)));
            const QPointF b = map(QPointF(r.s16(12), r.s16(14)));
            rc = QRectF(a, b).normalized();
            off += 8;
        }
        const std::string_view s = r.bytes(off, n);
        // Steps over the string and its padding: with a rectangle and n = 5, the string is at 16
        // and the spacing at 16 + 6 = 22.
        off += (static_cast<size_t>(n) + 1) & ~size_t{1};
        std::vector<int16_t> dx;
        // The spacing list is optional. If the record has no room for one entry per byte, the text
        // is drawn with the font's own spacing instead of failing.
        if (r.has(off, static_cast<size_t>(n) * 2) && n > 0) {
            for (size_t i = 0; i < n; ++i) dx.push_back(r.s16(off + i * 2));
        }
        // Keeps the clip from reaching later records. The reads that can throw are all done by
        // now; a throw between save() and restore() would leave play()'s own restore() undoing the
        // wrong level.
        p_.save();
        if (rc && (opts & 0x0004)) p_.setClipRect(*rc, Qt::IntersectClip);
        text(at, s, dx.empty() ? nullptr : dx.data(), dx.size(), (rc && (opts & 0x0002)) ? &*rc : nullptr);
        p_.restore();
    }

    // A device-independent bitmap (info header, colours, bits) into an image.
    static QImage dib(std::string_view b, uint16_t colourUse) {
        const Params d(b);
        const uint32_t hsize = d.w32(0);
        // The colour table starts where the header ends, so the stated header size must lie inside
        // the data.
        if (hsize < 40 || hsize > b.size()) throw Damaged{"a bitmap header is short"};
        const int32_t w = static_cast<int32_t>(d.w32(4));
        const int32_t hRaw = static_cast<int32_t>(d.w32(8));
        const uint16_t bits = d.w16(14);
        const uint32_t compression = d.w32(16);
        const uint32_t used = d.w32(32);
        if (compression != 0) return QImage();  // compressed bitmaps are not drawn
        if (colourUse != 0) return QImage();    // palette indices: not drawn
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return QImage();
        // INT32_MIN is tested before std::abs, which cannot represent its positive value. A
        // negative height is legal and means rows stored from the top down.
        if (w <= 0 || hRaw == 0 || hRaw == INT32_MIN || w > kMaxBitmapSide || std::abs(hRaw) > kMaxBitmapSide)
            throw Damaged{"a bitmap has an impossible size"};
        const int32_t h = std::abs(hRaw);
        size_t colours = 0;  // entries of the colour table, which the pixels follow
        if (bits <= 8) {
            // Zero stands for the full table of the depth, such as 16 entries for 4 bits.
            colours = used ? used : (size_t{1} << bits);
            if (colours > (size_t{1} << bits)) throw Damaged{"a bitmap has more colours than its depth"};
        } else {
            // A deeper bitmap may still list the colours it uses, unread.
            if (used > b.size() / 4) throw Damaged{"a bitmap is larger than its record"};
            colours = used;
        }
        const size_t table = hsize;
        const size_t pixelsAt = table + colours * 4;
        // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
        // words, so 16 bytes.
        const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
        // This one check covers every pixel row; the loops below read through a raw pointer and
        // rely on it.
        if (!d.has(pixelsAt, stride * static_cast<size_t>(h))) throw Damaged{"a bitmap is larger than its record"};
        std::vector<QRgb> pal(bits <= 8 ? colours : 0);
        for (size_t i = 0; i < pal.size(); ++i) {
            const size_t at = table + i * 4;
            // Table entries are stored blue, green, red, with a fourth byte that is ignored.
            pal[i] = qRgb(d.b8(at + 2), d.b8(at + 1), d.b8(at));
        }
        QImage img(w, h, QImage::Format_RGB32);
        if (img.isNull()) throw Damaged{"a bitmap is too large"};
        for (int32_t y = 0; y < h; ++y) {
            // A positive height means the bottom row comes first: for h = 3, image row 0 is read
            // from stored row 2.
            const size_t row = pixelsAt + stride * static_cast<size_t>(hRaw > 0 ? h - 1 - y : y);
            const auto* src = reinterpret_cast<const uint8_t*>(b.data() + row);
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int32_t x = 0; x < w; ++x) {
                size_t idx = 0;
                switch (bits) {
                // The leftmost pixel is in the highest bit, and at 4 bits in the high half of the
                // byte.
                case 1: idx = (src[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: idx = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F; break;
                case 8: idx = src[x]; break;
                case 24: dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); continue;
                default: dst[x] = qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]); continue;
                }
                // A table shorter than the depth allows can be overrun by a pixel's index; such
                // pixels become black.
                dst[x] = idx < pal.size() ? pal[idx] : qRgb(0, 0, 0);
            }
        }
        return img;
    }

    void blit(const QImage& img, uint32_t rop, int16_t xs, int16_t ys, int16_t ws, int16_t hs, int16_t xd,
              int16_t yd, int16_t wd, int16_t hd) {
        // dib() returns a null image for kinds of bitmap it does not draw, so those are skipped
        // and playback goes on.
        if (img.isNull()) return;
        QImage src = img;
        // The source box counts rows from the bitmap's bottom.
        const QRect whole(0, 0, img.width(), img.height());
        // Turns the bottom-based box into Qt's top-based one and trims it to the image. For a
        // height of 10, ys = 2 and hs = 3, the top is 10 - 2 - 3 = 5.
        const QRect box = QRect(xs, img.height() - ys - std::abs(hs), std::abs(ws), std::abs(hs)) & whole;
        if (box.isEmpty()) return;
        if (box != whole) src = img.copy(box);
        // The corners are mapped without normalizing, because the signs of the resulting width and
        // height tell whether to mirror. xd + wd is computed as int and cannot overflow 16 bits.
        const QRectF dest = QRectF(map(QPointF(xd, yd)), map(QPointF(xd + wd, yd + hd)));
        const bool mirrorX = dest.width() < 0, mirrorY = dest.height() < 0;
        if (mirrorX || mirrorY) src = src.mirrored(mirrorX, mirrorY);
        const QRectF to = dest.normalized();
        if (to.isEmpty()) return;
        p_.save();
        // Combines the source with what is already on the page, so the order of records matters
        // here. On other engines the image is drawn as a plain copy. The surrounding save() and
        // restore() keep the mode from later drawing.
        if (rop == 0x008800C6 && rasterDevice_) p_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p_.drawImage(to, src);
        p_.restore();
    }

    // Unlike the two records below, this one has a colour-use field at offset 4, which moves its
    // later fields and the bitmap on by two bytes.
    void stretchDib(const Params& r) {
        const uint32_t rop = r.w32(0);
        const uint16_t use = r.w16(4);
        const int16_t hs = r.s16(6), ws = r.s16(8), ys = r.s16(10), xs = r.s16(12);
        const int16_t hd = r.s16(14), wd = r.s16(16), yd = r.s16(18), xd = r.s16(20);
        blit(dib(r.rest(22), use), rop, xs, ys, ws, hs, xd, yd, wd, hd);
    }
    void dibStretchBlt(const Params& r) {
        const uint32_t rop = r.w32(0);
        const int16_t hs = r.s16(4), ws = r.s16(6), ys = r.s16(8), xs = r.s16(10);
        const int16_t hd = r.s16(12), wd = r.s16(14), yd = r.s16(16), xd = r.s16(18);
        if (r.size() <= 22) return;  // the form without a bitmap fills with the brush: not drawn
        blit(dib(r.rest(20), 0), rop, xs, ys, ws, hs, xd, yd, wd, hd);
    }
    void dibBitBlt(const Params& r) {
        // One width and height serve both source and destination: pixels in the bitmap, logical
        // units on the page.
        const uint32_t rop = r.w32(0);
        const int16_t ys = r.s16(4), xs = r.s16(6), h = r.s16(8), w = r.s16(10);
        const int16_t yd = r.s16(12), xd = r.s16(14);
        if (r.size() <= 18) return;
        blit(dib(r.rest(16), 0), rop, xs, ys, w, h, xd, yd, w, h);
    }

    // An object takes the lowest free slot, found without walking the
    // table: a small file can fill 65535 slots and go on making objects.
    template <class O>
    void add(O o) {
        // The set is ordered, so its first element is the lowest free slot. Later records name
        // objects by slot number, so another choice would make them select the wrong object.
        if (!free_.empty()) {
            table_[*free_.begin()] = std::move(o);
            free_.erase(free_.begin());
            return;
        }
        if (table_.size() < objects_) table_.emplace_back(std::move(o));
        // A table already full: the object is not made, as the device would refuse it.
    }
    void select(uint16_t i) {
        if (i >= table_.size()) return;
        const Obj& o = table_[i];
        // Copies the object into the state by its kind. Empty slots and OtherObj match none of
        // these, so selecting them changes nothing.
        if (auto* pen = std::get_if<PenObj>(&o)) st_.pen = *pen;
        else if (auto* b = std::get_if<BrushObj>(&o)) st_.brush = *b;
        else if (auto* f = std::get_if<FontObj>(&o)) st_.font = *f;
    }
    void save() {
        if (saved_.size() >= kMaxSavedStates) throw Damaged{"too many saved drawing states"};
        saved_.push_back(st_);
    }
    void restore(int16_t n) {
        // Negative: that many states back; positive: the state of that number.
        size_t keep;
        if (n < 0) {
            // Widened before negating, since -32768 has no positive 16-bit counterpart. With three
            // states saved, -1 keeps 2 and restores the newest, while 1 keeps 0 and restores the
            // oldest.
            const size_t back = static_cast<size_t>(-static_cast<int32_t>(n));
            if (back > saved_.size()) return;
            keep = saved_.size() - back;
        } else {
            if (n == 0 || static_cast<size_t>(n) > saved_.size()) return;
            keep = static_cast<size_t>(n) - 1;
        }
        st_ = saved_[keep];
        // Drops the restored state along with those saved after it, so each can be restored once.
        saved_.resize(keep);
    }

    QPainter& p_;
    QRectF target_;
    // The number of objects the file header declares, and the limit on how far table_ may grow.
    uint16_t objects_;
    std::vector<Obj> table_;
    std::set<uint16_t> free_;  // the slots of table_ deleted and not taken again
    State st_;
    std::vector<State> saved_;
    bool rasterDevice_ = false;
    // The cached font, with the FontObj and vertical scale it was made for in the two fields
    // below.
    std::optional<QFont> font_;
    FontObj fontFor_;
    double fontScale_ = 0;
};

}  // namespace

// The size test comes first, as u32() does not check bounds.
bool isPlaceable(std::string_view bytes) { return bytes.size() >= 4 && u32(bytes, 0) == kPlaceableKey; }

// Returns false with a reason in error. h may be partly filled by then, so callers should use it
// only on success.
bool readHeader(std::string_view b, Placeable& h, std::string& error) {
    if (!isPlaceable(b)) {
        error = "no placeable header";
        return false;
    }
    if (b.size() < kPlaceableSize + kHeaderSize) {
        error = "the headers are cut short";
        return false;
    }
    h.left = static_cast<int16_t>(u16(b, 6));
    h.top = static_cast<int16_t>(u16(b, 8));
    h.right = static_cast<int16_t>(u16(b, 10));
    h.bottom = static_cast<int16_t>(u16(b, 12));
    h.inch = u16(b, 14);
    // Equal edges would give a zero window extent and a division by zero when scaling. Right may
    // be less than left; that just mirrors the picture.
    if (h.inch == 0 || h.right == h.left || h.bottom == h.top) {
        error = "the placeable header has an empty box";
        return false;
    }
    const uint16_t type = u16(b, kPlaceableSize);
    // The header states its own size in 16-bit words: 9 words are the 18 bytes of kHeaderSize.
    const uint16_t words = u16(b, kPlaceableSize + 2);
    if ((type != 1 && type != 2) || words != 9) {
        error = "no metafile header after the placeable one";
        return false;
    }
    return true;
}

// On damage, what earlier records drew stays on the painter, and res.records counts those that
// finished. The end record is not counted.
PlayResult play(std::string_view b, QPainter& painter, const QRectF& target) {
    PlayResult res;
    Placeable h;
    if (!readHeader(b, h, res.error)) {
        res.ok = false;
        return res;
    }
    const uint16_t objects = u16(b, kPlaceableSize + 10);
    Player player(h, painter, target, objects);
    size_t pos = kPlaceableSize + kHeaderSize;
    // Paired with the restore() after the catch, so the caller gets its pen, brush and font back
    // even when a record throws.
    painter.save();
    try {
        bool ended = false;
        // pos cannot pass b.size(), because each record is checked against the bytes left, so this
        // subtraction does not wrap.
        while (b.size() - pos >= 6) {
            const uint32_t words = u32(b, pos);
            const uint16_t fn = u16(b, pos + 4);
            // Sizes are in 16-bit words and include the six-byte header. This minimum keeps len -
            // 6 from wrapping and makes sure the loop moves forward.
            if (words < 3) throw Damaged{"a record is shorter than its own header"};
            // Halving the bytes left avoids overflow from doubling words. With 19 bytes left, 9
            // words fit and 10 are refused.
            if (words > (b.size() - pos) / 2) throw Damaged{"a record runs past the end of the file"};
            const size_t len = static_cast<size_t>(words) * 2;
            // The end record stops playback, and bytes after it are ignored.
            if (fn == 0) {
                ended = true;
                break;
            }
            player.record(fn, Params(b.substr(pos + 6, len - 6)));
            ++res.records;
            pos += len;
        }
        // A file that stops exactly at a record boundary is accepted without an end record; one to
        // five stray bytes are not.
        if (!ended && pos != b.size()) throw Damaged{"the file ends inside a record"};
    } catch (const Damaged& d) {
        res.ok = false;
        res.error = d.why;
    }
    painter.restore();
    return res;
}

}  // namespace print::wmf
