// A box raised inside the library, created through the registry, reaches
// the backend the calling program installed.
#include <gtest/gtest.h>

#include "TORVALEN_SVC.h"
#include "com/registry.h"
#include "rt/text.h"
#include "testsupport/boxes.h"
#include "testsupport/registry.h"

TEST(TorvalenSvcServer, ItsBoxesReachTheCallersBackend) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(com::registerServer(SVC_SERVER_LIBRARY), "");
    testsupport::RecordedBoxes boxes;
    {
        auto seal = com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
        ASSERT_TRUE(seal);
        seal->strClave(rt::String(65, u'K'));
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"La longitud de la clave no puede ser superior a 64 caracteres.");
    EXPECT_EQ(boxes.boxes()[0].title, u"VDM");
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    ASSERT_EQ(com::unregisterServer(SVC_SERVER_LIBRARY), "");
}
