// The server library the tests create objects from.
#include "test_server.h"

#include "com/server.h"

namespace {

// Shared by both classes: constructors raise it and destructors lower it, so an object that was
// never released keeps it above zero.
int32_t alive = 0;

// One object answers to both interfaces, and its total and label last as long as it does.
class clsCounter : public com::Implements<clsCounter, TEST_SERVER::_clsCounter, TEST_SERVER::_clsLabel> {
public:
    clsCounter() { ++alive; }
    ~clsCounter() override { --alive; }

    // Returns the new total, not the amount: adding 7 and then 3 gives 7 and 10.
    int32_t lngAdd(int32_t amount) override { return value_ += amount; }
    int32_t lngValue() const override { return value_; }
    void Fail(int32_t number) override { rt::raise(number); }
    rt::Str strLabel() const override { return label_; }
    void strLabel(rt::Str value) override { label_ = std::move(value); }

private:
    int32_t value_ = 0;
    rt::Str label_;
};

// Its label is fixed; setting one has no effect.
class clsLabel : public com::Implements<clsLabel, TEST_SERVER::_clsLabel> {
public:
    clsLabel() { ++alive; }
    ~clsLabel() override { --alive; }

    rt::Str strLabel() const override { return u"label"; }
    void strLabel(rt::Str) override {}
};

}  // namespace

M817_COM_ENTRY int32_t TestServerLiveObjects() { return alive; }

// Ties each class identifier to its class and registered name. CLSID_notServed is left out on
// purpose, as its declaration says.
M817_COM_SERVER(com::classEntry<clsCounter>(TEST_SERVER::CLSID_clsCounter, "TEST_SERVER.clsCounter"),
                com::classEntry<clsLabel>(TEST_SERVER::CLSID_clsLabel, "TEST_SERVER.clsLabel"));
