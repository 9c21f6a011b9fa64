/*
 * Generates fixed-width text records for the tests from a seeded generator. Small helpers each
 * produce one field, record() joins them to a line of set length, and contentFile() puts the lines
 * in order; the sealed and long forms build on it. The helpers draw from one shared Random passed
 * by reference, so adding or removing a draw changes every field that follows it for the same
 * seed.
 */
#include "sample_content.h"

#include <array>
#include <cstdio>

namespace pkware::sample {

namespace {

class Random {
public:
    // Zero is the one state that the shifts and exclusive-ors in next() can never leave, so a zero
    // seed is replaced. From any other seed the state never becomes zero.
    explicit Random(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    unsigned below(unsigned n) { return next() % n; }

private:
    uint32_t s_;
};

// Each accented letter is one byte, so widths count bytes. Where the next letter is A or E it is
// written as an escape too (\x41, \x45), because a hex escape would otherwise swallow it as
// another digit.
constexpr std::array kNames = {"GARCIA",  "FERNANDEZ", "GONZALEZ", "RODRIGUEZ", "LOPEZ",  "MARTINEZ",
                               "SANCHEZ", "PEREZ",     "GOMEZ",    "MARTIN",    "JIMENEZ", "RUIZ",
                               "MU\xD1OZ", "IBA\xD1\x45Z", "NU\xD1\x45Z", "ALONSO", "CASTA\xD1O"};
constexpr std::array kGiven = {"JOSE",   "MARIA",  "ANTONIO", "CARMEN", "MANUEL", "JOSEFA",
                               "FRANCISCO", "ISABEL", "JUAN",  "DOLORES", "PILAR", "JES\xDAS"};
constexpr std::array kStreets = {"CALLE MAYOR",      "AVENIDA DE LA CONSTITUCI\xD3N", "PLAZA DE ESPA\xD1\x41",
                                 "CALLE REAL",       "PASEO DE LA CASTELLANA",       "CAMINO VIEJO",
                                 "CALLE SAN ISIDRO", "RONDA DE SEGOVIA"};
constexpr std::array kTowns = {"MADRID", "ALCAL\xC1 DE HENARES", "GETAFE", "LEGAN\xC9S", "M\xD3STOLES",
                               "ALCOBENDAS", "FUENLABRADA", "ARANJUEZ"};

// Sets the exact width: a longer string is cut, not only a shorter one filled, so columns never
// shift.
std::string pad(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

std::string digits(Random& r, size_t width) {
    std::string s;
    for (size_t i = 0; i < width; ++i) s += static_cast<char>('0' + r.below(10));
    return s;
}

// Amount in cents, zero-padded: most digits are leading zeros.
std::string amount(Random& r, size_t width) {
    uint32_t limit = 50000000;
    // Narrower columns get a smaller limit, so the number always fits and the zero count below
    // cannot go negative. Width 5 divides three times, giving at most 49999; widths of 8 or more
    // keep 49999999.
    for (size_t w = width; w < 8; ++w) limit /= 10;
    std::string v = std::to_string(r.below(limit));
    return std::string(width - v.size(), '0') + v;
}

std::string nif(Random& r) {
    static const char letters[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    uint32_t n = r.below(100000000);
    std::string s = std::to_string(n);
    // The letter is a check on the number: 1234 becomes 00001234, and 1234 modulo 23 is 15, which
    // selects S.
    return std::string(8 - s.size(), '0') + s + letters[n % 23];
}

// Day, month, year as 8 digits. Days stop at 28 so that the date exists in every month.
std::string date(Random& r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u%02u%04u", 1 + r.below(28), 1 + r.below(12), 2020 + r.below(5));
    return buf;
}

std::string person(Random& r) {
    std::string s = kNames[r.below(kNames.size())];
    s += ' ';
    s += kNames[r.below(kNames.size())];
    s += ' ';
    s += kGiven[r.below(kGiven.size())];
    return pad(s, 60);
}

std::string address(Random& r) {
    std::string s = kStreets[r.below(kStreets.size())];
    s += ", ";
    s += std::to_string(1 + r.below(200));
    return pad(s, 50) + pad(kTowns[r.below(kTowns.size())], 30) + "28" + digits(r, 3);
}

// "0817", the record type, the body, padded to the record length.
std::string record(const char* type, const std::string& body, size_t length) {
    return pad(std::string("0817") + type + body, length) + "\r\n";
}

}  // namespace

// Lengths depend only on the counts: 252 bytes for the first record, 1360 for each declaration and
// 454 for each property in it, line ends included. One declaration with one property makes 2066.
std::string contentFile(unsigned declarations, unsigned properties, uint32_t seed) {
    Random r(seed);
    std::string out;
    out += record("99", nif(r) + person(r) + address(r) + date(r) + "E" + digits(r, 13), 250);
    for (unsigned d = 0; d < declarations; ++d) {
        out += record("00", nif(r) + person(r) + address(r) + date(r) + "817" + digits(r, 13) + "N" +
                                amount(r, 15) + amount(r, 15) + amount(r, 15),
                      350);
        out += record("01", digits(r, 4) + "/" + digits(r, 6) + date(r) + pad("COMPRAVENTA", 40) +
                                pad("NOTARIO " + person(r), 70) + amount(r, 15),
                      300);
        out += record("02", "817" + date(r) + amount(r, 15) + amount(r, 15) + "0" + amount(r, 5) +
                                amount(r, 15) + amount(r, 15) + "S",
                      200);
        for (unsigned t = 0; t < 2; ++t)
            out += record("03", nif(r) + person(r) + address(r) + amount(r, 5) + "00", 250);
        for (unsigned p = 0; p < properties; ++p) {
            out += record("04", digits(r, 7) + "VK" + digits(r, 4) + "N" + digits(r, 4) + "0001" +
                                    pad("KQ", 2) + address(r) + amount(r, 15) + amount(r, 5) + "1",
                          250);
            out += record("05", digits(r, 2) + digits(r, 3) + "A" + digits(r, 3) + digits(r, 5) +
                                    pad("PARAJE " + std::string(kTowns[r.below(kTowns.size())]), 50) +
                                    amount(r, 15) + amount(r, 9),
                          200);
        }
    }
    return out;
}

std::string sealedContentFile(unsigned declarations, unsigned properties, uint32_t seed) {
    std::string out = contentFile(declarations, properties, seed);
    // A second generator leaves the content equal to contentFile() for the same arguments. The 32
    // digits are drawn at random and not computed from the content.
    Random r(seed ^ 0xA5A5A5A5u);
    static const char hex[] = "0123456789ABCDEF";
    out += 'Z';
    for (int i = 0; i < 32; ++i) out += hex[r.below(16)];
    out += "\r\n";
    return out;
}

std::string contentText(size_t bytes, uint32_t seed) {
    std::string out;
    // The last return is kept whole and may overshoot. The largest, 3 declarations of 3
    // properties, is 8418 bytes, so the reserve covers it without another allocation.
    out.reserve(bytes + 16384);
    Random r(seed);
    while (out.size() < bytes) out += contentFile(1 + r.below(3), r.below(4), r.next());
    return out;
}

}  // namespace pkware::sample
