// The file seal under every file fault the runtime can raise, and on a full
// disk: a seal that fails names no sealed file, leaves the file it was given
// as it was, and leaves no copy that could pass for sealed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "clsVdmMD5.h"
#include "disk_full.h"
#include "md5_model.h"
#include "rt/faults.h"
#include "rt/path.h"
#include "svc_test_util.h"
#include "ui/msgbox.h"

using namespace svctest;
namespace fs = std::filesystem;
using rt::faults::Op;

namespace {

class SealFault : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(tmp_);
        previous_ = ui::setMsgBoxBackend(boxes_);
    }
    void TearDown() override {
        rt::faults::disarm();
        ui::setMsgBoxBackend(previous_);
    }

    std::string sealed(const std::string& content) const {
        return content + "Z" + modelFileDigest(modelKeyBlock(kTestKey), content) + "\r\n";
    }
    std::vector<fs::path> temporaries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(tmp_)) out.push_back(e.path());
        return out;
    }

    ScratchDir dir_;
    fs::path tmp_ = dir_.path() / "tmp";
    ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
    std::shared_ptr<ui::RecordingBackend> boxes_ = std::make_shared<ui::RecordingBackend>();
    std::shared_ptr<ui::MsgBoxBackend> previous_;
};

}  // namespace

// Each step of the seal fails in turn, with each number; the copy is either
// sealed whole or not named, and the content file never changes.
TEST_F(SealFault, EveryStepEveryNumber) {
    const std::string content = patternBytes(70000, 4);  // more than one block of the copy
    const fs::path p = dir_.write("contenido.txt", content);
    for (Op op : {Op::Open, Op::Read, Op::Write, Op::Delete}) {
        for (int32_t error : {53, 57, 61, 70, 75}) {
            bool succeeded = false;
            for (int32_t after = 0; after < 12 && !succeeded; ++after) {
                SCOPED_TRACE(testing::Message() << "op " << int(op) << " error " << error << " after " << after);
                auto seal = rt::makeRef<clsVdmMD5>();
                rt::faults::arm(op, error, after);
                succeeded = seal->booCodificarFichero(u16(p));
                rt::faults::disarm();
                EXPECT_EQ(readAll(p), content);
                if (succeeded) {
                    EXPECT_EQ(readAll(rt::resolvePath(seal->strFicheroCodificado())), sealed(content));
                    fs::remove(rt::resolvePath(seal->strFicheroCodificado()));
                } else {
                    // The number raised, or 52 for the steps after an opening
                    // that failed.
                    EXPECT_TRUE(seal->intError() == error || seal->intError() == 52) << seal->intError();
                    EXPECT_EQ(seal->strFicheroCodificado(), u"");
                }
                EXPECT_TRUE(temporaries().empty());
            }
            EXPECT_TRUE(succeeded);
        }
    }
}

// The copy fails and so does the deletion of what it left: the leftover is
// named nowhere and carries no seal.
TEST_F(SealFault, ALeftoverThatCannotBeDeletedIsNotAdopted) {
    const std::string content = patternBytes(5000, 6);
    const fs::path p = dir_.write("contenido.txt", content);
    auto seal = rt::makeRef<clsVdmMD5>();
    rt::faults::arm(Op::Write, 61, 0, rt::faults::always);
    rt::faults::arm(Op::Delete, 70, 0, rt::faults::always);
    EXPECT_FALSE(seal->booCodificarFichero(u16(p)));
    rt::faults::disarm();
    EXPECT_EQ(seal->strFicheroCodificado(), u"");
    EXPECT_EQ(readAll(p), content);
    for (const fs::path& t : temporaries()) EXPECT_NE(readAll(t), sealed(content)) << t;
}

// A full disk, on the temporary copy or on the file itself: the file keeps
// its bytes, nothing is named, nothing is left.
TEST_F(SealFault, DiskFull) {
    const std::string content = patternBytes(20000, 7);
    for (bool temporal : {true, false}) {
        // No room for the copy, room for all but part of the trailer.
        for (rlim_t limit : {rlim_t{1000}, rlim_t{20000 + 10}}) {
            SCOPED_TRACE(testing::Message() << "temporal " << temporal << " limit " << limit);
            const fs::path p = dir_.write("contenido.txt", content);
            auto seal = rt::makeRef<clsVdmMD5>();
            seal->booUtilizarTemporal(temporal);
            bool ok;
            {
                DiskFull full(limit);
                ok = seal->booCodificarFichero(u16(p));
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(seal->intError(), 61);
            EXPECT_EQ(seal->strFicheroCodificado(), u"");
            EXPECT_EQ(readAll(p), content);
            EXPECT_TRUE(temporaries().empty());
        }
    }
}
