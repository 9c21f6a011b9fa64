/*
 * Exercises the runtime's keyed, one-based collection: adding with an optional key and an optional
 * place, looking up and removing by position or key, and walking in order. The smaller tests build
 * a collection, change it and compare its content through texts, so an item in the wrong place
 * shows as clearly as a lost one. Refused calls run inside errorOf, which yields the raised
 * number, and state checks then show that nothing changed. Two larger tests repeat this at scale,
 * one with thousands of items and one against a plain vector that serves as the model.
 */
#include "rt/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/errors.h"

using rt::Collection;
using rt::Str;
using rt::Variant;

namespace {

using testsupport::errorOf;

// The items as texts, in order.
std::vector<Str> texts(const Collection& c) {
    std::vector<Str> out;
    for (const Variant& v : c) out.push_back(v.toStr());
    return out;
}

using Texts = std::vector<Str>;

// Counts its living instances in a static, so a test can see the moment the last reference is
// dropped. The count is shared by the whole program, so a test that relies on it has to start from
// zero.
class Probe : public virtual rt::Object {
public:
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    static inline int alive = 0;
};

}  // namespace

TEST(CollectionTest, KeyedItemsAndRemovalShiftingPositions) {
    Collection c;
    EXPECT_EQ(c.Count(), 0);
    c.Add(u"item A", u"A");
    c.Add(u"item B", u"B");
    c.Add(u"item C", u"C");
    EXPECT_EQ(c.Count(), 3);
    // The key was added as "B", so this lookup also shows that case is ignored.
    EXPECT_EQ(c.Item(u"b").toStr(), u"item B");
    EXPECT_EQ(c.Item(2).toStr(), u"item B");

    // Items behind the removed one move down by one position, B from 2 to 1 and C from 3 to 2,
    // while their keys go on finding them.
    c.Remove(u"A");
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1).toStr(), u"item B");
    EXPECT_EQ(c.Item(2).toStr(), u"item C");
    EXPECT_EQ(c.Item(u"C").toStr(), u"item C");
    EXPECT_FALSE(c.Exists(u"a"));
    EXPECT_EQ(errorOf([&] { c.Item(u"A"); }), 5);

    // Removing by position must drop the item's key as well, or Exists would still find "C" below.
    c.Remove(2);
    EXPECT_EQ(texts(c), (Texts{u"item B"}));
    EXPECT_FALSE(c.Exists(u"C"));
    // A removed key may be used again.
    c.Add(u"new A", u"a");
    EXPECT_EQ(texts(c), (Texts{u"item B", u"new A"}));
    EXPECT_EQ(c.Item(u"A").toStr(), u"new A");
}

TEST(CollectionTest, DuplicateKeyRaises457AndChangesNothing) {
    Collection c;
    c.Add(1, u"A");
    c.Add(2);
    EXPECT_EQ(errorOf([&] { c.Add(3, u"a"); }), 457);
    // Position 1 is valid here, so the duplicate key is the one reason left for the refusal.
    EXPECT_EQ(errorOf([&] { c.Add(3, u"A", 1); }), 457);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(u"A").toLong(), 1);
    EXPECT_EQ(c.Item(2).toLong(), 2);
}

TEST(CollectionTest, MissingKeyRaises5AndBadPositionRaises9) {
    Collection c;
    EXPECT_EQ(errorOf([&] { c.Item(1); }), 9);
    EXPECT_EQ(errorOf([&] { c.Item(u"x"); }), 5);
    c.Add(u"a", u"K1");
    c.Add(u"b");
    struct Case {
        Variant index;
        int error;
    };
    // Two items are held, so just positions 1 and 2 are valid. 2.6 rounds to 3 and fails as a
    // position, 3e10 overflows a 32-bit number and gives 6, and the text "1" is looked up as a
    // key, hence 5. True is refused too, so it does not count as position 1.
    const Case cases[] = {
        {Variant(0), 9},          {Variant(-1), 9},        {Variant(3), 9},
        {Variant(u"K2"), 5},      {Variant(u""), 5},       {Variant(u"1"), 5},
        {Variant(true), 9},       {Variant(), 9},          {Variant(2.6), 9},
        {Variant::Null(), 94},    {Variant::Missing(), 13}, {Variant(3e10), 6},
    };
    for (const Case& k : cases) {
        // k refers into the array, so the pointer difference is the index of the case. Binding k
        // by value would break this.
        SCOPED_TRACE(testing::Message() << "case #" << (&k - cases));
        EXPECT_EQ(errorOf([&] { c.Item(k.index); }), k.error);
        EXPECT_EQ(errorOf([&] { c.Remove(k.index); }), k.error);
    }
    EXPECT_EQ(texts(c), (Texts{u"a", u"b"}));
}

TEST(CollectionTest, KeysThatLookLikeNumbersAreKeys) {
    Collection c;
    // Keys and positions are crossed on purpose of the check: key "2" sits at position 1 and key
    // "1" at position 2. Each lookup therefore reveals whether its index was taken as a key or as
    // a position.
    c.Add(u"first", u"2");
    c.Add(u"second", u"1");
    EXPECT_EQ(c.Item(u"1").toStr(), u"second");
    EXPECT_EQ(c.Item(1).toStr(), u"first");
    EXPECT_EQ(c.Item(Variant(u"2")).toStr(), u"first");
    EXPECT_EQ(c.Item(Variant(2)).toStr(), u"second");
    EXPECT_EQ(c.Item(Variant(int16_t{1})).toStr(), u"first");
    // A fractional position rounds half to even: 1.5 -> 2, 2.5 -> 2.
    EXPECT_EQ(c.Item(Variant(1.5)).toStr(), u"second");
    EXPECT_EQ(c.Item(Variant(2.5)).toStr(), u"second");
    EXPECT_EQ(errorOf([&] { c.Item(Variant(rt::CCur(0.5))); }), 9);  // 0.5 -> 0
    // As a key this removes "second"; taken as a position it would have removed "first".
    c.Remove(u"1");
    EXPECT_EQ(texts(c), (Texts{u"first"}));
    EXPECT_EQ(errorOf([&] { c.Item(2); }), 9);
    EXPECT_EQ(c.Item(u"2").toStr(), u"first");
}

TEST(CollectionTest, KeysCompareWithoutCaseByWindows1252) {
    Collection c;
    // The letters that differ in case lie outside ASCII, so folding A to Z alone would fail these
    // lookups.
    c.Add(1, u"Peña");
    c.Add(2, u"garçon");
    c.Add(3, u"Ärger");
    EXPECT_EQ(c.Item(u"PEÑA").toLong(), 1);
    EXPECT_EQ(c.Item(u"GARÇON").toLong(), 2);
    EXPECT_EQ(c.Item(u"ärger").toLong(), 3);
    EXPECT_EQ(errorOf([&] { c.Add(4, u"peÑa"); }), 457);
    // A blank is part of the key: keys are not trimmed.
    EXPECT_EQ(errorOf([&] { c.Item(u" Peña"); }), 5);
    c.Add(5, u" Peña");
    EXPECT_EQ(c.Count(), 4);
    c.Remove(u"pEÑA");
    EXPECT_FALSE(c.Exists(u"peña"));
    EXPECT_TRUE(c.Exists(u" PEÑA"));
}

TEST(CollectionTest, AnEmptyKeyIsAKey) {
    Collection c;
    // An empty text passed as the key is a real key and clashes with a second one. Leaving the key
    // out is different, and such items never clash.
    c.Add(u"x", Str());
    EXPECT_TRUE(c.Exists(u""));
    EXPECT_EQ(c.Item(u"").toStr(), u"x");
    EXPECT_EQ(errorOf([&] { c.Add(u"y", Str()); }), 457);
    c.Add(u"z");  // no key at all
    EXPECT_EQ(c.Count(), 2);
}

TEST(CollectionTest, AddBeforeAndAfter) {
    Collection c;
    c.Add(u"a", u"ka");
    c.Add(u"c", u"kc");
    c.Add(u"b", u"kb", 2);                       // before position 2
    EXPECT_EQ(texts(c), (Texts{u"a", u"b", u"c"}));
    // Add takes the item, key, before and after. nullopt stands for no key, and both
    // Variant::Missing() and an empty Variant stand for no place given.
    c.Add(u"z", std::nullopt, Variant::Missing(), u"KC");  // after a key
    EXPECT_EQ(texts(c), (Texts{u"a", u"b", u"c", u"z"}));
    c.Add(u"0", std::nullopt, 1);                // before the first
    EXPECT_EQ(texts(c), (Texts{u"0", u"a", u"b", u"c", u"z"}));
    c.Add(u"end", std::nullopt, Variant(), 5);   // after the last
    EXPECT_EQ(texts(c), (Texts{u"0", u"a", u"b", u"c", u"z", u"end"}));
    c.Add(u"ab", u"kab", Variant(u"kB"));        // before a key
    EXPECT_EQ(texts(c), (Texts{u"0", u"a", u"ab", u"b", u"c", u"z", u"end"}));
    c.Add(u"a+", std::nullopt, Variant::Missing(), 2);  // after position 2
    EXPECT_EQ(texts(c), (Texts{u"0", u"a", u"a+", u"ab", u"b", u"c", u"z", u"end"}));
    // Inserted keyed items keep their keys.
    EXPECT_EQ(c.Item(u"kab").toStr(), u"ab");
    EXPECT_EQ(c.Item(u"kc").toStr(), u"c");

    const Texts before = texts(c);
    struct Case {
        Variant before, after;
        int error;
    };
    // Eight items are held by now, so 9 is past the end for before and for after alike. Giving
    // both places is an error even when each is valid alone.
    const Case cases[] = {
        {Variant(1), Variant(1), 5},  // both given
        {Variant(0), Variant(), 9},
        {Variant(9), Variant(), 9},
        {Variant(), Variant(9), 9},
        {Variant(), Variant(-1), 9},
        {Variant(u"nokey"), Variant(), 5},
        {Variant(), Variant(u"nokey"), 5},
        {Variant::Null(), Variant(), 94},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&k - cases));
        // The key "kbad" is free in each round, so the place causes the failure. The key must not
        // stay registered once the insert is refused.
        EXPECT_EQ(errorOf([&] { c.Add(u"bad", u"kbad", k.before, k.after); }), k.error);
        EXPECT_FALSE(c.Exists(u"kbad"));
    }
    EXPECT_EQ(texts(c), before);

    Collection empty;
    // An empty collection has no position 1, so even inserting before the first item is refused.
    EXPECT_EQ(errorOf([&] { empty.Add(u"x", std::nullopt, 1); }), 9);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(CollectionTest, RemoveByVariantAndIterationInOrder) {
    Collection c;
    // Trim keeps a blank next to the digits out of the key. Keys are not trimmed by the
    // collection, so with such a blank the removal of "K3" would not find its item.
    for (int i = 1; i <= 5; ++i) c.Add(i, u"k" + rt::Trim(rt::StrNum(i)));
    c.Remove(Variant(u"K3"));
    c.Remove(Variant(1));
    std::vector<int32_t> seen;
    for (const Variant& v : c) seen.push_back(v.toLong());
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 5}));

    // Removing during a walk reads each position anew and never runs past
    // the end.
    seen.clear();
    // The walk starts on 2, 4, 5. After 2 is read, Remove(1) leaves 4, 5, and the step to position
    // 2 lands on 5, so 4 is skipped.
    for (auto it = c.begin(); it != c.end(); ++it) {
        seen.push_back((*it).toLong());
        if (seen.size() == 1) c.Remove(1);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(c.Count(), 2);
}

TEST(CollectionTest, HoldsObjectsAndReleasesThem) {
    ASSERT_EQ(Probe::alive, 0);
    {
        Collection c;
        c.Add(rt::makeRef<Probe>(), u"p1");
        c.Add(rt::makeRef<Probe>());
        EXPECT_EQ(Probe::alive, 2);
        rt::Ref<Probe> p = c.Item(u"p1").objectAs<Probe>();
        // One reference belongs to the collection and one to p; removing the item below gives up
        // the first.
        EXPECT_EQ(p->refCount(), 2);
        c.Remove(u"p1");
        EXPECT_EQ(p->refCount(), 1);
        p.reset();
        EXPECT_EQ(Probe::alive, 1);

        // Collections of collections, as reports hand them over.
        rt::Ref<Collection> inner = rt::makeRef<Collection>();
        inner->Add(u"v", u"CAMPO_VALOR");
        c.Add(inner, u"inner");
        // From here the outer collection alone keeps the inner one alive, which the nested lookup
        // depends on.
        inner.reset();
        EXPECT_EQ(c.Item(u"inner").objectAs<Collection>()->Item(u"campo_valor").toStr(), u"v");
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(CollectionTest, ThousandsOfItemsByKeyAndPosition) {
    constexpr int n = 5000;
    Collection c;
    auto key = [](int i) { return u"K" + rt::Trim(rt::StrNum(i)); };
    for (int i = 1; i <= n; ++i) c.Add(i, key(i));
    ASSERT_EQ(c.Count(), n);
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(c.Item(i).toLong(), i);
        ASSERT_EQ(c.Item(key(i)).toLong(), i);
    }
    // Remove every odd value by key: the even ones move down to 1..n/2.
    for (int i = 1; i <= n; i += 2) c.Remove(key(i));
    ASSERT_EQ(c.Count(), n / 2);
    // Value 4, for example, slides from position 4 to position 2 once 1 and 3 are gone.
    for (int p = 1; p <= n / 2; ++p) ASSERT_EQ(c.Item(p).toLong(), 2 * p);
    // Emptying by the first position, as callers clear a collection.
    while (c.Count() > 0) c.Remove(1);
    // Emptying by position has to clear the keys too.
    EXPECT_FALSE(c.Exists(key(2)));
    EXPECT_EQ(c.begin(), c.end());
}

TEST(CollectionTest, MixedSequenceMatchesAPlainList) {
    // A fixed pseudo-random mix of inserts and removals, checked step by
    // step against a plain vector of (value, key).
    struct Model {
        int32_t value;
        Str key;  // "" = no key
    };
    std::vector<Model> model;
    Collection c;
    // The fixed seed gives the same sequence on each run, so a failing step number can be
    // reproduced.
    uint32_t r = 12345;
    auto next = [&](uint32_t bound) {
        r = r * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped.
        return (r >> 8) % bound;
    };
    for (int32_t step = 1; step <= 3000; ++step) {
        const uint32_t op = next(10);
        const auto n = static_cast<uint32_t>(model.size());
        // Of ten values, 0 and 1 insert before, 2 and 3 insert after, 4 and 5 append, and 6 to 9
        // remove. An empty model appends whatever was drawn. Inserts outweigh removals, so the
        // list tends to grow.
        if (op < 6 || n == 0) {
            // Each third step has no key. The others use the step number, so no key is ever a
            // duplicate.
            Str key = (step % 3 == 0) ? Str() : u"k" + rt::Trim(rt::StrNum(step));
            std::optional<Str> k = key.empty() ? std::nullopt : std::optional<Str>(key);
            if (n > 0 && op < 2) {
                uint32_t p = next(n);  // before position p + 1
                c.Add(step, k, static_cast<int32_t>(p + 1));
                // p counts from zero for the vector and p + 1 from one for the collection: p = 0
                // means before position 1.
                model.insert(model.begin() + p, {step, key});
            } else if (n > 0 && op < 4) {
                uint32_t p = next(n);  // after position p + 1
                c.Add(step, k, Variant::Missing(), static_cast<int32_t>(p + 1));
                model.insert(model.begin() + p + 1, {step, key});
            } else {
                c.Add(step, k);
                model.push_back({step, key});
            }
        } else {
            uint32_t p = next(n);
            // Draws 6 and 7 remove by key, in upper case to cover case folding. Items without a
            // key, and draws 8 and 9, go by position.
            if (!model[p].key.empty() && op < 8)
                c.Remove(rt::UCase(model[p].key));
            else
                c.Remove(static_cast<int32_t>(p + 1));
            model.erase(model.begin() + p);
        }
        ASSERT_EQ(c.Count(), static_cast<int32_t>(model.size())) << "step " << step;
        // The count is compared at each step but the content just every 100, so a mismatch found
        // here may stem from any step since the last full check.
        if (step % 100 == 0) {
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(c.Item(static_cast<int32_t>(i + 1)).toLong(), model[i].value);
                if (!model[i].key.empty()) {
                    ASSERT_EQ(c.Item(model[i].key).toLong(), model[i].value);
                }
            }
        }
    }
}
