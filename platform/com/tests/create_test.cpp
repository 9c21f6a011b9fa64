/*
 * Runs registration and creation end to end against a real server library. Each test starts with
 * the server registered through its own entry point, then creates objects through the registry or
 * calls the library's exports directly. The library stays loaded between tests in one process, so
 * its counts carry over: an object or lock left behind by one test would upset the checks of the
 * next. Reference counts, live objects and the unload answer are compared at each stage to catch
 * leaks.
 */
#include <dlfcn.h>

#include <cstring>

#include "com/registry.h"
#include "rt/error.h"
#include "temp_registry.h"
#include "test_server.h"

namespace {

using testsupport::writeFile;
using namespace TEST_SERVER;

// The loaded test server, reached without loading it a second time.
class Created : public TempRegistry {
protected:
    void SetUp() override {
        // Must come first, since the registration on the next line writes to the registry that the
        // base prepares.
        TempRegistry::SetUp();
        ASSERT_EQ(com::registerServer(TEST_SERVER_LIBRARY), "");
    }

    static void* loadedServer() {
        // RTLD_NOLOAD answers null instead of loading the library. The handle stays valid after
        // the dlclose, because the runtime keeps its own reference for the life of the process.
        void* h = dlopen(TEST_SERVER_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);  // drops only the reference NOLOAD took
        return h;
    }
    template <class Fn>
    static Fn entry(const char* name) {
        void* h = loadedServer();
        if (!h) return nullptr;
        void* address = dlsym(h, name);
        Fn fn = nullptr;
        std::memcpy(&fn, &address, sizeof fn);
        return fn;
    }
    static int32_t liveObjects() {
        auto fn = entry<TestServerLiveObjectsFn>(kTestServerLiveObjects);
        // -1 cannot be taken for a real count, so a missing library or export fails the
        // comparison.
        return fn ? fn() : -1;
    }
    static com::HRESULT canUnloadNow() {
        auto fn = entry<com::HRESULT (*)()>("DllCanUnloadNow");
        return fn ? fn() : com::E_FAIL;
    }
};

// Number 0 stands for a body that raised nothing.
struct Raised {
    int32_t number = 0;
    rt::Str description;
};

// Catches rt::Error only; another exception passes through and fails the test.
template <class Body>
Raised raisedBy(Body&& body) {
    try {
        body();
    } catch (const rt::Error& e) {
        return {e.number(), e.description()};
    }
    return {};
}

TEST_F(Created, RegistrationThroughTheApiRecordsEveryClass) {
    const auto all = com::registeredClasses();
    // Entries come back in file order, which for a fresh registry is the order of the server's
    // class table.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].clsid, CLSID_clsCounter);
    EXPECT_EQ(all[0].name, "TEST_SERVER.clsCounter");
    EXPECT_EQ(all[0].library, TEST_SERVER_LIBRARY);
    EXPECT_EQ(all[1].clsid, CLSID_clsLabel);
    EXPECT_EQ(all[1].name, "TEST_SERVER.clsLabel");
    EXPECT_EQ(all[1].library, TEST_SERVER_LIBRARY);
}

TEST_F(Created, ObjectLivesWhileReferencedThroughEitherInterface) {
    ASSERT_NE(loadedServer(), nullptr);
    ASSERT_EQ(liveObjects(), 0);
    {
        rt::Ref<_clsCounter> counter = com::createObject<_clsCounter>(CLSID_clsCounter);
        ASSERT_TRUE(counter);
        // The new object carries one reference, the one held by counter; the factory's own have
        // been dropped.
        EXPECT_EQ(counter->refCount(), 1);
        EXPECT_EQ(liveObjects(), 1);
        EXPECT_EQ(canUnloadNow(), com::S_FALSE);

        EXPECT_EQ(counter->lngAdd(5), 5);
        EXPECT_EQ(counter->lngAdd(-2), 3);

        rt::Ref<_clsLabel> label = com::query<_clsLabel>(counter);
        ASSERT_TRUE(label);
        // Both interfaces belong to one object and share its count, so the query through label
        // shows up on counter.
        EXPECT_EQ(counter->refCount(), 2);
        label->strLabel(u"Modelo 817 ñ");
        EXPECT_EQ(label->strLabel(), u"Modelo 817 ñ");

        // Back to the first interface: the same object, same state.
        rt::Ref<_clsCounter> again = com::query<_clsCounter>(label);
        ASSERT_TRUE(again);
        EXPECT_EQ(again.get(), counter.get());
        // 0 + 5 - 2 gives 3, read through an interface obtained by way of the label.
        EXPECT_EQ(again->lngValue(), 3);
        EXPECT_EQ(counter->refCount(), 3);

        EXPECT_FALSE(com::query<_clsUnknownToAll>(counter));
        // A failed query must take no reference, else the object would never be freed.
        EXPECT_EQ(counter->refCount(), 3);

        rt::Ref<com::IUnknown> unknown = com::query<com::IUnknown>(label);
        ASSERT_TRUE(unknown);
        // The temporary reference is gone at the end of this statement, so it does not disturb the
        // later counts.
        EXPECT_EQ(com::query<_clsCounter>(unknown).get(), counter.get());

        counter.reset();
        again.reset();
        unknown.reset();
        EXPECT_EQ(liveObjects(), 1);  // the label still holds it
        EXPECT_EQ(label->refCount(), 1);
        EXPECT_EQ(label->strLabel(), u"Modelo 817 ñ");
    }
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(canUnloadNow(), com::S_OK);
}

TEST_F(Created, EachCreationIsANewObject) {
    auto first = com::createObject<_clsCounter>(CLSID_clsCounter);
    auto second = com::createObject<_clsCounter>(CLSID_clsCounter);
    first->lngAdd(1);
    EXPECT_NE(first.get(), second.get());
    // Adding 1 to the first object leaves the second at 0, so the two share no state.
    EXPECT_EQ(second->lngValue(), 0);
    EXPECT_EQ(liveObjects(), 2);

    auto label = com::createObject<_clsLabel>(CLSID_clsLabel);
    EXPECT_EQ(label->strLabel(), u"label");
    // clsLabel serves its own interface only, while clsCounter serves both.
    EXPECT_FALSE(com::query<_clsCounter>(label));
    EXPECT_EQ(liveObjects(), 3);

    // Naming no interface still gives a usable object, which can be queried afterwards.
    auto plain = com::createObject(CLSID_clsLabel);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->refCount(), 1);
    EXPECT_TRUE(com::query<_clsLabel>(plain));
}

TEST_F(Created, ErrorsRaisedInTheServerReachTheCaller) {
    auto counter = com::createObject<_clsCounter>(CLSID_clsCounter);
    // The error is raised inside the server library and caught out here, so its type must be
    // recognised across the library boundary.
    const Raised r = raisedBy([&] { counter->Fail(53); });
    EXPECT_EQ(r.number, 53);
    EXPECT_EQ(r.description, u"File not found");
    EXPECT_EQ(counter->lngAdd(1), 1);  // the object is still usable
}

TEST_F(Created, InterfaceTheObjectLacksRaises430AndLeavesNoObject) {
    const Raised r = raisedBy([] { com::createObject<_clsUnknownToAll>(CLSID_clsCounter); });
    EXPECT_EQ(r.number, 430);
    EXPECT_EQ(r.description, u"Class does not support Automation or does not support expected interface");
    // The reverse case: a class that exists and can be made, but lacks the counter interface.
    EXPECT_EQ(raisedBy([] { com::createObject<_clsCounter>(CLSID_clsLabel); }).number, 430);
    // The object is made before its interface is asked for, so a refused query has to free it
    // again.
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(canUnloadNow(), com::S_OK);
}

TEST_F(Created, ClassesThatCannotBeCreatedRaise429) {
    const std::string missing = (folder / "libgone.so").string();
    // The bare file name has no leading slash, so creation refuses it before trying to load
    // anything.
    const std::string relative = std::filesystem::path(TEST_SERVER_LIBRARY).filename().string();
    struct Case {
        const char* what;
        com::Guid clsid;
        std::string library;  // empty: not registered
    };
    // Each case stops creation at another step, yet the caller sees the same number and text.
    const Case cases[] = {
        {"not registered", com::guid("{99999999-0000-0000-0000-000000000001}"), ""},
        {"library missing", com::guid("{99999999-0000-0000-0000-000000000002}"), missing},
        {"library without entry point", com::guid("{99999999-0000-0000-0000-000000000003}"), TEST_PLAIN_LIBRARY},
        {"library does not serve it", CLSID_notServed, TEST_SERVER_LIBRARY},
        {"relative library path", com::guid("{99999999-0000-0000-0000-000000000004}"), relative},
        {"not a library", com::guid("{99999999-0000-0000-0000-000000000005}"), registry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registrations pile up over the loop, but each case has its own class id and so does not
        // touch the others.
        if (!c.library.empty()) com::registerClasses({{c.clsid, "TEST.case", c.library}});
        const Raised r = raisedBy([&] { com::createObject<_clsCounter>(c.clsid); });
        EXPECT_EQ(r.number, 429);
        EXPECT_EQ(r.description, u"ActiveX component can't create object");
    }
    // A registry that cannot be read is the same as no registration.
    std::filesystem::remove(registry);
    // A folder in the registry's place is no regular file, so the read raises 75, which creation
    // turns into 429.
    std::filesystem::create_directory(registry);
    EXPECT_EQ(raisedBy([] { com::createObject<_clsCounter>(CLSID_clsCounter); }).number, 429);
}

TEST_F(Created, UnregisteringRemovesTheServersClasses) {
    // An entry of another library, to show that unregistering removes only the classes in the
    // server's own table.
    com::registerClasses({{com::guid("{11111111-2222-3333-4444-555555555555}"), "OTHER.clsKeep", "/opt/o.so"}});
    ASSERT_TRUE(com::createObject<_clsCounter>(CLSID_clsCounter));
    ASSERT_EQ(com::unregisterServer(TEST_SERVER_LIBRARY), "");
    const auto all = com::registeredClasses();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "OTHER.clsKeep");
    // Loaded or not, the class is no longer known.
    EXPECT_EQ(raisedBy([] { com::createObject<_clsCounter>(CLSID_clsCounter); }).number, 429);
    EXPECT_EQ(raisedBy([] { com::createObject<_clsLabel>(CLSID_clsLabel); }).number, 429);
}

TEST_F(Created, ClassObjectServesAndLocksItsServer) {
    auto getClassObject = entry<com::HRESULT (*)(const com::Guid*, const com::Guid*, void**)>("DllGetClassObject");
    ASSERT_NE(getClassObject, nullptr);

    // Starts from a non-null value, so the check for null proves that a failed call clears the
    // result.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(&CLSID_notServed, &com::IClassFactory::IID, &p), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    p = reinterpret_cast<void*>(1);
    // The class is known, but its class object does not offer the counter interface. The class
    // object made for this query must be freed again, which the unload check below confirms.
    EXPECT_EQ(getClassObject(&CLSID_clsCounter, &_clsCounter::IID, &p), com::E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(getClassObject(&CLSID_clsCounter, &com::IClassFactory::IID, nullptr), com::E_POINTER);
    EXPECT_EQ(canUnloadNow(), com::S_OK);

    ASSERT_EQ(getClassObject(&CLSID_clsCounter, &com::IClassFactory::IID, &p), com::S_OK);
    auto factory = com::adopt(static_cast<com::IClassFactory*>(p));
    EXPECT_EQ(factory->refCount(), 1);
    EXPECT_EQ(canUnloadNow(), com::S_FALSE);  // the class object is alive

    void* made = nullptr;
    // Asks for the second interface straight away; the query for the counter below shows that it
    // is still the clsCounter object.
    ASSERT_EQ(factory->CreateInstance(_clsLabel::IID, &made), com::S_OK);
    auto label = com::adopt(static_cast<_clsLabel*>(made));
    EXPECT_EQ(label->refCount(), 1);
    EXPECT_TRUE(com::query<_clsCounter>(label));
    made = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(_clsUnknownToAll::IID, &made), com::E_NOINTERFACE);
    EXPECT_EQ(made, nullptr);
    // Only the label's object is counted: this export leaves out the class object, unlike the
    // count behind DllCanUnloadNow.
    EXPECT_EQ(liveObjects(), 1);

    // The lock has to outlast the class object it was taken through, which is released next.
    EXPECT_EQ(factory->LockServer(true), com::S_OK);
    factory.reset();
    label.reset();
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(canUnloadNow(), com::S_FALSE);  // locked
    // Locks are counted for the library as a whole, so a newly made class object can undo the one
    // taken earlier.
    ASSERT_EQ(getClassObject(&CLSID_clsCounter, &com::IClassFactory::IID, &p), com::S_OK);
    factory = com::adopt(static_cast<com::IClassFactory*>(p));
    EXPECT_EQ(factory->LockServer(false), com::S_OK);
    factory.reset();
    // The lock must be gone by the end, or later tests in this process would see S_FALSE.
    EXPECT_EQ(canUnloadNow(), com::S_OK);
}

TEST_F(Created, RegisteringSomethingThatIsNoServerSaysWhy) {
    const std::string missing = (folder / "libgone.so").string();
    const std::string notLoadable = com::registerServer(missing);
    // Only the start of the message is compared, as the rest is the loader's own wording.
    EXPECT_NE(notLoadable.find("cannot load " + missing), std::string::npos) << notLoadable;

    const std::string plain = com::registerServer(TEST_PLAIN_LIBRARY);
    EXPECT_NE(plain.find("has no entry point DllRegisterServer"), std::string::npos) << plain;
    // The message names the entry point that was looked for, so both directions are tried.
    const std::string plainU = com::unregisterServer(TEST_PLAIN_LIBRARY);
    EXPECT_NE(plainU.find("has no entry point DllUnregisterServer"), std::string::npos) << plainU;
    // The failed attempts left the two classes from SetUp as they were.
    EXPECT_EQ(com::registeredClasses().size(), 2u);
}

TEST_F(Created, ServerThatCannotWriteTheRegistryFails) {
    writeFile(folder / "plain", "x");
    // The registry's parent is a plain file here, so the lock file cannot be opened. The path is
    // read from the setting at each call, so the change takes effect although the library is
    // already loaded.
    setenv("M817_REGISTRY", (folder / "plain" / "registry").c_str(), 1);
    const std::string failure = com::registerServer(TEST_SERVER_LIBRARY);
    // The error raised while writing reaches the caller as the result code SELFREG_E_CLASS,
    // printed in hex.
    EXPECT_NE(failure.find("DllRegisterServer of " + std::string(TEST_SERVER_LIBRARY) + " failed (0x80040201)"),
              std::string::npos)
        << failure;
}

}  // namespace
