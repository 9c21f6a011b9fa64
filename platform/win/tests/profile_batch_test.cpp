// Profile writes gathered in a batch: each answers as it would alone, reads
// see them, and the file, untouched until the commit, ends with the very
// bytes the same writes one by one give it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

struct Write {
    std::optional<Str> section, key, value;
};

int32_t put(const Write& w, const Str& file) {
    return win::WritePrivateProfileStringA(w.section ? &*w.section : nullptr, w.key ? &*w.key : nullptr,
                                           w.value ? &*w.value : nullptr, file);
}

Str get(const Write& w, const Str& file) {
    if (!w.section || !w.key) return Str();
    Str buffer;
    const uint32_t n = win::GetPrivateProfileStringA(&*w.section, &*w.key, u"?", buffer, 255, file);
    return buffer.substr(0, n);
}

// Files with what a parse must get right: no final line end, lone CR and
// LF line ends, names twice, blanks around names, keys before any section
// or without "=", comments and blank lines after a section's last key,
// Windows-1252 letters; and writes of every kind, some refused.
const std::vector<std::optional<std::string>> kFiles = {
    std::nullopt,
    "",
    "[A]\r\nK=1",
    "[A]",
    "[Q]\r\nK=1",
    "K=1",
    "; lead\r\n[A]\r\nK=1\r\n\r\n; of B\r\n[B]\r\nX=2\r\n",
    "[A]\rK=1\r\n[B]\nX=2\n\r[C]\r",
    "[A]\r\nK=1\r\nk=2\r\n[a]\r\nK=3\r\n[B]\r\n",
    "  [ A ]  \r\n  K  =  1  \r\nNOEQ\r\n\t[B]\t\r\n",
    "K=0\r\nZ=9\r\n[A]\r\n",
    "[A]\r\n\n\r\nK=1\r\r\n\n[B]\n\nX=\"q\"\n",
    "[Secci\xf3n]\r\nA\xd1O=1\r\n[A]\r\n\xe1=2\r\n",
};

const std::vector<Write> kWrites = {
    {u"A", u"K", u"new"},
    {u"a", u"k", u""},
    {u"A", u"NEW", u"v"},
    {u" A ", u" NEW2 ", u" spaced "},
    {u"B", u"X", u"1"},
    {u"Z", u"Q", u"1"},
    {u"Z", u"R", u"2"},
    {u"A", u"K", std::nullopt},
    {u"A", u"NONE", std::nullopt},
    {u"NONE", u"K", std::nullopt},
    {u"B", std::nullopt, std::nullopt},
    {u"NONE", std::nullopt, std::nullopt},
    {u"B", u"Y", u"3"},
    {u"A", u"K", u"line\r\nbreak"},
    {u"A", u"=K", u"x"},
    {u"A", u"[K", u"x"},
    {u"A]", u"K", u"x"},
    {u"A", u"NOEQ", u"1"},
    {u"SECCI\xd3N", u"a\xf1o", u"\xe9"},
    {u"A", u"\xc1", u"3"},
    // Blanks of other alphabets become plain blanks in the file: lines that
    // read back as another name, or as a section.
    {u"A", u"K\u2002", u"5"},
    {u"A\u2002", u"K", u"6"},
    {u"A", u"\u2002[X", u"7"},
    {u"A", u"K", u"last"},
    {u"C", u"K", u"\"quoted\""},
    {u"Z", std::nullopt, std::nullopt},
    {u"Z", u"Q", u"again"},
};

class ProfileBatch : public Scratch {
protected:
    void TearDown() override {
        rt::faults::disarm();
        Scratch::TearDown();
    }
    Str file(const char* name) const { return systemDir() + u"\\" + rt::fromUtf8(name); }
    std::string host(const char* name) const { return dir + "/" + name; }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(ProfileBatch, EndsWithTheBytesOfTheSameWritesOneByOne) {
    for (size_t f = 0; f < kFiles.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "file " << f);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        if (kFiles[f]) {
            spit(host("one.ini"), *kFiles[f]);
            spit(host("batch.ini"), *kFiles[f]);
        }
        const Str one = file("one.ini"), batched = file("batch.ini");
        {
            win::ProfileBatch batch(batched);
            for (size_t i = 0; i < kWrites.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "write " << i);
                EXPECT_EQ(put(kWrites[i], batched), put(kWrites[i], one));
                EXPECT_EQ(get(kWrites[i], batched), get(kWrites[i], one));
            }
            // Nothing reached the file yet.
            if (kFiles[f]) {
                EXPECT_EQ(slurp(host("batch.ini")), *kFiles[f]);
            } else {
                EXPECT_FALSE(fs::exists(host("batch.ini")));
            }
            ASSERT_TRUE(batch.commit());
        }
        EXPECT_EQ(slurp(host("batch.ini")), slurp(host("one.ini")));
        EXPECT_EQ(folder(), (std::vector<std::string>{"batch.ini", "one.ini"}));
    }
}

TEST_F(ProfileBatch, DroppedWithoutCommitLeavesTheFile) {
    const std::string original = "[A]\r\nK=1\r\n";
    spit(host("p.ini"), original);
    const Str p = file("P.INI");
    const Write w{u"A", u"K", u"2"};
    {
        win::ProfileBatch batch(p);
        EXPECT_EQ(put(w, p), 1);
        EXPECT_EQ(get(w, p), u"2");
    }
    EXPECT_EQ(slurp(host("p.ini")), original);
    EXPECT_EQ(get(w, p), u"1");
    // A file the batch would have made is not made either.
    {
        win::ProfileBatch batch(file("NEW.INI"));
        EXPECT_EQ(put(w, file("NEW.INI")), 1);
    }
    EXPECT_EQ(folder(), std::vector<std::string>{"p.ini"});
}

TEST_F(ProfileBatch, OnlyTheOuterBatchWritesAndWritesAfterTheCommitGoStraightToTheFile) {
    spit(host("p.ini"), "[A]\r\nK=1\r\n");
    const Str p = file("P.INI");
    win::ProfileBatch outer(p);
    EXPECT_EQ(put({u"A", u"K", u"2"}, p), 1);
    {
        // The same file under another spelling of its name joins too.
        win::ProfileBatch inner(systemDir() + u"\\p.ini");
        EXPECT_EQ(put({u"A", u"L", u"3"}, p), 1);
        EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(slurp(host("p.ini")), "[A]\r\nK=1\r\n");
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(slurp(host("p.ini")), "[A]\r\nK=2\r\nL=3\r\n");
    EXPECT_EQ(put({u"A", u"K", u"4"}, p), 1);
    EXPECT_EQ(slurp(host("p.ini")), "[A]\r\nK=4\r\nL=3\r\n");
    EXPECT_TRUE(outer.commit());  // already closed: nothing more to write
}

// A write refused in the batch is refused as it would be alone: the others
// go in, and the file ends as the same writes under the same fault give it.
TEST_F(ProfileBatch, ARefusedWriteIsLeftOutAsItWouldBeAlone) {
    const std::string original = "[A]\r\nK=1\r\n";
    spit(host("one.ini"), original);
    spit(host("batch.ini"), original);
    const std::vector<Write> writes = {{u"A", u"K", u"2"}, {u"A", u"L", u"3"}, {u"B", u"M", u"4"}};
    const auto run = [&](const Str& f) {
        std::vector<int32_t> answers;
        rt::faults::arm(Op::Write, 61, 1);
        for (const Write& w : writes) answers.push_back(put(w, f));
        rt::faults::disarm();
        return answers;
    };
    const std::vector<int32_t> alone = run(file("ONE.INI"));
    EXPECT_EQ(alone, (std::vector<int32_t>{1, 0, 1}));
    win::ProfileBatch batch(file("BATCH.INI"));
    EXPECT_EQ(run(file("BATCH.INI")), alone);
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(slurp(host("batch.ini")), slurp(host("one.ini")));
}

TEST_F(ProfileBatch, ACommitThatFailsLeavesTheFileWhole) {
    const std::string original = "[A]\r\nK=1\r\n";
    spit(host("p.ini"), original);
    const Str p = file("P.INI");
    for (Op op : {Op::Open, Op::Write, Op::Rename}) {
        SCOPED_TRACE(int(op));
        win::ProfileBatch batch(p);
        EXPECT_EQ(put({u"A", u"K", u"2"}, p), 1);
        rt::faults::arm(op, 61);
        EXPECT_FALSE(batch.commit());
        rt::faults::disarm();
        EXPECT_EQ(slurp(host("p.ini")), original);
        EXPECT_EQ(folder(), std::vector<std::string>{"p.ini"});
    }
}

// Files that cannot be written or read fail in the batch as they fail one
// write at a time: a read-only file takes no change (a write that changes
// nothing still answers 1), a folder or a missing folder takes nothing.
TEST_F(ProfileBatch, FilesThatCannotBeWrittenFailAsTheyWouldAlone) {
    spit(host("ro.ini"), "[A]\r\nK=1\r\n");
    ::chmod(host("ro.ini").c_str(), 0444);
    fs::create_directory(host("folder.ini"));
    const std::vector<Write> writes = {{u"A", u"K", u"2"}, {u"A", u"NONE", std::nullopt}, {u"B", u"K", u"1"}};
    for (const char* name : {"RO.INI", "FOLDER.INI", "NODIR\\P.INI"}) {
        SCOPED_TRACE(name);
        const Str f = file(name);
        std::vector<int32_t> alone;
        for (const Write& w : writes) alone.push_back(put(w, f));
        win::ProfileBatch batch(f);
        std::vector<int32_t> batched;
        for (const Write& w : writes) batched.push_back(put(w, f));
        EXPECT_EQ(batched, alone);
        EXPECT_EQ(alone[0], 0);
        EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(slurp(host("ro.ini")), "[A]\r\nK=1\r\n");
    EXPECT_EQ(folder(), (std::vector<std::string>{"folder.ini", "ro.ini"}));
}
