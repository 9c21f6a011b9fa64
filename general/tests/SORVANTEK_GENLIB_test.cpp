// The library as outside callers see it: registered by the registration
// command into a registry of the test's own, each public class created by
// class identifier, used through its interface and released.
#include "SORVANTEK_GENLIB.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "FuncionesBasicas.h"
#include "com/registry.h"
#include "general_test_util.h"
#include "rt/error.h"
#include "rt/path.h"

namespace fs = std::filesystem;
namespace fb = FuncionesBasicas;
using namespace SORVANTEK_GENLIB;
using gentest::ScopedEnv;
using gentest::ScratchDir;
using Str = std::u16string;

namespace {

class Registered : public ::testing::Test {
protected:
    // The order matters: the tmp folder exists before TMPDIR names it, and both variables are set
    // before the command starts, because a child process inherits the environment as it is at that
    // moment.
    void SetUp() override {
        fs::create_directory(dir.path() / "tmp");
        registry = std::make_unique<ScopedEnv>("M817_REGISTRY", dir.host("registry"));
        tmpdir = std::make_unique<ScopedEnv>("TMPDIR", dir.host("tmp"));
        // Both paths are quoted, so a space in either one does not split it into two arguments for
        // the shell.
        const std::string command = std::string("\"") + REGSVR_COMMAND + "\" \"" + GENLIB_SERVER_LIBRARY + "\"";
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // empty registry.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Declared before the two variable holders, so C++ destroys the folder after them.
    ScratchDir dir;
    std::unique_ptr<ScopedEnv> registry, tmpdir;
};

// Passes only if f throws an rt::Error with this number. ADD_FAILURE is not fatal, so the calling
// test goes on, and an exception of another type leaves the helper and is reported by googletest.
void expectError(int32_t number, const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number;
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), number);
    }
}

}  // namespace

TEST_F(Registered, EveryClassIsRegisteredUnderItsName) {
    const std::pair<com::Guid, const char*> classes[] = {
        {CLSID_General, "SORVANTEK_GENLIB.General"},
        {CLSID_clsColeccion, "SORVANTEK_GENLIB.clsColeccion"},
        {CLSID_clsColPropiedades, "SORVANTEK_GENLIB.clsColPropiedades"},
        {CLSID_iObserver, "SORVANTEK_GENLIB.iObserver"},
        {CLSID_iObservable, "SORVANTEK_GENLIB.iObservable"},
        {CLSID_clsFicheroTemporal, "SORVANTEK_GENLIB.clsFicheroTemporal"},
        {CLSID_clsFicheroUnico, "SORVANTEK_GENLIB.clsFicheroUnico"},
        {CLSID_clsTextoIdioma, "SORVANTEK_GENLIB.clsTextoIdioma"},
    };
    for (const auto& [clsid, name] : classes) {
        auto entry = com::findClass(clsid);
        // Stops here when the class is missing, since entry is dereferenced just below.
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->name, name);
        // Compares the files themselves and not the spelling of the paths, so the registry may
        // hold the library's path in another form.
        EXPECT_TRUE(fs::equivalent(entry->library, GENLIB_SERVER_LIBRARY)) << name;
    }
}

// Comparisons with fb only show that the interface and the module function agree; the literal
// values also pin down the result.
TEST_F(Registered, GeneralAnswersWhatTheModuleFunctionsAnswer) {
    auto g = com::createObject<_General>(CLSID_General);
    ASSERT_TRUE(g);
    // Texts and numbers, defaults included.
    EXPECT_EQ(g->booStrVacio(u"  "), fb::booStrVacio(u"  "));
    EXPECT_EQ(g->booStrVacio(u"\t"), fb::booStrVacio(u"\t"));
    // The expected text shows three effects at once: outer spaces removed, letters in upper case
    // and a final backslash added.
    EXPECT_EQ(g->strAddBS(u" c:\\temp "), u"C:\\TEMP\\");
    // The rows include a text longer than its width (seven characters in 4) and a negative width,
    // so the limits are compared as well as plain padding.
    const struct { Str text; int16_t width; } aligns[] = {{u"-42", 5}, {u"+123456", 4}, {u"AB", 7}, {u"x", -1}};
    for (const auto& a : aligns) {
        EXPECT_EQ(g->strAlinNumeroDer(a.text, a.width), fb::strAlinNumeroDer(a.text, a.width));
        EXPECT_EQ(g->strAlinNumeroIzq(a.text, a.width), fb::strAlinNumeroIzq(a.text, a.width));
        EXPECT_EQ(g->strAlinCadenaIzq(a.text, a.width), fb::strAlinCadenaIzq(a.text, a.width));
        EXPECT_EQ(g->strAlinCadenaCen(a.text, a.width), fb::strAlinCadenaCen(a.text, a.width));
        EXPECT_EQ(g->strAlinCadenaDer(a.text, a.width), fb::strAlinCadenaDer(a.text, a.width));
        EXPECT_EQ(g->strAlinCadenaCen(a.text, a.width, u"*"), fb::strAlinCadenaCen(a.text, a.width, u"*"));
    }
    EXPECT_EQ(g->strAlinNumeroDer(u"42", 5), u"00042");
    // Three spaces are left over for "AB" in a width of 5: one goes before the text and two after
    // it, so the odd one falls on the right.
    EXPECT_EQ(g->strAlinCadenaCen(u"AB", 5), u" AB  ");
    EXPECT_EQ(g->dblMax(1, 2), 2);
    EXPECT_EQ(g->dblMin(1, 2), 1);
    // A half is not rounded away from zero here: -2.5 gives -2 and not -3.
    EXPECT_EQ(g->dblRound(-2.5), -2);
    EXPECT_EQ(g->dblRound(0.125, 2), fb::dblRound(0.125, 2));
    // 2.5 times 10^308 is above the largest double, about 1.8 times 10^308; the expected answer
    // for so many decimals is 0 and not 2.5.
    EXPECT_EQ(g->dblRound(2.5, 308), 0);
    EXPECT_EQ(g->dblTruncar(-2.57, 1), fb::dblTruncar(-2.57, 1));
    EXPECT_EQ(g->dblTruncar(2.9), 2);
    // The comma is the decimal mark in these texts. 0,125 becomes 0,13, which rules out rounding
    // halves to the even digit, as that would give 0,12.
    EXPECT_EQ(g->curRound(rt::CCur(u"0,125"), 2), rt::CCur(u"0,13"));
    EXPECT_EQ(g->curRound(rt::CCur(u"2,5")), rt::CCur(u"3"));
    std::vector<Str> pieces;
    // An empty piece between two separators is kept, but the separator at the end adds no piece:
    // "a,b,,c," gives 4 and not 5.
    EXPECT_EQ(g->intTrocear(u"a,b,,c,", u",", pieces), 4);
    EXPECT_EQ(pieces, (std::vector<Str>{u"a", u"b", u"", u"c"}));
    // By default case counts, so "x" does not match "X". The fourth argument false ignores case,
    // still replacing only the first match, and -1 as the fifth replaces them all.
    EXPECT_EQ(g->strSustituirString(u"aXbXc", u"x", u"-"), u"aXbXc");
    EXPECT_EQ(g->strSustituirString(u"aXbXc", u"x", u"-", false), u"a-bXc");
    EXPECT_EQ(g->strSustituirString(u"aXbXc", u"x", u"-", false, -1), u"a-b-c");
    // The replaced text is searched again: "aaaa" becomes "aaa", "aa" and then "a". A single pass
    // over the text would stop at "aa".
    EXPECT_EQ(g->strSustituirString(u"aaaa", u"aa", u"a", true, -1), u"a");
    EXPECT_EQ(g->strOemToAnsi(u"\u00A4"), u"ñ");
    EXPECT_EQ(g->strAnsiToOem(u"ñ"), u"\u00A4");
    EXPECT_TRUE(g->booBetween(5, 1, 5));
    EXPECT_FALSE(g->booBetween(0, 1, 5));
    EXPECT_FALSE(g->booIsAppRunning(1));  // the host offers no windows
    EXPECT_EQ(g->lngGetWinHandle(1), 0);

    // Folders, files and INI files.
    EXPECT_EQ(g->strGetTempPath(), dir.system(u"tmp") + u"\\");
    EXPECT_EQ(g->strGetWindowsDirectory(), u"C:\\WINDOWS");
    EXPECT_EQ(g->strGetSystemDirectory(), u"C:\\WINDOWS\\system32");
    EXPECT_EQ(g->strGetComputerName(), fb::strGetComputerName());
    // A blank name answers an Empty variant and not an empty string, so callers must test for it
    // before they use the text.
    EXPECT_TRUE(g->strGetShortFileName(u" ").IsEmpty());
    EXPECT_EQ(g->strGetShortFileName(dir.system(u"tmp")).toStr(), dir.system(u"tmp"));
    // A folder counts as an existing file too.
    EXPECT_TRUE(g->booExisteFile(dir.system(u"tmp")));
    EXPECT_FALSE(g->booExisteFile(dir.system(u"nada")));
    const Str ini = dir.system(u"G.INI");
    EXPECT_EQ(g->INI_intEscribirString(ini, u"S", u"A", u"uno"), 1);
    EXPECT_EQ(g->INI_intEscribirString(ini, u"S", u"B", Str(300, u'b')), 1);
    EXPECT_EQ(g->INI_strLeerString(ini, u"s", u"a", u"def"), u"uno");
    // The whole 300 characters were written, but a read returns at most the first 254. The read
    // above also shows that section and key are found without regard to case.
    EXPECT_EQ(g->INI_strLeerString(ini, u"S", u"B", u""), Str(254, u'b'));
    EXPECT_EQ(g->INI_strLeerString(ini, u"S", u"Z", u"def"), u"def");
    std::vector<Str> keys;
    EXPECT_EQ(g->INI_intLeerSeccion(ini, u"S", keys), 2);
    EXPECT_EQ(keys, (std::vector<Str>{u"A", u"B"}));
    // A section that is not there answers 0 but leaves one empty string in keys, replacing the
    // earlier names. Callers must go by the returned count, not by the size of the vector.
    EXPECT_EQ(g->INI_intLeerSeccion(ini, u"Falta", keys), 0);
    EXPECT_EQ(keys, std::vector<Str>{u""});

    // Collections made by the caller, emptied by the library.
    auto col = rt::makeRef<rt::Collection>();
    for (int32_t i = 0; i < 3; ++i) col->Add(rt::Variant(i));
    // A second reference keeps the collection alive, so its contents can still be checked after
    // the call below clears col.
    rt::Ref<rt::Collection> keep = col;
    // Returns how many items were removed, empties the shared collection and clears the caller's
    // reference. A null reference is accepted and counts as 0.
    EXPECT_EQ(g->lngBorrarColeccion(col), 3);
    EXPECT_FALSE(col);
    EXPECT_EQ(keep->Count(), 0);
    rt::Ref<rt::Collection> none;
    EXPECT_EQ(g->lngBorrarColeccion(none), 0);
    keep->Add(rt::Variant(u"x"));
    // Unlike lngBorrarColeccion, this leaves the caller's reference set, so keep can be used on
    // the next line.
    EXPECT_EQ(g->lngClearColeccion(keep), 1);
    EXPECT_EQ(keep->Count(), 0);
    g->Parar(1);
}

TEST_F(Registered, CollectionsThroughTheirInterfaces) {
    auto c = com::createObject<_clsColeccion>(CLSID_clsColeccion);
    ASSERT_TRUE(c);
    c->Add(u"uno", u"A");
    c->Add(u"dos", u"B");
    c->Add(u"tres", u"C");
    // Keys ignore case, so "a" removes "A". Positions start at 1 and close up: "B" moves from 2 to
    // 1 and "C" from 3 to 2.
    c->Remove(u"a");
    EXPECT_EQ(c->lngCount(), 2);
    EXPECT_EQ(c->strClave(1), u"B");
    EXPECT_EQ(c->lngIndice(u"C"), 2);
    EXPECT_EQ(c->Item(u"c").toStr(), u"tres");
    auto e = c->NewEnum();
    rt::Variant v;
    ASSERT_TRUE(e->Next(v));
    EXPECT_EQ(v.toStr(), u"dos");
    c->Clear();
    EXPECT_EQ(c->lngCount(), 0);

    auto p = com::createObject<_clsColPropiedades>(CLSID_clsColPropiedades);
    ASSERT_TRUE(p);
    auto props = rt::makeRef<rt::Collection>();
    props->Add(rt::Variant(u"12"), Str(u"N"));
    // A property holding Null exists but has no value, and its text reads as empty.
    props->Add(rt::Variant::Null(), Str(u"M"));
    p->colPropiedades(props);
    EXPECT_EQ(p->lngPropiedad(u"N"), 12);
    EXPECT_TRUE(p->booExiste(u"M"));
    EXPECT_FALSE(p->booTieneValor(u"M"));
    EXPECT_EQ(p->strPropiedad(u"M"), u"");
    // strPropiedad gives the same empty text for an unknown name as for a Null one; booExiste
    // tells them apart, and Propiedad raises an error for the unknown name.
    EXPECT_EQ(p->strPropiedad(u"Z"), u"");
    // The lookup error crosses into the caller.
    expectError(5, [&] { p->Propiedad(u"Z"); });
    p.reset();
    // The count is back to the test's own reference, so the released object kept none on the
    // caller's collection.
    EXPECT_EQ(props->refCount(), 1);

    auto obs = com::createObject<_iObserver>(CLSID_iObserver);
    auto able = com::createObject<_iObservable>(CLSID_iObservable);
    ASSERT_TRUE(obs && able);
    obs->obsUpdate();
    able->addObserver(obs, u"K");
    able->setChanged();
    able->notifyObservers(u"datos");
    // The class itself keeps no observers: the count is 0 even after addObserver.
    EXPECT_EQ(able->countObserver(), 0);
    EXPECT_FALSE(able->hasChanged());
    // One object serves only its own interface.
    EXPECT_FALSE(com::query<_iObservable>(obs));
    EXPECT_FALSE(com::query<_General>(c));
}

TEST_F(Registered, FilesAndTextsThroughTheirInterfaces) {
    auto t = com::createObject<_clsFicheroTemporal>(CLSID_clsFicheroTemporal);
    ASSERT_TRUE(t);
    const Str made = t->strCrear();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(t->booCreado());
    EXPECT_EQ(t->strPath(), dir.system(u"tmp") + u"\\");
    // The library answers paths in its own notation, so they go through rt::resolvePath before
    // std::filesystem can look them up.
    EXPECT_TRUE(fs::exists(rt::resolvePath(made)));
    t.reset();  // released: the file stays until Borrar
    EXPECT_TRUE(fs::exists(rt::resolvePath(made)));

    const Str folder = dir.system(u"tmp");
    auto a = com::createObject<_clsFicheroUnico>(CLSID_clsFicheroUnico);
    auto b = com::createObject<_clsFicheroUnico>(CLSID_clsFicheroUnico);
    ASSERT_TRUE(a && b);
    // The name is filled up to 8 characters with a number: "LOG" leaves room for five digits. The
    // folder comes back in upper case while the extension stays as given.
    const Str nameA = a->strCrear(folder, u"LOG", int16_t(8), u"txt");
    EXPECT_EQ(nameA, rt::UCase(folder) + u"\\LOG00000.txt");
    // The first object still has LOG00000 open, so the second takes the next number.
    EXPECT_EQ(b->strCrear(folder, u"LOG", int16_t(8), u"txt"), rt::UCase(folder) + u"\\LOG00001.txt");
    EXPECT_EQ(a->strCodigo(), u"00000");
    EXPECT_TRUE(a->booAbierto());
    a.reset();  // released: closed and deleted
    EXPECT_FALSE(fs::exists(rt::resolvePath(nameA)));
    // An explicit delete also closes the file, as the next check shows.
    EXPECT_TRUE(b->booBorrar());
    EXPECT_FALSE(b->booAbierto());

    auto texto = com::createObject<_clsTextoIdioma>(CLSID_clsTextoIdioma);
    ASSERT_TRUE(texto);
    texto->Add(u"C", u"  Hola  ");
    texto->Add(u"E", u"Kaixo");
    texto->Add(u"c", u"Otro");
    // The second text for "c" is ignored, as the code is already held as "C".
    EXPECT_EQ(texto->intCount(), 2);
    EXPECT_EQ(texto->strTexto(u"c"), u"Hola");
    EXPECT_EQ(texto->strTexto(u"E"), u"Kaixo");
    EXPECT_EQ(texto->strTexto(u"F"), u"");
}

TEST_F(Registered, ClassesThatAreNotRegisteredCannotBeCreated) {
    expectError(429, [] { com::createObject<_General>(com::guid("{00000000-1111-2222-3333-444444444444}")); });
    // Unregistered again: its classes are gone.
    ASSERT_EQ(com::unregisterServer(GENLIB_SERVER_LIBRARY), "");
    EXPECT_FALSE(com::findClass(CLSID_clsColeccion));
    expectError(429, [] { com::createObject<_clsColeccion>(CLSID_clsColeccion); });
}
