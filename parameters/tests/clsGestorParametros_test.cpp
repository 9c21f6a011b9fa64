// The manager's definitions, accessors and switch, with the boxes they show.
#include "clsGestorParametros.h"

#include <gtest/gtest.h>

#include "params_test_util.h"
#include "rt/app.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;

namespace {

// Title of the boxes shown when a default cannot be put into a definition.
constexpr const char16_t* kEstablecer = u"Establecer valor Parámetro";

// googletest makes a new fixture for each test, so each starts with its own folder, box recorder
// and manager. The manager is declared last and so is destroyed first, while the recorder and the
// folder still exist.
class Gestor : public ::testing::Test {
protected:
    // A manager loaded from the given lines; asserts nothing about the load.
    bool cargar(std::initializer_list<Str> lines) {
        const auto file = dir.write("PAR_ENTRADA.TXT", crlf(lines));
        // The name has to be set before booInicializar, which reads the file it points to. A
        // second call in the same test overwrites that file and loads again.
        gestor->strFicheroParametros(sys(file));
        return gestor->booInicializar();
    }
    // The loaded names in file order, which lets a test see both what was kept and where a load
    // stopped. Field 4 is the name and positions count from 1.
    std::vector<Str> nombres() const {
        std::vector<Str> out;
        const auto& defs = *gestor->colDefiniciones();
        for (int32_t i = 1; i <= defs.Count(); ++i) out.push_back(campos(defs, i)[4]);
        return out;
    }

    testsupport::TempDir dir{"params"};
    testsupport::RecordedBoxes boxes;
    rt::Ref<clsGestorParametros> gestor = rt::makeRef<clsGestorParametros>();
};

TEST_F(Gestor, ShortAndLongLinesKeepTheirFields) {
    // Of the four lines, the blank one and the empty one make no definition and no box, which
    // leaves two.
    ASSERT_TRUE(cargar({
        u"S|NUM|Parametros|COPIAS|N_COPIAS",
        u"   ",
        u"",
        u" N | txt |Sec|Clave|LARGO|2|Etiqueta|def|TXT|extra 10| extra 11 ",
    }));
    EXPECT_TRUE(boxes.boxes().empty());
    const auto& defs = *gestor->colDefiniciones();
    ASSERT_EQ(defs.Count(), 2);
    // Five fields were written and nine are stored; the missing ones are empty, so code may read
    // fields 0 to 8 of a loaded definition without testing the length.
    EXPECT_EQ(campos(defs, 1), (std::vector<Str>{u"S", u"NUM", u"Parametros", u"COPIAS", u"N_COPIAS", u"", u"",
                                                  u"", u""}));
    // Fields are trimmed but keep their case, and the two beyond the ninth are kept as well.
    EXPECT_EQ(campos(defs, 2), (std::vector<Str>{u"N", u"txt", u"Sec", u"Clave", u"LARGO", u"2", u"Etiqueta",
                                                  u"def", u"TXT", u"extra 10", u"extra 11"}));
    // Keyed by name, without case.
    EXPECT_TRUE(defs.Exists(u"largo"));
}

TEST_F(Gestor, ReservedNameStopsTheLoad) {
    // The reserved name is recognised trimmed and without case. It ends the load at that line, so
    // DESPUES is not read although it is valid.
    EXPECT_FALSE(cargar({u"N|TXT|S|K|PRIMERO", u"N|TXT|S|K| vdm ", u"N|TXT|S|K|DESPUES"}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"No se puede utilizar VDM como parametro");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, rt::App::Title());
    // What came before stays loaded.
    EXPECT_EQ(nombres(), (std::vector<Str>{u"PRIMERO"}));

    // A name that only begins with those letters is ordinary.
    boxes.boxes().clear();
    // The whole name is compared, not its beginning. The call also shows that a manager can load
    // again after a failed load.
    EXPECT_TRUE(cargar({u"N|TXT|S|K|VDMX", u"N|TXT|S|K2|VDM_2"}));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(nombres(), (std::vector<Str>{u"VDMX", u"VDM_2"}));
}

TEST_F(Gestor, NamesDifferingInCaseFail) {
    // Names are collection keys, which ignore case, so the second line clashes with the first. The
    // load ends there and OTRO is not reached.
    EXPECT_FALSE(cargar({u"N|TXT|S|K1|Fichero", u"N|TXT|S|K2|FICHERO", u"N|TXT|S|K3|OTRO"}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"This key is already associated with an element of this collection");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
    EXPECT_EQ(boxes.boxes()[0].title, u"Cargar Configuración");
    EXPECT_EQ(nombres(), (std::vector<Str>{u"Fichero"}));
    // The earlier definition keeps its own INI key; the clash does not overwrite it.
    EXPECT_EQ(campos(*gestor->colDefiniciones(), 1)[3], u"K1");
}

TEST_F(Gestor, ALoadReplacesTheEarlierOne) {
    ASSERT_TRUE(cargar({u"N|TXT|S|K|UNO", u"N|TXT|S|K|DOS"}));
    ASSERT_TRUE(cargar({u"N|TXT|S|K|TRES"}));
    // With the lines added to the earlier ones this would list three names.
    EXPECT_EQ(nombres(), (std::vector<Str>{u"TRES"}));
}

TEST_F(Gestor, FileNameMissingOrUnreadable) {
    struct Case {
        const char* what;
        Str name;
        std::vector<ui::BoxRecord> expected;
    };
    const Str missing = sys(dir.path() / "NO_ESTA.TXT");
    // A blank name gives two boxes because the load goes on after its own message and then fails
    // to open the file; the other two rows fail at the opening alone.
    const std::vector<Case> cases = {
        {"no name", u"  ",
         {{u"No se ha indicado el nombre del fichero de parámetros", ui::vbInformation, u"Fichero de Parámetros"},
          {u"File not found", ui::vbInformation, u"Cargar Configuración"}}},
        {"missing file", missing, {{u"File not found", ui::vbInformation, u"Cargar Configuración"}}},
        {"a folder", sys(dir.path()), {{u"Path/File access error", ui::vbInformation, u"Cargar Configuración"}}},
    };
    for (const Case& c : cases) {
        // A good load comes first, so the count of 0 below proves that a file that cannot be
        // opened also drops the earlier definitions.
        ASSERT_TRUE(cargar({u"N|TXT|S|K|ANTES"}));
        boxes.boxes().clear();
        gestor->strFicheroParametros(c.name);
        EXPECT_FALSE(gestor->booInicializar()) << c.what;
        EXPECT_EQ(gestor->colDefiniciones()->Count(), 0) << c.what;
        // Asserted, because the loop below indexes the recorded boxes by the expected count.
        ASSERT_EQ(boxes.boxes().size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(boxes.boxes()[i].prompt, c.expected[i].prompt) << c.what;
            EXPECT_EQ(boxes.boxes()[i].style, c.expected[i].style) << c.what;
            EXPECT_EQ(boxes.boxes()[i].title, c.expected[i].title) << c.what;
        }
    }
}

TEST_F(Gestor, OverlongLineFailsThroughTheSplitter) {
    // The second line is longer than the 32767 characters the splitter can index. The third line
    // is not read.
    EXPECT_FALSE(cargar({u"N|TXT|S|K|UNO", u"N|TXT|S|K|" + Str(40000, u'x'), u"N|TXT|S|K|TRES"}));
    // One box, in the splitter's plain OK style: the manager stops without adding its own "Cargar
    // Configuración" box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"Overflow");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(nombres(), (std::vector<Str>{u"UNO"}));
}

TEST_F(Gestor, DefaultsOfDataFileAndErrorLog) {
    // The defaults go to the definitions named F_DATOS and F_ERRORES, found without case; the
    // second is written in lower case here to show that.
    ASSERT_TRUE(cargar({u"S|TXT|Parametros|FICHERODATOS|F_DATOS|1|Datos|viejo|SFC|diez",
                        u"N|TXT|Parametros|FICHEROERRORES|f_errores|2|Errores||TXT"}));
    gestor->strFicheroDatosDefecto(u"C:\\DATOS.TXT");
    gestor->strFicheroLOGDefecto(u" ERR.LOG ");
    EXPECT_TRUE(boxes.boxes().empty());
    const auto& defs = *gestor->colDefiniciones();
    // Only field 7, the default, changes: "viejo" gives way to the path. The definition keeps its
    // position and its tenth field.
    EXPECT_EQ(campos(defs, 1), (std::vector<Str>{u"S", u"TXT", u"Parametros", u"FICHERODATOS", u"F_DATOS", u"1",
                                                  u"Datos", u"C:\\DATOS.TXT", u"SFC", u"diez"}));
    // Fields read from the file are trimmed, but a default set by the caller is stored as given,
    // blanks included.
    EXPECT_EQ(campos(defs, 2)[7], u" ERR.LOG ");
    EXPECT_EQ(campos(defs, 2)[8], u"TXT");
}

TEST_F(Gestor, DefaultsBeforeLoadingShowTwoBoxesAndChangeNothing) {
    // Setting a default on a missing definition fails twice inside the one call, and each failure
    // shows its own box.
    gestor->strFicheroDatosDefecto(u"X");
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const auto& b : boxes.boxes()) {
        EXPECT_EQ(b.title, kEstablecer);
        EXPECT_EQ(b.style, ui::vbInformation);
        EXPECT_EQ(b.prompt, u"Invalid procedure call or argument");
    }
    // F_DATOS is defined here but F_ERRORES is not, so the error log's default fails in the same
    // way after a load.
    ASSERT_TRUE(cargar({u"N|TXT|S|K|F_DATOS|1|L|orig|TXT"}));
    boxes.boxes().clear();
    gestor->strFicheroLOGDefecto(u"X");
    EXPECT_EQ(boxes.boxes().size(), 2u);
    // The failed call must not touch the definition that does exist.
    EXPECT_EQ(campos(*gestor->colDefiniciones(), 1)[7], u"orig");
}

TEST_F(Gestor, StoredTextsAndValues) {
    gestor->strFicheroINI(u"C:\\KX_PAR.INI");
    EXPECT_EQ(gestor->strFicheroINI(), u"C:\\KX_PAR.INI");

    // A first value is stored without a box; a second replaces it.
    gestor->strParametro(u"COPIAS", u"12");
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(gestor->strParametro(u"copias"), u"12");
    EXPECT_EQ(gestor->lngParametro(u"COPIAS"), 12);
    // The comma is the decimal sign and the blanks are ignored. The result is rounded with halves
    // going to the even number: 2,5 gives 2 here and 3,5 gives 4 below.
    gestor->strParametro(u"Copias", u" 2,5 ");
    // "Copias" and "COPIAS" are one key, so the value was replaced and not added.
    EXPECT_EQ(gestor->colValoresParametros()->Count(), 1);
    EXPECT_EQ(gestor->lngParametro(u"COPIAS"), 2);
    gestor->strParametro(u"COPIAS", u"3,5");
    EXPECT_EQ(gestor->lngParametro(u"COPIAS"), 4);
    EXPECT_TRUE(boxes.boxes().empty());

    struct Bad {
        Str value;
        const char16_t* prompt;
    };
    // An empty text is not read as 0 but is a type mismatch, and 99999999999 is past the 32-bit
    // limit of 2147483647.
    for (const Bad& b : {Bad{u"abc", u"Type mismatch"}, Bad{u"", u"Type mismatch"},
                         Bad{u"99999999999", u"Overflow"}}) {
        gestor->strParametro(u"COPIAS", b.value);
        // Cleared after the store, so the box counted below comes from the numeric read. That read
        // returns 0, which a caller cannot tell from a stored "0" without the box.
        boxes.boxes().clear();
        EXPECT_EQ(gestor->lngParametro(u"COPIAS"), 0);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].prompt, b.prompt);
        EXPECT_EQ(boxes.boxes()[0].title, u"lngParametro");
        EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
    }

    // A name with no value: the box, then the empty text.
    boxes.boxes().clear();
    EXPECT_EQ(gestor->strParametro(u"NINGUNO"), u"");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, u"strParametro");
}

TEST_F(Gestor, SwitchVdmComesFromTheDefinitionFile) {
    struct Case {
        const char* content;
        bool vdm;
    };
    // Section, key and value are compared without case and the value is trimmed, but it must be
    // exactly S: "SI" does not count. The key in another section, or an empty file, gives false.
    const Case cases[] = {
        {"[Parametros]\r\nVDM=S\r\n", true},
        {"[parametros]\r\nvdm= s \r\n", true},
        {"[Parametros]\r\nVDM=SI\r\n", false},
        {"[Parametros]\r\nVDM=N\r\n", false},
        {"[Otra]\r\nVDM=S\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto file = dir.write("VDM.TXT", c.content);
        // Naming the file is enough: the switch is read from it without booInicializar, which
        // could not load such content as definitions anyway.
        gestor->strFicheroParametros(sys(file));
        EXPECT_EQ(gestor->BooVdm(), c.vdm) << c.content;
        // A value stored under the reserved name changes nothing.
        gestor->strParametro(u"VDM", c.vdm ? u"N" : u"S");
        // The stored value is the opposite of the file's, so an answer taken from the stored
        // values would fail. The reserved name is matched trimmed and without case here too.
        EXPECT_EQ(gestor->strParametro(u"Vdm"), c.vdm ? u"S" : u"N") << c.content;
        EXPECT_EQ(gestor->strParametro(u" vdm "), c.vdm ? u"S" : u"N") << c.content;
    }
    EXPECT_TRUE(boxes.boxes().empty());

    // Before a definition file is named: the box, and "N".
    auto nuevo = rt::makeRef<clsGestorParametros>();
    // With no file named the answer is false, plus a box, so a caller cannot tell it from a switch
    // that is off by the result alone.
    EXPECT_FALSE(nuevo->BooVdm());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"No se puede recupera Vdm antes de cargar el fichero de parámetros");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, rt::App::Title());
}

TEST_F(Gestor, ValueByOrdinal) {
    // The sixth field is the ordinal, read as far as it forms a number: empty gives 0, "3a" gives
    // 3, "7.0" gives 7 and "+8" gives 8.
    ASSERT_TRUE(cargar({u"N|TXT|S|K|CERO|", u"N|TXT|S|K|TRES_A|3a", u"N|TXT|S|K|TRES| 3 ",
                        u"N|TXT|S|K|SIETE|7.0", u"N|TXT|S|K|OCHO|+8"}));
    gestor->strParametro(u"CERO", u"v0");
    gestor->strParametro(u"TRES_A", u"v3a");
    gestor->strParametro(u"TRES", u"v3");
    gestor->strParametro(u"SIETE", u"v7");
    gestor->strParametro(u"OCHO", u"v8");
    // TRES_A and TRES both have ordinal 3; the one defined first wins.
    EXPECT_EQ(gestor->strParametroCont(3), u"v3a");
    EXPECT_EQ(gestor->strParametroCont(0), u"v0");
    EXPECT_EQ(gestor->strParametroCont(7), u"v7");
    EXPECT_EQ(gestor->strParametroCont(8), u"v8");
    // No definition has ordinal 5. That gives an empty text silently, unlike the case below, where
    // a definition matches but has no value.
    EXPECT_EQ(gestor->strParametroCont(5), u"");
    EXPECT_TRUE(boxes.boxes().empty());

    // A matching definition without a value: the box and the empty text.
    ASSERT_TRUE(cargar({u"N|TXT|S|K|SIN_VALOR|4"}));
    EXPECT_EQ(gestor->strParametroCont(4), u"");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The title is strParametro's, so the lookup by ordinal ends in the lookup by name and fails
    // there.
    EXPECT_EQ(boxes.boxes()[0].title, u"strParametro");
}

}  // namespace
