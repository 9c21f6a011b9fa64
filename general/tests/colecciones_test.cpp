// Keyed collections and typed property reads: sequences of calls and the
// whole state read back after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsColPropiedades.h"
#include "clsColeccion.h"
#include "general_test_util.h"
#include "iObservable.h"
#include "iObserver.h"
#include "rt/error.h"

using gentest::narrow;
using Str = std::u16string;

namespace {

// A position's key and item text, as strClave and Item answer them.
struct Entry {
    Str key;
    Str item;
    bool operator==(const Entry&) const = default;
};

// Positions run from 1 to lngCount(), so the walk starts at 1 and includes the count itself.
// Reading through strClave and Item, rather than keeping a shadow list, means each comparison
// covers count, order, keys and items together.
std::vector<Entry> contents(SORVANTEK_GENLIB::_clsColeccion& c) {
    std::vector<Entry> out;
    for (int32_t i = 1; i <= c.lngCount(); ++i) out.push_back({c.strClave(i), c.Item(i).toStr()});
    return out;
}

// Text for a failed comparison only: an item x without key followed by y under A prints as
// [=x][A=y].
std::string show(const std::vector<Entry>& es) {
    std::string s;
    for (const auto& e : es) s += "[" + narrow(e.key) + "=" + narrow(e.item) + "]";
    return s;
}

// RemoveKey and RemovePos both end in the same Remove call; what tells them apart is whether the
// variant passed holds text or an int32_t.
enum class Op { Add, RemoveKey, RemovePos, Clear };
// One call and the full contents expected after it. A step that should change nothing therefore
// repeats the list of the step before, and fields the operation doesn't use are left as empty text
// or 0.
struct Step {
    Op op;
    Str a;        // item text, or the key to remove
    Str key;      // key to add under
    int32_t pos;  // position to remove
    std::vector<Entry> after;
};

// Steps build on the state left by the earlier ones in their sequence, so their order matters.
// With A=1 held, adding 2 under "a" must leave just A=1: the first item stays and no second one
// appears.
const struct {
    const char* name;
    std::vector<Step> steps;
} kSequences[] = {
    {"three keyed items, remove the first and the last",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::Add, u"2", u"B", 0, {{u"A", u"1"}, {u"B", u"2"}}},
      {Op::Add, u"3", u"C", 0, {{u"A", u"1"}, {u"B", u"2"}, {u"C", u"3"}}},
      {Op::RemoveKey, u"A", u"", 0, {{u"B", u"2"}, {u"C", u"3"}}},
      {Op::RemoveKey, u"C", u"", 0, {{u"B", u"2"}}}}},
    {"an item without key and one with",
     {{Op::Add, u"x", u"", 0, {{u"", u"x"}}},
      {Op::Add, u"y", u"A", 0, {{u"", u"x"}, {u"A", u"y"}}},
      {Op::Add, u"z", u"  ", 0, {{u"", u"x"}, {u"A", u"y"}, {u"", u"z"}}}}},
    {"a key held already, in another case",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::Add, u"2", u"a", 0, {{u"A", u"1"}}},
      {Op::Add, u"3", u"ñ", 0, {{u"A", u"1"}, {u"ñ", u"3"}}},
      {Op::Add, u"4", u"Ñ", 0, {{u"A", u"1"}, {u"ñ", u"3"}}}}},
    {"keys are kept as given, blanks included",
     {{Op::Add, u"1", u" K ", 0, {{u" K ", u"1"}}},
      {Op::Add, u"2", u"K", 0, {{u" K ", u"1"}, {u"K", u"2"}}}}},
    {"removal of what is not there",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::RemoveKey, u"Z", u"", 0, {{u"A", u"1"}}},
      {Op::RemovePos, u"", u"", 0, {{u"A", u"1"}}},
      {Op::RemovePos, u"", u"", 2, {{u"A", u"1"}}},
      {Op::RemoveKey, u"", u"", 0, {{u"A", u"1"}}}}},
    {"removal by position takes the item at that position",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::Add, u"2", u"", 0, {{u"A", u"1"}, {u"", u"2"}}},
      {Op::Add, u"3", u"C", 0, {{u"A", u"1"}, {u"", u"2"}, {u"C", u"3"}}},
      {Op::Add, u"4", u"D", 0, {{u"A", u"1"}, {u"", u"2"}, {u"C", u"3"}, {u"D", u"4"}}},
      {Op::RemovePos, u"", u"", 3, {{u"A", u"1"}, {u"", u"2"}, {u"D", u"4"}}},
      {Op::RemovePos, u"", u"", 2, {{u"A", u"1"}, {u"D", u"4"}}},
      {Op::RemoveKey, u"d", u"", 0, {{u"A", u"1"}}}}},
    {"a removed key can be added again, at the end",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::Add, u"2", u"B", 0, {{u"A", u"1"}, {u"B", u"2"}}},
      {Op::RemoveKey, u"a", u"", 0, {{u"B", u"2"}}},
      {Op::Add, u"3", u"A", 0, {{u"B", u"2"}, {u"A", u"3"}}}}},
    {"clear, then new lists",
     {{Op::Add, u"1", u"A", 0, {{u"A", u"1"}}},
      {Op::Add, u"2", u"", 0, {{u"A", u"1"}, {u"", u"2"}}},
      {Op::Clear, u"", u"", 0, {}},
      {Op::Add, u"3", u"A", 0, {{u"A", u"3"}}}}},
};

}  // namespace

TEST(clsColeccion, Sequences) {
    for (const auto& seq : kSequences) {
        // A fresh collection for each sequence, so nothing carries over from the previous one.
        rt::Ref<SORVANTEK_GENLIB::_clsColeccion> c(new genlib::clsColeccion());
        int n = 0;
        for (const auto& s : seq.steps) {
            ++n;
            switch (s.op) {
                case Op::Add: c->Add(rt::Variant(s.a), s.key); break;
                case Op::RemoveKey: c->Remove(rt::Variant(s.a)); break;
                case Op::RemovePos: c->Remove(rt::Variant(s.pos)); break;
                case Op::Clear: c->Clear(); break;
            }
            // Taken once per step, then used both for the comparison with the expected list and as
            // the reference for the lookups by key below.
            const auto got = contents(*c);
            EXPECT_EQ(got, s.after) << seq.name << ", step " << n << ": " << show(got);
            // Every key finds its own position again, in any case.
            for (int32_t i = 1; i <= c->lngCount(); ++i) {
                const Str key = c->strClave(i);
                // An item without key can't be found by key, since lngIndice answers 0 for empty
                // text; such positions are skipped.
                if (key.empty()) continue;
                EXPECT_EQ(c->lngIndice(key), i) << seq.name << ", step " << n;
                EXPECT_EQ(c->lngIndice(rt::LCase(key)), i) << seq.name << ", step " << n;
                // Positions count from 1 and the vector from 0, hence i - 1.
                EXPECT_EQ(c->Item(key).toStr(), got[i - 1].item) << seq.name << ", step " << n;
            }
        }
    }
}

TEST(clsColeccion, LookupsOfWhatIsNotThere) {
    rt::Ref<SORVANTEK_GENLIB::_clsColeccion> c(new genlib::clsColeccion());
    EXPECT_EQ(c->lngCount(), 0);
    EXPECT_TRUE(c->Item(u"A").IsEmpty());
    // Position 1 is already past the end of an empty collection; the answer is an Empty variant,
    // not an error.
    EXPECT_TRUE(c->Item(int32_t(1)).IsEmpty());
    c->Remove(u"A");
    c->Add(u"x", u"A");
    c->Add(u"y");
    EXPECT_EQ(c->lngIndice(u"a"), 1);
    EXPECT_EQ(c->lngIndice(u"B"), 0);
    EXPECT_EQ(c->lngIndice(u""), 0);
    EXPECT_TRUE(c->Item(u"B").IsEmpty());
    EXPECT_TRUE(c->Item(int32_t(3)).IsEmpty());
    EXPECT_TRUE(c->Item(rt::Variant::Null()).IsEmpty());
    EXPECT_EQ(c->strClave(0), u"");
    EXPECT_EQ(c->strClave(-1), u"");
    // Position 2 exists but its item was added without a key, so it reads the same as the
    // positions 0, -1 and 3 outside the range. An empty answer from strClave alone doesn't tell
    // the two apart.
    EXPECT_EQ(c->strClave(2), u"");
    EXPECT_EQ(c->strClave(3), u"");
    // Null names neither a key nor a position, so both items must survive.
    c->Remove(rt::Variant::Null());
    EXPECT_EQ(c->lngCount(), 2);
}

namespace {
// An object that counts its own releases.
class Tracked : public virtual rt::Object {
public:
    // Keeps a reference to the caller's counter, which must outlive every Tracked made with it.
    // The count rises in the destructor, so only when the last reference to an object goes.
    explicit Tracked(int& gone) : gone_(gone) {}
    ~Tracked() override { ++gone_; }
    int& gone_;
};
}  // namespace

// The counter follows the last references: removing P gives 1; Clear lets go of O and the keyless
// item, but O is still held by first, so the count is 2; Q goes with the collection at the end of
// the block, giving 3.
TEST(clsColeccion, ObjectsComeBackAsThemselvesAndAreReleasedWithTheLists) {
    int gone = 0;
    rt::Ref<Tracked> first(new Tracked(gone));
    {
        rt::Ref<SORVANTEK_GENLIB::_clsColeccion> c(new genlib::clsColeccion());
        c->Add(rt::Variant(first), u"O");
        // The temporary Ref ends with this statement, leaving the collection as the sole owner;
        // that is what makes the counts below exact.
        c->Add(rt::Variant(rt::Ref<Tracked>(new Tracked(gone))), u"P");
        c->Add(rt::Variant(rt::Ref<Tracked>(new Tracked(gone))));
        // Compares addresses, so a copy of the object would fail here.
        EXPECT_EQ(c->Item(u"o").toObject().get(), first.get());
        c->Remove(u"P");
        EXPECT_EQ(gone, 1);
        c->Clear();
        EXPECT_EQ(gone, 2);
        EXPECT_EQ(c->lngCount(), 0);
        c->Add(rt::Variant(rt::Ref<Tracked>(new Tracked(gone))), u"Q");
    }
    // The collection's end released what it held, never the caller's own.
    EXPECT_EQ(gone, 3);
    // One reference left, the local one: neither Clear nor the collection's end kept or dropped
    // one too many.
    EXPECT_EQ(first->refCount(), 1);
}

TEST(clsColeccion, EnumeratesTheItemsInOrder) {
    rt::Ref<SORVANTEK_GENLIB::_clsColeccion> c(new genlib::clsColeccion());
    c->Add(u"a", u"K1");
    c->Add(int32_t(2));
    c->Add(u"c", u"K3");
    auto e = c->NewEnum();
    ASSERT_TRUE(e);
    std::vector<Str> seen;
    rt::Variant v;
    while (e->Next(v)) seen.push_back(v.toStr());
    // The second item was added as an integer and reads as "2" through toStr.
    EXPECT_EQ(seen, (std::vector<Str>{u"a", u"2", u"c"}));
    EXPECT_FALSE(e->Next(v));
    // A removal during a walk is seen by the walk.
    e->Reset();
    // Moves to the first item before the removal, so K3 disappears while it is still ahead of the
    // walk. An enumerator working on a snapshot would still deliver "c" after "2".
    ASSERT_TRUE(e->Next(v));
    c->Remove(u"K3");
    ASSERT_TRUE(e->Next(v));
    EXPECT_EQ(v.toStr(), u"2");
    EXPECT_FALSE(e->Next(v));
    // An enumerator of an empty collection ends at once.
    rt::Ref<SORVANTEK_GENLIB::_clsColeccion> empty(new genlib::clsColeccion());
    EXPECT_FALSE(empty->NewEnum()->Next(v));
}

TEST(clsColPropiedades, TypedReads) {
    // The order of these additions counts: the reads by position further down expect N at 1 and D
    // at 4, and position 9 to lie just past the eight entries.
    auto col = rt::makeRef<rt::Collection>();
    col->Add(rt::Variant(u"12"), Str(u"N"));
    col->Add(rt::Variant::Null(), Str(u"M"));
    col->Add(rt::Variant(), Str(u"E"));
    col->Add(rt::Variant(2.5), Str(u"D"));
    col->Add(rt::Variant(u"3,5"), Str(u"T"));
    col->Add(rt::Variant(u"abc"), Str(u"X"));
    col->Add(rt::Variant(int32_t(100000)), Str(u"L"));
    col->Add(rt::Variant(true), Str(u"B"));

    rt::Ref<SORVANTEK_GENLIB::_clsColPropiedades> p(new genlib::clsColPropiedades());
    p->colPropiedades(col);

    // Existe means the key is present, tiene that its value is neither Null nor Empty, so M and E
    // have the first without the second. Whole-number reads round halves to the even neighbour:
    // 2.5 gives 2 and "3,5" gives 4. True reads as -1, and decimals are written with a comma.
    const struct { Str key; bool existe, tiene; Str str; int32_t lng; double dbl; } reads[] = {
        {u"N", true, true, u"12", 12, 12},
        {u"n", true, true, u"12", 12, 12},
        {u"M", true, false, u"", 0, 0},
        {u"E", true, false, u"", 0, 0},
        {u"D", true, true, u"2,5", 2, 2.5},  // halves to even
        {u"T", true, true, u"3,5", 4, 3.5},
        {u"B", true, true, u"Verdadero", -1, -1},
        {u"Z", false, false, u"", 0, 0},
    };
    for (const auto& r : reads) {
        rt::Variant v(u"untouched");
        EXPECT_EQ(p->booExiste(r.key, &v), r.existe) << narrow(r.key);
        // A missing key must leave the caller's variant as it was, not clear it.
        if (!r.existe) {
            EXPECT_EQ(v.toStr(), u"untouched") << narrow(r.key);
        }
        EXPECT_EQ(p->booTieneValor(r.key), r.tiene) << narrow(r.key);
        EXPECT_EQ(p->strPropiedad(r.key), r.str) << narrow(r.key);
        EXPECT_EQ(p->lngPropiedad(r.key), r.lng) << narrow(r.key);
        // Shares the expected value of the long read because every value in the table is small;
        // 100000 under L is kept out of it, as intPropiedad raises error 6 there.
        EXPECT_EQ(p->intPropiedad(r.key), r.lng) << narrow(r.key);
        EXPECT_DOUBLE_EQ(p->dblPropiedad(r.key), r.dbl) << narrow(r.key);
    }
    EXPECT_EQ(p->curPropiedad(u"T"), rt::CCur(u"3,5"));
    // Null reads as a zero amount, in line with the 0 and empty text of the other typed reads.
    EXPECT_EQ(p->curPropiedad(u"M"), rt::Currency());

    // The value into the caller's variant; by position too.
    rt::Variant v;
    EXPECT_TRUE(p->booTieneValor(u"N", &v));
    EXPECT_EQ(v.toStr(), u"12");
    // The key exists, so its Null is handed over and replaces the "12" left in v by the call
    // before.
    EXPECT_TRUE(p->booExiste(u"M", &v));
    EXPECT_TRUE(v.IsNull());
    EXPECT_TRUE(p->booExiste(int32_t(1)));
    EXPECT_FALSE(p->booExiste(int32_t(9)));
    EXPECT_EQ(p->strPropiedad(int32_t(4)), u"2,5");

    // Raw values and the errors that reach the caller.
    EXPECT_TRUE(p->Propiedad(u"M").IsNull());
    // Passes only if f throws an rt::Error with exactly this number. A normal return is recorded
    // as a failure, and an exception of another type leaves the lambda and fails the test.
    auto raises = [](auto&& f, int32_t number) {
        try {
            f();
            ADD_FAILURE() << "no error, expected " << number;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    };
    // An absent key and a position out of range raise different numbers, 5 and 9. The typed reads
    // hide absence, as Z shows above, but not a value they can't convert: "abc" raises 13.
    raises([&] { p->Propiedad(u"Z"); }, 5);
    raises([&] { p->Propiedad(int32_t(9)); }, 9);
    raises([&] { p->lngPropiedad(u"X"); }, 13);
    raises([&] { p->intPropiedad(u"L"); }, 6);
    // Propiedad without a collection raises 91, whereas strPropiedad in the same state answers
    // empty text.
    raises([&] { rt::Ref<genlib::clsColPropiedades>(new genlib::clsColPropiedades())->Propiedad(u"N"); }, 91);

    // Without a collection: nothing there, nothing raised by the typed reads.
    rt::Ref<SORVANTEK_GENLIB::_clsColPropiedades> none(new genlib::clsColPropiedades());
    EXPECT_FALSE(none->booExiste(u"N"));
    EXPECT_EQ(none->strPropiedad(u"N"), u"");

    // The caller keeps owning the collection.
    p.reset();
    EXPECT_EQ(col->Count(), 8);
    // The count is back to the local reference, so the released object gave up its own.
    EXPECT_EQ(col->refCount(), 1);
}

TEST(Observadores, TheLibrarysOwnObjectsDoNothing) {
    rt::Ref<SORVANTEK_GENLIB::_iObserver> obs(new genlib::iObserver());
    rt::Ref<SORVANTEK_GENLIB::_iObservable> able(new genlib::iObservable());
    able->setChanged();
    // Still false right after setChanged: the library's own object keeps no state, and likewise
    // counts 0 observers after addObserver.
    EXPECT_FALSE(able->hasChanged());
    able->addObserver(rt::Ref<com::IUnknown>(obs.get()), u"K");
    EXPECT_EQ(able->countObserver(), 0);
    able->notifyObservers();
    able->deleteObserver(rt::Ref<com::IUnknown>(obs.get()), u"K");
    able->deleteObservers();
    able->clearChanged();
    obs->obsUpdate(u"datos");
    // No reference kept.
    EXPECT_EQ(obs->refCount(), 1);
}
