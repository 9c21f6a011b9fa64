// Profile writes in a batch against the same writes one by one, on any
// file: each write answers the same and reads back the same, the batched
// file stays untouched until the commit, and then holds the same bytes.
// One write may meet a refused disk write, in both runs alike.
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "rt/faults.h"
#include "rt/text.h"
#include "win/win.h"

namespace {

using win::Str;

std::vector<Str> names(const Str* section, const Str& file) {
    Str buffer;
    const uint32_t n = win::GetPrivateProfileStringA(section, nullptr, u"", buffer, 1u << 20, file);
    std::vector<Str> out;
    Str cur;
    for (uint32_t i = 0; i < n; ++i) {
        if (buffer[i] == u'\0') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(buffer[i]);
        }
    }
    return out;
}

// A name of the file, in another case or with blanks around, or one of a
// few the file may not hold (blanks of other alphabets among them).
Str pick(const std::vector<Str>& known, uint8_t choice) {
    static const Str fresh[] = {u"NUEVA", u"n\u00fameroN", u"", u" ", u"X\u2002", u"\u2002[Y"};
    if (known.empty() || choice % 3 == 0) return fresh[(choice / 3) % 6];
    Str n = known[(choice / 3) % known.size()];
    if (choice & 0x40) n = rt::UCase(n);
    if (choice & 0x80) n = u" " + n + u"\t";
    return n;
}

Str get(const Str& s, const Str& k, const Str& file) {
    Str buffer;
    const uint32_t n = win::GetPrivateProfileStringA(&s, &k, u"\x01", buffer, 1u << 20, file);
    return buffer.substr(0, n);
}

}  // namespace

M817_FUZZ_TARGET(profile_batch) {
    fuzz::Bytes in(data, size);
    const int count = in.byte() % 12 + 1;
    const int refused = in.byte() % 16;  // the write that meets a refused disk write, if any
    std::vector<uint8_t> ops;
    for (int i = 0; i < 3 * count; ++i) ops.push_back(in.byte());
    const std::string content(in.rest());
    // NUL cuts names short, as the Windows functions' strings do.
    if (content.find('\0') != std::string::npos) return 0;
    const auto onePath = fuzz::writeFile("one.ini", content);
    const auto batchPath = fuzz::writeFile("batch.ini", content);
    const Str one = rt::fromUtf8(onePath.string()), batched = rt::fromUtf8(batchPath.string());

    const std::vector<Str> sections = names(nullptr, one);
    {
        win::ProfileBatch batch(batched);
        for (int i = 0; i < count; ++i) {
            const uint8_t kind = ops[3 * i];
            const Str section = pick(sections, ops[3 * i + 1]);
            const Str key = pick(names(&section, one), ops[3 * i + 2]);
            const Str value = (kind & 4) ? u" v\u00e9 " + rt::fromUtf8(std::to_string(i)) : Str(u"\"q\"");
            const Str* k = (kind % 4 == 2) ? nullptr : &key;
            const Str* v = (kind % 4 == 1 || kind % 4 == 2) ? nullptr : &value;
            int32_t answers[2];
            const Str* files[2] = {&one, &batched};
            for (int f = 0; f < 2; ++f) {
                if (i == refused) rt::faults::arm(rt::faults::Op::Write, 61);
                answers[f] = win::WritePrivateProfileStringA(&section, k, v, *files[f]);
                rt::faults::disarm();
            }
            FUZZ_CHECK(answers[0] == answers[1]);
            FUZZ_CHECK(get(section, key, one) == get(section, key, batched));
        }
        FUZZ_CHECK(names(nullptr, one) == names(nullptr, batched));
        FUZZ_CHECK(fuzz::readFile(batchPath) == content);
        FUZZ_CHECK(batch.commit());
    }
    FUZZ_CHECK(fuzz::readFile(batchPath) == fuzz::readFile(onePath));
    return 0;
}
