/*
 * Writes a class id as upper-case hex in braces, in groups of 8-4-4-4-12 digits and 38 characters
 * in all. Registry lines are written with this form.
 */
#include "com/com.h"

namespace com {

std::string Guid::format() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(38);
    auto put = [&](uint64_t value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
    };
    out += '{';
    put(data1, 8);
    out += '-';
    put(data2, 4);
    out += '-';
    put(data3, 4);
    out += '-';
    // Joins two bytes into one group: 0xAB and 0x01 give AB01.
    put((uint64_t{data4[0]} << 8) | data4[1], 4);
    out += '-';
    for (std::size_t k = 2; k < 8; ++k) put(data4[k], 2);
    out += '}';
    return out;
}

}  // namespace com
