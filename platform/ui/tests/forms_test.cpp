// Forms as plain objects, driven without Qt: twips, templates, tab order
// and focus, modal and modeless showing, the file dialog, the pointer.
#include "ui/forms.h"

#include <gtest/gtest.h>

#include <memory>

#include "rt/error.h"
#include "sample_form.h"

namespace {

using namespace ui;

// Each test gets a fresh ScriptedForms as the process's form backend. Its whileModal hook runs
// while a modal form is shown and plays the user, so a show ends without anybody answering.
class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        scripted = std::make_shared<ScriptedForms>();
        previous = setFormBackend(scripted);
    }
    // Puts back what setFormBackend answered in SetUp, so a test may install yet another backend
    // without undoing it.
    void TearDown() override { setFormBackend(previous); }
    std::shared_ptr<ScriptedForms> scripted;
    std::shared_ptr<FormBackend> previous;
};

// At 96 pixels and 1440 twips an inch a pixel is 1440 / 96 = 15 twips. The cases are exact
// multiples, such as 9825 / 15 = 655, so they convert both ways without a remainder.
TEST(Twips, AreFifteenAPixelAt96Dpi) {
    struct Case {
        int32_t twips, pixels;
    };
    const Case cases[] = {{0, 0}, {15, 1}, {1440, 96}, {120, 8}, {9825, 655}, {10080, 672}, {4935, 329}};
    for (auto c : cases) {
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(pixelsToTwips(c.pixels), c.pixels * 15);
    }
    EXPECT_EQ(kTwipsPerInch / kTwipsPerPixel, 96);
}

// The row codes decide the controls: TXT gives a text box, SFC a text box with a file button, PRI
// a list. Index 0 of each name is the template and the rows count from 1.
TEST_F(Forms, ElementsAreHiddenCopiesOfTheirTemplateLastInTheTabOrder) {
    sample::RowsDialog dlg({{u"TXT", u"Fichero"}, {u"SFC", u"Salida"}, {u"PRI", u"Impresora"}},
                           {u"PDF", u"Laser"});
    Form& f = dlg.form;
    // The templates stay hidden; each row's elements copy them.
    for (const char16_t* name : {u"lblEntradaTexto", u"txtEntradaParametro", u"cmdEscogerFichero", u"cboLista"})
        EXPECT_FALSE(f.at(name, 0).visible) << rt::toUtf8(name);
    Control& txt2 = f.at(u"txtEntradaParametro", 2);
    const Control& tpl = f.at(u"txtEntradaParametro", 0);
    EXPECT_EQ(txt2.kind(), ControlKind::TextBox);
    EXPECT_EQ(txt2.left, tpl.left);
    EXPECT_EQ(txt2.width, tpl.width);
    EXPECT_EQ(txt2.height, tpl.height);
    // The container is copied too and is held as a name, so the new text box belongs to the same
    // frame as its template.
    EXPECT_EQ(txt2.container, u"fra");
    EXPECT_TRUE(txt2.visible);
    Control& btn = f.at(u"cmdEscogerFichero", 2);
    EXPECT_EQ(btn.picture.width, 16);
    EXPECT_EQ(btn.picture.argb, f.at(u"cmdEscogerFichero", 0).picture.argb);
    EXPECT_FALSE(f.find(u"cmdEscogerFichero", 1));  // only the SFC row has one
    EXPECT_EQ(f.at(u"cboLista", 3).items, (std::vector<Str>{u"PDF", u"Laser"}));

    // Row places: labels 50 below their control, rows 450 apart.
    EXPECT_EQ(f.at(u"lblEntradaTexto", 1).top, 350);
    // Row n has its label at 350 + (n - 1) * 450, so row 2 is at 800 and row 3 at 1250. The text
    // box or list of a row sits 50 higher, at 300, 750 and 1200.
    EXPECT_EQ(f.at(u"lblEntradaTexto", 2).top, 800);
    EXPECT_EQ(f.at(u"lblEntradaTexto", 3).top, 1250);
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).top, 300);
    EXPECT_EQ(f.at(u"cboLista", 3).top, 1200);
    // The form grows with its rows: three of them make 3 * 450 + 1400 = 2750 twips.
    EXPECT_EQ(f.height, 3 * 450 + 1400);

    // A fresh element is hidden and last in the tab order until placed.
    Control& extra = f.load(u"txtEntradaParametro", 9);
    EXPECT_FALSE(extra.visible);
    // The OK button was placed after the rows, so a higher index than its own shows that a loaded
    // element goes to the end instead of taking its template's place.
    EXPECT_GT(extra.tabIndex(), f.at(u"cmdAceptar").tabIndex());
    EXPECT_TRUE(extra.text().empty());
    f.unload(u"txtEntradaParametro", 9);
    EXPECT_FALSE(f.find(u"txtEntradaParametro", 9));
    // Names compare without case.
    EXPECT_EQ(f.find(u"TXTENTRADAPARAMETRO", 1), f.find(u"txtEntradaParametro", 1));
}

// Errors carry the runtime's numbers: 360 for an element that is already loaded, 340 for one that
// does not exist or may not be loaded or unloaded.
TEST_F(Forms, LoadAndFindFailAsTheRuntimeDoes) {
    Form f;
    // The cases share this form, with template 0 and element 1 of txt. Each one fails, so none
    // changes what the next finds. The last adds TXT(1), which collides with txt(1) because names
    // compare without case.
    f.add(ControlKind::TextBox, u"txt", 0);
    f.load(u"txt", 1);
    struct Case {
        std::function<void()> act;
        int32_t number;
    };
    const Case cases[] = {
        {[&] { f.load(u"txt", 1); }, 360},         // already there
        {[&] { f.load(u"lbl", 1); }, 340},         // no template
        {[&] { f.load(u"txt", 0); }, 340},         // the template itself
        {[&] { f.at(u"txt", 5); }, 340},           // no such element
        {[&] { f.unload(u"txt", 0); }, 340},       // a template stays
        {[&] { f.unload(u"txt", 7); }, 340},
        {[&] { f.add(ControlKind::Label, u"TXT", 1); }, 360},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            // Reached when the call raised nothing. Without it a case that wrongly succeeds would
            // pass unnoticed.
            ADD_FAILURE() << "no error, expected " << c.number;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

// Labels use up tab indexes although they take no focus, so the indexes here have gaps when
// compared with tabOrder().
TEST_F(Forms, TabOrderSkipsWhatCannotTakeTheFocus) {
    sample::RowsDialog dlg({{u"TXT", u"A"}, {u"SFC", u"B"}, {u"PRI", u"C"}}, {u"PDF"});
    Form& f = dlg.form;
    // Tab indexes as the rows give them: label t, control t + 1, button t + 2.
    EXPECT_EQ(f.at(u"lblEntradaTexto", 1).tabIndex(), 0);
    EXPECT_EQ(f.at(u"txtEntradaParametro", 1).tabIndex(), 1);
    EXPECT_EQ(f.at(u"lblEntradaTexto", 2).tabIndex(), 2);
    EXPECT_EQ(f.at(u"txtEntradaParametro", 2).tabIndex(), 3);
    EXPECT_EQ(f.at(u"cmdEscogerFichero", 2).tabIndex(), 4);
    EXPECT_EQ(f.at(u"lblEntradaTexto", 3).tabIndex(), 5);
    EXPECT_EQ(f.at(u"cboLista", 3).tabIndex(), 6);

    auto names = [&] {
        std::vector<Str> out;
        // Writes each control as name(index). A control that is not an element of an array has
        // index -1.
        for (Control* c : f.tabOrder()) out.push_back(c->name() + u"(" + rt::fromUtf8(std::to_string(c->index())) + u")");
        return out;
    };
    EXPECT_EQ(names(), (std::vector<Str>{u"txtEntradaParametro(1)", u"txtEntradaParametro(2)", u"cmdEscogerFichero(2)",
                                         u"cboLista(3)", u"cmdAceptar(-1)", u"cmdCancelar(-1)"}));
    // Either setting alone takes a control out of the order: the button is disabled, while the
    // text box stays enabled but is no tab stop.
    f.at(u"cmdEscogerFichero", 2).enabled = false;
    f.at(u"txtEntradaParametro", 1).tabStop = false;
    EXPECT_EQ(names(), (std::vector<Str>{u"txtEntradaParametro(2)", u"cboLista(3)", u"cmdAceptar(-1)",
                                         u"cmdCancelar(-1)"}));
    // A hidden frame hides what it holds from the tab order.
    f.at(u"fra").visible = false;
    // The rows' own visible flags are untouched. They drop out because their container is hidden,
    // and the two buttons outside the frame remain.
    EXPECT_EQ(names(), (std::vector<Str>{u"cmdAceptar(-1)", u"cmdCancelar(-1)"}));
    // setFocus answers false instead of raising an error when the control cannot take the focus.
    EXPECT_FALSE(f.setFocus(f.at(u"cboLista", 3)));
    EXPECT_FALSE(f.setFocus(f.at(u"lblEntradaTexto", 3)));
}

// A tab index is a place in one list of all the controls, labels included. Moving a control takes
// it out and inserts it at the new place, so the indexes stay 0 to 3 without gaps or repeats.
TEST_F(Forms, SettingATabIndexMovesTheControlAndRenumbersTheOthers) {
    Form f;
    Control& a = f.add(ControlKind::TextBox, u"a");
    Control& b = f.add(ControlKind::TextBox, u"b");
    Control& c = f.add(ControlKind::Button, u"c");
    Control& d = f.add(ControlKind::Label, u"d");
    // Lists the indexes in the fixed order a, b, c, d, whatever the tab order is.
    auto places = [&] {
        return std::vector<int32_t>{a.tabIndex(), b.tabIndex(), c.tabIndex(), d.tabIndex()};
    };
    EXPECT_EQ(places(), (std::vector<int32_t>{0, 1, 2, 3}));
    d.setTabIndex(0);
    // The order is now d, a, b, c, so the three others each move up by one.
    EXPECT_EQ(places(), (std::vector<int32_t>{1, 2, 3, 0}));
    a.setTabIndex(99);  // past the end: the last
    // From d, a, b, c the control a goes to the end, which gives d, b, c, a: b and c move down one
    // and a gets 3, not 99.
    EXPECT_EQ(places(), (std::vector<int32_t>{3, 1, 2, 0}));
    c.setTabIndex(1);
    // From d, b, c, a the button moves to place 1, which gives d, c, b, a.
    EXPECT_EQ(places(), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(f.tabOrder(), (std::vector<Control*>{&c, &b, &a}));  // the label takes no focus
}

// The order has four stops: the two text boxes, cmdAceptar and cmdCancelar.
TEST_F(Forms, FocusRunsItsHandlerAndTabWrapsAround) {
    sample::RowsDialog dlg({{u"TXT", u"A"}, {u"TXT", u"B"}}, {});
    Form& f = dlg.form;
    f.at(u"txtEntradaParametro", 2).setText(u"valor");
    // Set before run(), which does not return until the modal show has ended.
    scripted->whileModal = [&](Form& shown) {
        // The first control of the tab order has the focus when shown.
        EXPECT_EQ(shown.focused(), shown.find(u"txtEntradaParametro", 1));
        shown.focusNext();
        Control& second = shown.at(u"txtEntradaParametro", 2);
        EXPECT_EQ(shown.focused(), &second);
        // Taking the focus selects the whole text.
        EXPECT_EQ(second.selStart, 0);
        // The five characters of "valor".
        EXPECT_EQ(second.selLength, 5);
        shown.focusNext();
        EXPECT_EQ(shown.focused(), shown.find(u"cmdAceptar"));
        // The first step goes to cmdCancelar, the last stop, and the second wraps to the first
        // text box.
        shown.focusNext();
        shown.focusNext();
        EXPECT_EQ(shown.focused(), shown.find(u"txtEntradaParametro", 1));
        // With true the step goes backwards, so from the first stop it wraps to the last.
        shown.focusNext(true);
        EXPECT_EQ(shown.focused(), shown.find(u"cmdCancelar"));
        shown.pressEnter();  // the focused button
    };
    dlg.run();
    // Enter pressed cmdCancelar, which had the focus, and not the default button, which would have
    // accepted.
    EXPECT_FALSE(dlg.accepted);
    EXPECT_FALSE(f.visible());
}

TEST_F(Forms, AModalShowEndsWhenTheBehaviourHidesTheForm) {
    sample::RowsDialog dlg({{u"TXT", u"Nombre"}, {u"PRI", u"Impresora"}}, {u"PDF", u"Laser"});
    scripted->whileModal = [&](Form& f) {
        EXPECT_TRUE(f.visible());
        EXPECT_TRUE(f.modal());
        f.at(u"txtEntradaParametro", 1).setText(u"Juan ");
        f.at(u"cboLista", 2).setListIndex(1);
        // The focus is on the text box, which is no button, so Enter falls to the default one.
        f.pressEnter();  // the default button, Aceptar
        EXPECT_FALSE(f.visible());
    };
    dlg.run();
    EXPECT_TRUE(dlg.accepted);
    // Values are keyed by row, A1 and A2. The trailing blank of the text is kept, and a list gives
    // the text of its chosen entry.
    EXPECT_EQ(dlg.values, (std::vector<std::pair<Str, Str>>{{u"A1", u"Juan "}, {u"A2", u"Laser"}}));
    EXPECT_EQ(scripted->modalShown, (std::vector<Str>{u"Filas "}));
}

// In the last case the script returns with the form still shown. The show must end all the same
// and count as not accepted.
TEST_F(Forms, CancelEscapeAndTheCloseBoxLeaveItUnaccepted) {
    struct Case {
        const char* what;
        std::function<void(Form&)> act;
    };
    const Case cases[] = {
        {"Cancelar", [](Form& f) { f.click(f.at(u"cmdCancelar")); }},
        {"Escape", [](Form& f) { f.pressEscape(); }},
        {"close box", [](Form& f) { f.close(); }},
        {"nothing", [](Form&) {}},
    };
    for (const Case& c : cases) {
        // A new dialog each round, so that neither the text nor the accepted flag carries over.
        sample::RowsDialog dlg({{u"TXT", u"A"}}, {});
        scripted->whileModal = [&](Form& f) {
            f.at(u"txtEntradaParametro", 1).setText(u"x");
            c.act(f);
        };
        dlg.run();
        EXPECT_FALSE(dlg.accepted) << c.what;
        // The text typed before leaving is not handed over: values are filled when the form is
        // accepted.
        EXPECT_TRUE(dlg.values.empty()) << c.what;
        EXPECT_FALSE(dlg.form.visible()) << c.what;
    }
}

// Both flags are tried by themselves, and the form staying visible shows that the click handler
// did not run.
TEST_F(Forms, HiddenOrDisabledButtonsDoNotAnswer) {
    sample::RowsDialog dlg({{u"TXT", u"A"}}, {});
    scripted->whileModal = [&](Form& f) {
        Control& ok = f.at(u"cmdAceptar");
        ok.enabled = false;
        f.click(ok);
        // The default button is disabled, so Enter finds nothing to press and the form stays up.
        f.pressEnter();
        EXPECT_TRUE(f.visible());
        ok.enabled = true;
        ok.visible = false;
        f.click(ok);
        EXPECT_TRUE(f.visible());
        ok.visible = true;
        f.click(ok);
    };
    dlg.run();
    EXPECT_TRUE(dlg.accepted);
}

TEST_F(Forms, WithoutADisplayAModalFormClosesAtOnce) {
    // Replaces the scripted backend for this test, so no whileModal step can answer the form.
    // TearDown restores the earlier one.
    setFormBackend(std::make_shared<HeadlessForms>());
    sample::RowsDialog dlg({{u"TXT", u"A"}}, {});
    int closes = 0;
    dlg.form.onClose = [&] {
        ++closes;
        return true;
    };
    dlg.run();
    // The form is closed through its onClose handler, just once, so its owner hears of the end as
    // it would from a user's close.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dlg.accepted);
    EXPECT_FALSE(dlg.form.visible());
    // And the file dialog answers "cancelled".
    FileDialog d;
    d.FileName = u"antes";
    EXPECT_FALSE(d.ShowOpen());
    // A cancelled dialog leaves the name it was given, so callers can keep the earlier value
    // without saving it.
    EXPECT_EQ(d.FileName, u"antes");
}

TEST_F(Forms, ModelessFormsStayShownUntilHidden) {
    Form f;
    f.caption = u"Proceso";
    f.setInnerSize(4935, 1770);
    f.topMost = true;
    Control& msg = f.add(ControlKind::Label, u"LblMensaje");
    Control& cancel = f.add(ControlKind::Button, u"cmdCancelar");
    int clicks = 0;
    cancel.onClick = [&] { ++clicks; };
    f.showModeless();
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(f.modal());
    // The label comes first but takes no focus, so the button has it.
    EXPECT_EQ(f.focused(), &cancel);
    msg.caption = u"Leyendo datos";
    f.refresh();
    doEvents();
    f.click(cancel);
    EXPECT_EQ(clicks, 1);
    // Only modal shows are recorded there.
    EXPECT_TRUE(scripted->modalShown.empty());
    f.hide();
    EXPECT_FALSE(f.visible());
    f.click(cancel);  // a hidden form's buttons still run when the owner clicks them
    EXPECT_EQ(clicks, 2);
}

TEST_F(Forms, CentringUsesTheScreenAndTheOuterSize) {
    // 1024 by 768 pixels are 15360 by 11520 twips, so the first form lands at left 2640 and top
    // 4530.
    scripted->screenSize = {pixelsToTwips(1024), pixelsToTwips(768)};
    Form f;
    f.width = 10080;
    f.height = 2460;
    f.centre();
    EXPECT_EQ(f.left, (15360 - 10080) / 2);
    EXPECT_EQ(f.top, (11520 - 2460) / 2);
    // From here width and height are the outer size that follows from this inner one. The expected
    // left is therefore worked out from f.width and not from 4935.
    f.setInnerSize(4935, 1770);
    EXPECT_EQ(f.innerWidth(), 4935);
    EXPECT_EQ(f.innerHeight(), 1770);
    f.centreOn({4000, 1000});  // larger than the screen: off its top-left
    EXPECT_EQ(f.left, (4000 - f.width) / 2);
    // The inner height of 1770 already exceeds the area's 1000, so the top is negative and is not
    // clamped to 0.
    EXPECT_LT(f.top, 0);
}

TEST_F(Forms, TheFileDialogFillsTheRowOrLeavesItAsItWas) {
    sample::RowsDialog dlg({{u"SFC", u"Fichero"}}, {});
    // One answer for each time the dialog is opened: a path, then nullopt for a cancel. After
    // these the dialog counts as cancelled.
    scripted->files = {Str(u"/datos/entrada.txt"), std::nullopt};
    scripted->whileModal = [&](Form& f) {
        Control& txt = f.at(u"txtEntradaParametro", 1);
        txt.setText(u"previo");
        f.click(f.at(u"cmdEscogerFichero", 1));
        EXPECT_EQ(txt.text(), u"/datos/entrada.txt");
        f.click(f.at(u"cmdEscogerFichero", 1));  // cancelled
        EXPECT_EQ(txt.text(), u"/datos/entrada.txt");
        f.click(f.at(u"cmdEscogerFichero", 1));  // script used up: cancelled
        EXPECT_EQ(txt.text(), u"/datos/entrada.txt");
        f.click(f.at(u"cmdAceptar"));
    };
    dlg.run();
    // The two cancelled dialogs are recorded as well, including the one past the end of the
    // script.
    ASSERT_EQ(scripted->fileAsks.size(), 3u);
    EXPECT_EQ(scripted->fileAsks[0].title, u"Seleccione un Archivo");
    EXPECT_EQ(scripted->fileAsks[0].filter, u"*.*");
    EXPECT_EQ(dlg.values, (std::vector<std::pair<Str, Str>>{{u"A1", u"/datos/entrada.txt"}}));
}

TEST(FileFilters, SplitIntoDescriptionsAndPatterns) {
    using Entries = std::vector<std::pair<Str, Str>>;
    struct Case {
        Str filter;
        Entries entries;
    };
    const Case cases[] = {
        {u"*.*", {{u"", u"*.*"}}},
        {u"", {}},
        {u"*.txt;*.dat", {{u"", u"*.txt;*.dat"}}},
        {u"Texto (*.txt)|*.txt|Todos|*.*", {{u"Texto (*.txt)", u"*.txt"}, {u"Todos", u"*.*"}}},
        {u"Datos|*.dat;*.txt", {{u"Datos", u"*.dat;*.txt"}}},
        {u"Texto|*.txt|Sin patrones", {{u"Texto", u"*.txt"}}},
        {u"Vac\u00EDo||Todos|*.*", {{u"Todos", u"*.*"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(fileFilters(c.filter), c.entries) << rt::toUtf8(c.filter);
}

TEST_F(Forms, TheScreensPointerIsTheProcesssAndReachesTheBackend) {
    EXPECT_EQ(mousePointer(), vbDefault);
    setMousePointer(vbHourglass);
    EXPECT_EQ(mousePointer(), vbHourglass);
    EXPECT_EQ(scripted->pointer, vbHourglass);
    // The pointer belongs to the process and would otherwise stay an hourglass for the tests that
    // follow.
    setMousePointer(vbDefault);
    EXPECT_EQ(scripted->pointer, vbDefault);
    EXPECT_EQ(mousePointer(), vbDefault);
}

// Index -1 means no choice, and the text is then empty. An unknown text and an index out of range
// differ: the first leaves the choice alone, the second clears it.
TEST_F(Forms, ListsChooseOnlyTheirOwnEntries) {
    Form f;
    Control& list = f.add(ControlKind::ComboList, u"cbo");
    EXPECT_EQ(list.listIndex(), -1);
    list.setText(u"A:");  // no entries: nothing chosen
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_TRUE(list.text().empty());
    // The last two entries are equal, so choosing by text can be seen to stop at index 1 and not
    // go on to 2.
    list.items = {u"A: [disquete]", u"C: [sistema]", u"C: [sistema]"};
    list.setListIndex(0);
    EXPECT_EQ(list.text(), u"A: [disquete]");
    list.setText(u"C: [sistema]");
    EXPECT_EQ(list.listIndex(), 1);  // the first equal entry
    list.setText(u"c: [SISTEMA]");  // exact only: the choice stays
    EXPECT_EQ(list.listIndex(), 1);
    // Three entries have indexes 0 to 2, so 3 is just past the end.
    list.setListIndex(3);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_TRUE(list.text().empty());
}

}  // namespace
