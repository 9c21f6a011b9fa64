// The record splitter, in both box styles.
#include "FuncModuloImpresion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "rt/app.h"
#include "testsupport/boxes.h"

namespace {

using Str = std::u16string;
using Fields = std::vector<Str>;

// Flattens the collection, in its own order, to plain texts, so one comparison with a vector
// checks the number, the order and the content of the fields together.
Fields fieldsOf(const rt::Collection& c) {
    Fields out;
    for (const rt::Variant& v : c) out.push_back(v.toStr());
    return out;
}

// One call of the splitter and its answer. The count is a minimum: a shorter result is filled with
// empty fields, while a longer one is not cut, as the row asking for 2 and getting 4 shows.
struct Case {
    const char* what;
    Str record;
    Str separator;
    int16_t count;
    Fields expected;
};

const Str kTab = u"\t";

// Two rules explain most of the odd rows. A separator that ends the record opens no further field,
// so "a|b|" gives two fields, but blanks after it do, so "a|b|   " gives three. TAB, CR and LF are
// dropped before separators are looked for, except when the separator is empty, where they end the
// fields themselves.
const std::vector<Case>& cases() {
    // Built on the first call and shared afterwards, so both box styles run against the same rows.
    static const std::vector<Case> all = {
        {"three fields", u"a|b|c", u"|", 3, {u"a", u"b", u"c"}},
        {"every field trimmed", u" a | b ", u"|", 0, {u"a", u"b"}},
        {"inner spaces stay", u"  un  dos |x", u"|", 0, {u"un  dos", u"x"}},
        {"empty middle field", u"a||b", u"|", 0, {u"a", u"", u"b"}},
        {"trailing separator, no filling", u"a|b|", u"|", 0, {u"a", u"b"}},
        {"trailing separator, filled to 5", u"a|b|", u"|", 5, {u"a", u"b", u"", u"", u""}},
        {"last field of spaces", u"a|b|   ", u"|", 0, {u"a", u"b", u""}},
        {"leading separator", u"|a", u"|", 0, {u"", u"a"}},
        {"empty record filled", u"", u"|", 9, Fields(9, Str())},
        {"empty record, no filling", u"", u"|", 0, {}},
        {"negative count fills nothing", u"a", u"|", -3, {u"a"}},
        {"more fields than asked", u"a|b|c|d", u"|", 2, {u"a", u"b", u"c", u"d"}},
        {"TAB inside a field dropped", u"a" + kTab + u"b|c", u"|", 0, {u"ab", u"c"}},
        {"CR LF at the end dropped", u"a|b\r\n", u"|", 0, {u"a", u"b"}},
        {"only CR LF after a separator", u"a|\r\n", u"|", 0, {u"a"}},
        {"two-character separator never matches", u" a||b ", u"||", 0, {u"a||b"}},
        {"empty separator: TAB, LF, CR end fields", u"a b\tc\nd\re", u"", 0,
         {u"a b", u"c", u"d", u"e"}},
        {"empty separator, nothing to end", u" x|y ", u"", 2, {u"x|y", u""}},
        {"separator compared exactly", u"aXbxc", u"x", 0, {u"aXb", u"c"}},
        {"a TAB separator is dropped first", u"a\tb", u"\t", 0, {u"ab"}},
        {"one blank field", u"   ", u"|", 0, {u""}},
        {"only separators", u"||", u"|", 0, {u"", u""}},
    };
    return all;
}

struct Style {
    const char* name;
    fsp::BoxStyle box;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Style;
// failure messages then show the name instead of raw bytes.
void PrintTo(const Style& s, std::ostream* os) { *os << s.name; }

// The parameter is the box style. The splitting itself must not depend on it, so each test of this
// suite runs once for each style.
class Splitter : public ::testing::TestWithParam<Style> {};

TEST_P(Splitter, EdgeCases) {
    testsupport::RecordedBoxes boxes;
    for (const Case& c : cases()) {
        auto datos = rt::makeRef<rt::Collection>();
        // Whatever the collection held before goes.
        datos->Add(Str(u"old"), Str(u"K1"));
        // One old item has a key and one has none, so emptying the collection has to deal with
        // both kinds.
        datos->Add(Str(u"older"));
        EXPECT_TRUE(fsp::booFSP_COL(c.record, datos, c.separator, c.count, GetParam().box)) << c.what;
        EXPECT_EQ(fieldsOf(*datos), c.expected) << c.what;
        // The comparison above sees items, not keys, so the old key is looked up separately.
        EXPECT_FALSE(datos->Exists(u"K1")) << c.what;
    }
    // Odd input such as a negative count or an empty separator is still a success and must stay
    // silent.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_P(Splitter, RecordLengthLimit) {
    testsupport::RecordedBoxes boxes;
    const fsp::BoxStyle box = GetParam().box;
    auto datos = rt::makeRef<rt::Collection>();

    // The longest record the index reaches splits like any other.
    Str longest = u"a|" + Str(32765, u'b');
    // 2 + 32765 = 32767, the largest value of a signed 16-bit index.
    ASSERT_EQ(longest.size(), 32767u);
    ASSERT_TRUE(fsp::booFSP_COL(longest, datos, u"|", 3, box));
    // Two fields were found and 3 were asked for, so one empty field is added at the end.
    EXPECT_EQ(fieldsOf(*datos), (Fields{u"a", Str(32765, u'b'), u""}));
    EXPECT_TRUE(boxes.boxes().empty());

    // One more character overflows: a box, false, no field split.
    datos->Add(Str(u"stale"));
    // At 32768 characters the call fails, although the same text one character shorter has just
    // passed.
    EXPECT_FALSE(fsp::booFSP_COL(longest + u"c", datos, u"|", 3, box));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"Overflow");
    EXPECT_EQ(boxes.boxes()[0].style, box.style);
    // A style with an empty title falls back to the application's title.
    EXPECT_EQ(boxes.boxes()[0].title, *box.title ? Str(box.title) : rt::App::Title());
    // The failed call still empties the collection and fills it up to the count: the stale item is
    // gone and three empty fields stand in its place.
    EXPECT_EQ(fieldsOf(*datos), Fields(3, Str()));

    // Far past the limit, with no filling.
    EXPECT_FALSE(fsp::booFSP_COL(Str(100000, u'|'), datos, u"|", 0, box));
    // With a count of 0 nothing is filled in, so the three empty fields of the call before are
    // gone too.
    EXPECT_EQ(datos->Count(), 0);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_P(Splitter, NoCollection) {
    testsupport::RecordedBoxes boxes;
    // A null collection is reported by a box and a false result; nothing is thrown to the caller.
    EXPECT_FALSE(fsp::booFSP_COL(u"a|b", nullptr, u"|", 2, GetParam().box));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"Object variable or With block variable not set");
    EXPECT_EQ(boxes.boxes()[0].style, GetParam().box.style);
}

// The last argument names each instance after its style. googletest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(BothBuilds, Splitter,
                         ::testing::Values(Style{"GestorParametros", fsp::kBoxGestorParametros},
                                           Style{"ProcesadorFicheros", fsp::kBoxProcesadorFicheros}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter manager's build shows an OK box with no icon and the
// library's own caption.
TEST(SplitterGestorParametros, ItsOwnBox) {
    testsupport::RecordedBoxes boxes;
    auto datos = rt::makeRef<rt::Collection>();
    // This wrapper takes no box style. Four fields come in and the collection ends with nine, the
    // size the definition lines are filled to.
    EXPECT_TRUE(FuncModuloImpresion::booFSP_COL(u"S|TXT|Parametros|X", datos, u"|", 9));
    EXPECT_EQ(datos->Count(), 9);
    EXPECT_FALSE(FuncModuloImpresion::booFSP_COL(Str(40000, u'x'), datos, u"|", 9));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, rt::App::Title());
}

}  // namespace
