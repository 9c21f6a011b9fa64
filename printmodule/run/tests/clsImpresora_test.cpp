// The print module's printer over test printers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsImpresora.h"
#include "print/recording.h"
#include "rt/app.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

using print::TestPrinter;
using print::TestPrinters;
using torvalen::clsImpresora;

// Call it only once the TestPrinters of the test stands, because the constructor takes the printer
// that is current at that moment.
rt::Ref<clsImpresora> make() { return rt::Ref<clsImpresora>(new clsImpresora); }

TEST(clsImpresoraTest, CreationTakesTheCurrentPrinter) {
    // The first printer of the list is the current one, so the object must come up with Laser 1
    // and its resolution.
    TestPrinters t({TestPrinter(u"Laser 1").rasterAt(600), TestPrinter(u"REC")});
    const auto imp = make();
    EXPECT_TRUE(imp->booExiste());
    EXPECT_EQ(imp->objPrinter(), print::currentPrinter());
    EXPECT_EQ(imp->objPrinter()->deviceName(), u"Laser 1");
    EXPECT_EQ(imp->lngResolucionX(), 600);
    EXPECT_EQ(imp->lngResolucionY(), 600);
    EXPECT_EQ(imp->strFontName(), u"Courier New");
    EXPECT_TRUE(imp->booAcepta_NCopias());
    EXPECT_FALSE(imp->booFondoOscuro());
}

TEST(clsImpresoraTest, NoPrinterInstalled) {
    // The empty vector is spelled out because a TestPrinters without arguments does have a
    // printer, the REC that PageSetup uses.
    TestPrinters t(std::vector<TestPrinter>{});
    const auto imp = make();
    EXPECT_FALSE(imp->booExiste());
    EXPECT_EQ(imp->objPrinter(), nullptr);
    EXPECT_FALSE(imp->booAcepta_NCopias());
    EXPECT_FALSE(imp->booSeleccionar(u"PDF"));
    // Every member but FinDoc goes on.
    imp->Configurar();
    imp->NuevaPagina();
    imp->intCopias(2);
    EXPECT_EQ(imp->intCopias(), 0);
    // The end of the job is the one step whose failure must reach the caller; the calls above do
    // nothing when there is no printer.
    EXPECT_THROW(imp->FinDoc(), rt::Error);
}

// One step of a chain: the rows run in order on the same object, so current depends on the rows
// before it.
struct SelectCase {
    std::u16string name;
    bool selected;
    std::u16string current;  // the device name in use afterwards
};

TEST(clsImpresoraTest, SelectionByNameWithoutCase) {
    TestPrinters t({TestPrinter(u"REC"), TestPrinter(u"Laser 1").rasterAt(1200),
                    TestPrinter(u"Impresora Año").withoutCopies(), TestPrinter(u"laser 1")});
    const std::vector<SelectCase> cases = {
        {u"  ", false, u"REC"},
        {u"", false, u"REC"},
        {u"LASER 1", true, u"Laser 1"},        // the first of two that match
        {u"impresora aÑo", true, u"Impresora Año"},
        {u"Nowhere", false, u"Impresora Año"},  // a missing printer keeps the one in use
        {u" Laser 1", false, u"Impresora Año"}, // the name is compared as given
        {u"rec", true, u"REC"},
    };
    // Made once, outside the loop. That is why Nowhere expects Impresora Año: the row before it
    // selected that printer, and a failed search leaves it in use.
    const auto imp = make();
    for (const SelectCase& c : cases) {
        EXPECT_EQ(imp->booSeleccionar(c.name), c.selected) << rt::toUtf8(c.name);
        EXPECT_EQ(imp->objPrinter()->deviceName(), c.current) << rt::toUtf8(c.name);
        // Selecting also changes the program's current printer, not just the one this object
        // holds.
        EXPECT_EQ(print::currentPrinter(), imp->objPrinter()) << rt::toUtf8(c.name);
    }
}

TEST(clsImpresoraTest, ResolutionAndCopiesFollowTheSelection) {
    TestPrinters t({TestPrinter(u"REC"), TestPrinter(u"FINE").rasterAt(1200), TestPrinter(u"ONE").withoutCopies()});
    const auto imp = make();
    EXPECT_EQ(imp->lngResolucionX(), 600);
    ASSERT_TRUE(imp->booSeleccionar(u"fine"));
    EXPECT_EQ(imp->lngResolucionX(), 1200);
    EXPECT_TRUE(imp->booAcepta_NCopias());
    imp->intCopias(3);
    EXPECT_EQ(imp->intCopias(), 3);
    ASSERT_TRUE(imp->booSeleccionar(u"ONE"));
    EXPECT_FALSE(imp->booAcepta_NCopias());
    imp->intCopias(3);  // refused, ignored
    // The 3 set on the printer before does not carry over: one that takes no copies reads 0,
    // whatever was asked for.
    EXPECT_EQ(imp->intCopias(), 0);
    // A failed selection works the copies out again for the printer in use.
    EXPECT_FALSE(imp->booSeleccionar(u"none"));
    // ONE is still in use after the failed search, so the answer must still be no.
    EXPECT_FALSE(imp->booAcepta_NCopias());
}

TEST(clsImpresoraTest, PageSetup) {
    TestPrinters t;
    rt::App::setTitle(u"Modelo 817");
    const auto imp = make();
    print::Printer& p = *imp->objPrinter();
    // Every setting starts at a value other than the expected one, so the checks pass only if
    // Configurar really sets them all.
    p.fontName(u"Arial");
    p.fontSize(12);
    p.fontBold(true);
    p.fontTransparent(false);
    for (int pass = 0; pass < 2; ++pass) {  // twice leaves the same settings
        imp->Configurar();
        EXPECT_EQ(p.scaleMode(), print::vbTwips);
        EXPECT_EQ(p.fontName(), u"Courier New");
        EXPECT_EQ(p.fontSize(), 8);
        EXPECT_FALSE(p.fontBold());
        EXPECT_TRUE(p.fontTransparent());
        EXPECT_EQ(p.jobName(), u"Modelo 817");
    }
    p.print(u"X");
    imp->FinDoc();
    // The title belongs to the whole program, so it is put back for the other tests, but only
    // after FinDoc, as the job takes its name from it.
    rt::App::setTitle(u"");
    const std::vector<std::string> lines = t.lines();
    // Fatal, because the lines are then read by index.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "start printer=\"REC\" job=\"Modelo 817\" copies=1");
    EXPECT_EQ(lines[2], "text x=0 y=0 font=\"Courier New\" size=8 bold=0 opaque=0 \"X\"");
}

TEST(clsImpresoraTest, APrinterWithoutTheFontPrintsInCourier) {
    TestPrinters t({TestPrinter().lacking(u"Courier New")});
    const auto imp = make();
    imp->Configurar();
    EXPECT_EQ(imp->objPrinter()->fontName(), u"Courier");
    // The second call starts from the substitute font already in place and must settle on it
    // again.
    imp->Configurar();
    EXPECT_EQ(imp->objPrinter()->fontName(), u"Courier");
    // Another family asked for, that the printer has, stays.
    imp->strFontName(u"Arial");
    imp->Configurar();
    EXPECT_EQ(imp->objPrinter()->fontName(), u"Arial");
}

TEST(clsImpresoraTest, PagesAndTheEndOfTheJob) {
    TestPrinters t({TestPrinter().failingEndDoc(), TestPrinter(u"GOOD")});
    const auto imp = make();
    imp->Configurar();
    imp->objPrinter()->print(u"one");
    imp->NuevaPagina();
    imp->objPrinter()->print(u"two");
    // The last page is closed by NuevaPagina too, before FinDoc. This must not add a blank page:
    // two printed pages end as pages=2.
    imp->NuevaPagina();
    try {
        imp->FinDoc();
        // Reached only if FinDoc returned normally, which would mean the printer's error was
        // swallowed.
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 482);
    }
    // The same object must work again on another printer after a job that could not be ended.
    ASSERT_TRUE(imp->booSeleccionar(u"GOOD"));
    // Forgets what the failed job recorded, so that the last line checked comes from the second
    // job.
    t.clear();
    imp->Configurar();
    imp->objPrinter()->print(u"one");
    imp->NuevaPagina();
    imp->objPrinter()->print(u"two");
    imp->NuevaPagina();
    imp->FinDoc();
    EXPECT_EQ(t.lines().back(), "end pages=2");
}

}  // namespace
