// Validation of the collected values: one table of definitions, values and
// the answer with its text.
#include "clsGestorParametros.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "params_test_util.h"
#include "testsupport/boxes.h"
#include "testsupport/files.h"

using namespace paramstest;

namespace {

// The three messages end differently: the one for text that is not a number quotes the INI key
// (CLAVE_N), the other two quote the label (Copias, Nombre). Mixing up the two fields would fail
// the table.
const Str kNumerico = u"Error en Fichero de Parámetros. No hay un dato numérico en la entrada '";
const Str kMayor = u"Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada '";
const Str kValor = u"Error en Fichero de Parámetros. Se espera un valor en la entrada '";

// One line of the definition file with the value given to it. An absent value and an empty one are
// different inputs, though validation treats both as empty.
struct Def {
    Str line;
    // Not collected when absent.
    std::optional<Str> value;
};

// The expected text also carries the expected answer: empty means true, anything else means false.
struct Case {
    const char* what;
    std::vector<Def> defs;
    Str error;  // "" when the values pass
};

// The line fields are required flag, type, section, INI key, name, ordinal, label, default and
// control kind. The flag counts as required only as a capital "S", while the type is trimmed and
// compared without case.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // Required numbers: greater than 0.
        {"required NUM empty", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u""}}, kMayor + u"Copias'"},
        {"required NUM zero", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u"0"}}, kMayor + u"Copias'"},
        {"required NUM negative", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u"-2"}}, kMayor + u"Copias'"},
        {"required NUM not a number", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u"abc"}}, kNumerico + u"CLAVE_N'"},
        {"required NUM positive", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u"3"}}, u""},
        {"required NUM with blanks and comma", {{u"S|NUM|P|CLAVE_N|N|1|Copias", u" 2,5 "}}, u""},
        {"type compared trimmed and upper-cased", {{u"S| num |P|CLAVE_N|N|1|Copias", u"0"}}, kMayor + u"Copias'"},
        // Optional numbers: empty passes, text does not.
        {"optional NUM empty", {{u"N|NUM|P|CLAVE_N|N|1|Copias", u""}}, u""},
        {"optional NUM zero", {{u"N|NUM|P|CLAVE_N|N|1|Copias", u"0"}}, u""},
        {"optional NUM x1", {{u"N|NUM|P|CLAVE_N|N|1|Copias", u"x1"}}, kNumerico + u"CLAVE_N'"},
        {"flag s is optional", {{u"s|NUM|P|CLAVE_N|N|1|Copias", u""}}, u""},
        {"flag Y is optional", {{u"Y|TXT|P|CLAVE_T|T|1|Nombre", u""}}, u""},
        // Texts.
        {"required TXT empty", {{u"S|TXT|P|CLAVE_T|T|1|Nombre", u""}}, kValor + u"Nombre'"},
        {"required TXT of blanks is a value", {{u"S|TXT|P|CLAVE_T|T|1|Nombre", u"  "}}, u""},
        {"optional TXT empty", {{u"N|TXT|P|CLAVE_T|T|1|Nombre", u""}}, u""},
        {"other type untested", {{u"S|FEC|P|CLAVE_F|F|1|Fecha", u""}}, u""},
        {"never collected counts as empty", {{u"S|TXT|P|CLAVE_T|T|1|Nombre", std::nullopt}}, kValor + u"Nombre'"},
        {"lower-case control kind has no printer test", {{u"N|TXT|P|CLAVE_I|I|1|Impresora||Pri", u"NO_HAY"}}, u""},
        // The first error of a number or a text stops the walk.
        {"first numeric error wins",
         {{u"S|NUM|P|K1|N1|1|Primero", u"abc"}, {u"S|NUM|P|K2|N2|2|Segundo", u"0"}},
         kNumerico + u"K1'"},
        {"text error stops the walk",
         {{u"S|TXT|P|K1|T1|1|Texto", u""}, {u"S|NUM|P|K2|N2|2|Numero", u"abc"}},
         kValor + u"Texto'"},
        {"later error after valid rows",
         {{u"S|NUM|P|K1|N1|1|Primero", u"1"}, {u"S|TXT|P|K2|T2|2|Segundo", u"x"},
          {u"S|NUM|P|K3|N3|3|Tercero", u"-1"}},
         kMayor + u"Tercero'"},
    };
    return all;
}

TEST(Validacion, Table) {
    testsupport::TempDir dir{"params"};
    testsupport::RecordedBoxes boxes;
    for (const Case& c : cases()) {
        // A new manager for each row, so a value stored by one row cannot satisfy the next one,
        // which often uses the same name.
        auto gestor = rt::makeRef<clsGestorParametros>();
        std::string lines;
        for (const Def& d : c.defs) lines += rt::toAnsi(d.line) + "\r\n";
        // The same file is overwritten for each row; the manager reads it in booInicializar below.
        const auto file = dir.write("PAR_ENTRADA.TXT", lines);
        gestor->strFicheroParametros(sys(file));
        ASSERT_TRUE(gestor->booInicializar()) << c.what;
        // Collections count from 1. The position advances for a definition without a value too,
        // otherwise the values after it would go to the wrong names.
        int32_t pos = 0;
        for (const Def& d : c.defs) {
            ++pos;
            // Field 4 is the parameter name, the key under which values are stored; the INI key is
            // field 3. It is taken from the loaded definition, so it is already trimmed.
            if (d.value) gestor->strParametro(campos(*gestor->colDefiniciones(), pos)[4], *d.value);
        }
        // Starts with a text, so the rows that pass also prove that validation empties it.
        Str error = u"antes";
        EXPECT_EQ(gestor->booValidarParametros(error), c.error.empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // Errors travel back through the argument; validation itself shows no box.
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
