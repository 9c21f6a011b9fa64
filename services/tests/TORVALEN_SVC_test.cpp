// The library as outside callers see it: registered into a registry of the
// test's own, its classes created by class identifier, used through their
// interfaces.
#include "TORVALEN_SVC.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "com/registry.h"
#include "md5_model.h"
#include "rt/error.h"
#include "rt/path.h"
#include "svc_test_util.h"
#include "testsupport/registry.h"

using namespace svctest;
namespace fs = std::filesystem;

TEST(TorvalenSvcServer, RegistersAndServesItsClasses) {
    testsupport::TempRegistry registry;
    fs::create_directory(registry.folder() / "tmp");
    ScopedEnv tmpdir("TMPDIR", (registry.folder() / "tmp").string());

    ASSERT_EQ(com::registerServer(SVC_SERVER_LIBRARY), "");
    const std::pair<com::Guid, const char*> classes[] = {
        {TORVALEN_SVC::CLSID_clsMD5, "TORVALEN_SVC.clsMD5"},
        {TORVALEN_SVC::CLSID_clsVdmMD5, "TORVALEN_SVC.clsVdmMD5"},
        {TORVALEN_SVC::CLSID_clsFicTemporal, "TORVALEN_SVC.clsFicTemporal"},
    };
    for (const auto& [clsid, name] : classes) {
        auto entry = com::findClass(clsid);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->name, name);
        EXPECT_TRUE(fs::equivalent(entry->library, SVC_SERVER_LIBRARY));
    }

    auto md5 = com::createObject<TORVALEN_SVC::_clsMD5>(TORVALEN_SVC::CLSID_clsMD5);
    auto seal = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
    auto tmp = com::createObject<TORVALEN_SVC::_clsFicTemporal>(TORVALEN_SVC::CLSID_clsFicTemporal);
    ASSERT_TRUE(md5 && seal && tmp);
    EXPECT_EQ(md5->DigestStrToHexStr(u"abc"), u"900150983CD24FB0D6963F7D28E17F72");

    // A content file named by the temporary-file class, sealed to a copy
    // under the library's default key, and checked back.
    const std::u16string content = tmp->strCrear();
    ASSERT_FALSE(content.empty());
    const std::string bytes = "linea 1\r\nlinea 2\r\n";
    writeFile(rt::resolvePath(content), bytes);
    EXPECT_TRUE(seal->booUtilizarTemporal());
    ASSERT_TRUE(seal->booCodificarFichero(content));
    const std::u16string sealed = seal->strFicheroCodificado();
    ASSERT_NE(sealed, content);
    EXPECT_EQ(readAll(rt::resolvePath(sealed)),
              bytes + "Z" + modelFileDigest(modelKeyBlock(kTestKey), bytes) + "\r\n");
    EXPECT_TRUE(seal->booDeCodificarFichero(sealed));
    EXPECT_EQ(seal->strMarcaFichero(), seal->strMD5());

    // The engine's mark reading agrees through its own interface.
    md5->DigestFileToHexStr(sealed, 35, kTestKey);
    EXPECT_TRUE(md5->booProcesoOK());
    EXPECT_EQ(md5->strMarcaFichero(), seal->strMD5());

    // One object serves only its own interface.
    EXPECT_FALSE(com::query<TORVALEN_SVC::_clsVdmMD5>(md5));

    md5.reset();
    seal.reset();
    tmp.reset();
    ASSERT_EQ(com::unregisterServer(SVC_SERVER_LIBRARY), "");
    EXPECT_FALSE(com::findClass(TORVALEN_SVC::CLSID_clsVdmMD5));
    try {
        com::createObject<TORVALEN_SVC::_clsFicTemporal>(TORVALEN_SVC::CLSID_clsFicTemporal);
        FAIL() << "created after unregistering";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 429);
    }
}
