// Profile writes under injected file faults: whichever step fails, the write
// answers 0, the file keeps every byte it had and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rt/faults.h"
#include "rt/text.h"
#include "scratch.h"
#include "win/win.h"

namespace fs = std::filesystem;
using rt::faults::Op;
using win::Str;

namespace {

const std::string kOriginal =
    "; run parameters\r\n"
    "[Parametros]\r\n"
    "FICHERODATOS=C:\\DATOS\\D817.TXT\r\n"
    "FINPROCESO=S\r\n"
    "\r\n"
    "[Salida]\r\n"
    "CODIGOERROR=0\r\n";

class IniFault : public Scratch {
protected:
    void SetUp() override {
        Scratch::SetUp();
        spit(dir + "/KX_PAR.INI", kOriginal);
        ini = systemDir() + u"\\KX_PAR.INI";
    }
    void TearDown() override {
        rt::faults::disarm();
        Scratch::TearDown();
    }

    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }

    Str read(const Str& section, const Str& key) {
        Str buffer;
        uint32_t n = win::GetPrivateProfileStringA(&section, &key, u"?", buffer, 255, ini);
        return buffer.substr(0, n);
    }

    Str ini;
};

struct Write {
    const char* what;
    std::optional<Str> section, key, value;
};

// A key changed in place, a key added, a section added, a key and a section
// deleted: every kind of write replaces the whole file.
const std::vector<Write> kWrites = {
    {"change", u"Parametros", u"FINPROCESO", u"N"},
    {"add key", u"Parametros", u"CODIGOERROR", u"G16"},
    {"add section", u"Nueva", u"CLAVE", u"1"},
    {"delete key", u"Parametros", u"FINPROCESO", std::nullopt},
    {"delete section", u"Salida", std::nullopt, std::nullopt},
};

int32_t writeOne(const Write& w, const Str& ini) {
    return win::WritePrivateProfileStringA(w.section ? &*w.section : nullptr, w.key ? &*w.key : nullptr,
                                           w.value ? &*w.value : nullptr, ini);
}

}  // namespace

TEST_F(IniFault, FailedWriteKeepsTheOldFileWhole) {
    for (Op op : {Op::Open, Op::Read, Op::Write, Op::Rename}) {
        for (int32_t error : {53, 57, 61, 70, 75}) {
            for (const Write& w : kWrites) {
                SCOPED_TRACE(testing::Message() << "op " << int(op) << " error " << error << " " << w.what);
                rt::faults::arm(op, error);
                EXPECT_EQ(writeOne(w, ini), 0);
                rt::faults::disarm();
                EXPECT_EQ(slurp(dir + "/KX_PAR.INI"), kOriginal);
                EXPECT_EQ(folder(), std::vector<std::string>{"KX_PAR.INI"});
            }
        }
    }
    // Disarmed, the same writes go through.
    EXPECT_EQ(win::WritePrivateProfileStringA(&*kWrites[0].section, &*kWrites[0].key, &*kWrites[0].value, ini), 1);
    EXPECT_EQ(read(u"Parametros", u"FINPROCESO"), u"N");
    EXPECT_EQ(folder(), std::vector<std::string>{"KX_PAR.INI"});
}

// A fault that comes after some writes went through fails only the write it
// hits: what the earlier ones wrote stays, nothing of the failed one shows.
TEST_F(IniFault, FaultPartWayThroughASeriesOfWrites) {
    const std::vector<std::pair<Str, Str>> keys = {
        {u"FINPROCESO", u"N"}, {u"CODIGOERROR", u"0"}, {u"NUMDECLARACIONES", u"3"}};
    rt::faults::arm(Op::Rename, 61, 2);
    std::vector<int32_t> results;
    for (const auto& [k, v] : keys) {
        const Str section = u"Parametros";
        results.push_back(win::WritePrivateProfileStringA(&section, &k, &v, ini));
    }
    rt::faults::disarm();
    EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(read(u"Parametros", u"FINPROCESO"), u"N");
    EXPECT_EQ(read(u"Parametros", u"CODIGOERROR"), u"0");
    EXPECT_EQ(read(u"Parametros", u"NUMDECLARACIONES"), u"?");
    EXPECT_EQ(read(u"Parametros", u"FICHERODATOS"), u"C:\\DATOS\\D817.TXT");
    EXPECT_EQ(folder(), std::vector<std::string>{"KX_PAR.INI"});
}

// A read that fails answers the default, as for a missing file, and a write
// that could not read the file first does not write it.
TEST_F(IniFault, FailedReadAnswersTheDefaultAndWritesNothing) {
    for (Op op : {Op::Open, Op::Read}) {
        SCOPED_TRACE(int(op));
        rt::faults::arm(op, 57, 0, rt::faults::always);
        EXPECT_EQ(read(u"Parametros", u"FINPROCESO"), u"?");
        const Str s = u"Parametros", k = u"FINPROCESO", v = u"N";
        EXPECT_EQ(win::WritePrivateProfileStringA(&s, &k, &v, ini), 0);
        rt::faults::disarm();
        EXPECT_EQ(slurp(dir + "/KX_PAR.INI"), kOriginal);
        EXPECT_EQ(read(u"Parametros", u"FINPROCESO"), u"S");
    }
}

// A new file that fails to be made leaves no file at all.
TEST_F(IniFault, FailedFirstWriteMakesNoFile) {
    const Str fresh = systemDir() + u"\\NUEVO.INI";
    for (Op op : {Op::Open, Op::Write, Op::Rename}) {
        SCOPED_TRACE(int(op));
        rt::faults::arm(op, 70);
        const Str s = u"General", k = u"Idioma", v = u"E";
        EXPECT_EQ(win::WritePrivateProfileStringA(&s, &k, &v, fresh), 0);
        rt::faults::disarm();
        EXPECT_EQ(folder(), std::vector<std::string>{"KX_PAR.INI"});
    }
}
