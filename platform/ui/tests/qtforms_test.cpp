// Forms drawn by Qt: a dialog made from templates shown modal (offscreen),
// answered by a timer acting as the user through the widgets; and, under a
// real X server (xvfb-run), a screenshot of it that is not blank.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <set>

#include "sample_form.h"
#include "testsupport/files.h"
#include "ui/forms.h"
#include "ui/msgbox.h"
#include "ui/qtapp.h"
#include "ui/qtforms.h"

namespace {

using namespace ui;

class QtFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qtApp());
        previous = setFormBackend(std::make_shared<QtForms>());
    }
    void TearDown() override { setFormBackend(previous); }
    std::shared_ptr<FormBackend> previous;
};

// Runs `step` once the form's window is shown, from the event loop.
void whenShown(Form& form, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, &form, step] {
        QWidget* w = qtWidgetOf(form);
        if (!w || !w->isVisible()) return;
        // The window manager activates the window a little later.
        if (!w->isActiveWindow() && ++*ticks < 100) return;
        timer->stop();
        timer->deleteLater();
        step();
        // A step that failed half-way must not leave the test waiting.
        if (form.visible() && form.modal()) {
            ADD_FAILURE() << "the form was still shown after the step";
            form.hide();
        }
    });
    timer->start();
}

void typeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

QRect twipRect(const Control& c) {
    return QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15);
}

TEST_F(QtFormsTest, AModalFormFromTemplatesIsAnsweredThroughItsWidgets) {
    sample::RowsDialog dlg({{u"TXT", u"Nombre"}, {u"SFC", u"Fichero"}, {u"PRI", u"Impresora"}}, {u"PDF", u"Laser"});
    Form& f = dlg.form;
    f.topMost = true;
    f.at(u"txtEntradaParametro", 1).setText(u"previo");
    bool ran = false;
    whenShown(f, [&] {
        ran = true;
        QWidget* window = qtWidgetOf(f);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Filas "));
        EXPECT_TRUE(window->isModal());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(window->size(), QSize(f.innerWidth() / 15, f.innerHeight() / 15));
        // Centred: the window's place is the form's, in pixels.
        EXPECT_EQ(window->pos(), QPoint(f.left / 15, f.top / 15));

        // Each control kind, placed in twips (rows inside the frame).
        struct Expect {
            const char16_t* name;
            int16_t index;
            const char* qtClass;
        };
        const Expect kinds[] = {
            {u"lblTitulo", -1, "QLabel"},           {u"fra", -1, "QGroupBox"},
            {u"txtEntradaParametro", 1, "QLineEdit"}, {u"cmdEscogerFichero", 2, "QPushButton"},
            {u"cboLista", 3, "QComboBox"},           {u"cmdAceptar", -1, "QPushButton"},
        };
        for (const Expect& k : kinds) {
            const Control& c = f.at(k.name, k.index);
            QWidget* w = qtWidgetOf(f, &c);
            ASSERT_TRUE(w) << rt::toUtf8(k.name);
            EXPECT_TRUE(w->inherits(k.qtClass)) << rt::toUtf8(k.name);
            EXPECT_EQ(w->geometry(), twipRect(c)) << rt::toUtf8(k.name);
            EXPECT_TRUE(w->isVisible()) << rt::toUtf8(k.name);
        }
        QWidget* frame = qtWidgetOf(f, &f.at(u"fra"));
        EXPECT_EQ(qtWidgetOf(f, &f.at(u"cboLista", 3))->parentWidget(), frame);
        // The templates are there, hidden.
        EXPECT_FALSE(qtWidgetOf(f, &f.at(u"txtEntradaParametro", 0))->isVisible());
        // The title label: bold Arial (or its twin), light yellow, centred.
        auto* title = static_cast<QLabel*>(qtWidgetOf(f, &f.at(u"lblTitulo")));
        EXPECT_TRUE(title->font().bold());
        EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 9.75);
        EXPECT_EQ(title->palette().color(QPalette::Window), QColor(255, 255, 192));
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
        // The picture button shows its picture; the list only lets the user pick.
        auto* pick = static_cast<QPushButton*>(qtWidgetOf(f, &f.at(u"cmdEscogerFichero", 2)));
        EXPECT_FALSE(pick->icon().isNull());
        auto* list = static_cast<QComboBox*>(qtWidgetOf(f, &f.at(u"cboLista", 3)));
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentText(), QStringLiteral("PDF"));

        // The first of the tab order has the focus, its text selected.
        auto* first = static_cast<QLineEdit*>(qtWidgetOf(f, &f.at(u"txtEntradaParametro", 1)));
        EXPECT_EQ(f.focused(), &f.at(u"txtEntradaParametro", 1));
        EXPECT_EQ(first->selectedText(), QStringLiteral("previo"));
        // Typing replaces the selection and reaches the form.
        typeInto(first, QStringLiteral("Juan"));
        EXPECT_EQ(f.at(u"txtEntradaParametro", 1).text(), u"Juan");
        // Tab goes by the form's order: text box 2, its button, the list.
        pressKey(first, Qt::Key_Tab);
        EXPECT_EQ(f.focused(), &f.at(u"txtEntradaParametro", 2));
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(f.focused(), &f.at(u"cmdEscogerFichero", 2));
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(f.focused(), &f.at(u"cboLista", 3));
        EXPECT_EQ(QApplication::focusWidget(), list);
        // Choosing in the list.
        list->setCurrentIndex(1);
        emit list->activated(1);
        EXPECT_EQ(f.at(u"cboLista", 3).text(), u"Laser");
        // Enter on the list presses the default button, Aceptar.
        pressKey(list, Qt::Key_Return);
    });
    dlg.run();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dlg.accepted);
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(qtWidgetOf(f)->isVisible());
    EXPECT_EQ(dlg.values,
              (std::vector<std::pair<Str, Str>>{{u"A1", u"Juan"}, {u"A2", u""}, {u"A3", u"Laser"}}));
}

TEST_F(QtFormsTest, ALabelShowsItsCaptionAsWritten) {
    // Captions come from files (a parameter definition's label): markup in
    // one is shown, never followed, or a pipe named as its image would hold
    // the form.
    testsupport::TempDir dir("qtforms-label");
    const std::string pipe = dir.host("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Str caption = u"<b>Datos</b> <img src=\"" + rt::fromUtf8(pipe) + u"\">";
    sample::RowsDialog dlg({{u"TXT", caption}}, {});
    Form& f = dlg.form;
    bool ran = false;
    whenShown(f, [&] {
        ran = true;
        auto* l = static_cast<QLabel*>(qtWidgetOf(f, &f.at(u"lblEntradaTexto", 1)));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(l->text(), QString::fromStdU16String(caption + u":"));
        f.hide();
    });
    f.showModal();
    EXPECT_TRUE(ran);
}

TEST_F(QtFormsTest, TheCloseBoxAndEscapeEndTheModalShow) {
    for (int how = 0; how < 2; ++how) {
        sample::RowsDialog dlg({{u"TXT", u"A"}}, {});
        whenShown(dlg.form, [&] {
            QWidget* window = qtWidgetOf(dlg.form);
            if (how == 0) window->close();
            else pressKey(window, Qt::Key_Escape);
        });
        dlg.run();
        EXPECT_FALSE(dlg.accepted) << how;
        EXPECT_FALSE(dlg.form.visible()) << how;
    }
}

// The patterns a filter of the dialog matches: those in its last
// parentheses, or the filter itself.
QStringList patternsOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const QString list = filter.endsWith(QLatin1Char(')')) && open >= 0 ? filter.mid(open + 1, filter.size() - open - 2)
                                                                          : filter;
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(QtFormsTest, TheFileDialogAnswersTheChosenFileOrLeavesTheTextAsItWas) {
    const QString existing = QString::fromUtf8(UI_TEST_DATA_FILE);
    testsupport::TempDir folder("ui");
    // A file the run will make, such as a new error log.
    const QString fresh = QString::fromStdString(folder.host("NUEVO.LOG"));
    struct Case {
        const char* what;
        QString chosen;  // empty: cancelled
    };
    for (const Case& c : {Case{"existing", existing}, Case{"new", fresh}, Case{"cancelled", QString()}}) {
        const bool accept = !c.chosen.isEmpty();
        const QString chosen = c.chosen;
        sample::RowsDialog dlg({{u"SFC", u"Fichero"}}, {});
        Form& f = dlg.form;
        f.at(u"txtEntradaParametro", 1).setText(u"previo");
        QString title, filters;
        bool everyName = false;
        // Gone with this round, whose texts it writes.
        QPointer<QTimer> answering;
        whenShown(f, [&] {
            // Answers whatever modal window is up until the file dialog is
            // gone; gives up (cancelling) rather than hang.
            auto* answer = new QTimer;
            answering = answer;
            answer->setInterval(20);
            auto tries = std::make_shared<int>(0);
            QObject::connect(answer, &QTimer::timeout, [&, answer, tries] {
                QWidget* top = QApplication::activeModalWidget();
                ++*tries;
                if (auto* fd = qobject_cast<QFileDialog*>(top)) {
                    if (title.isEmpty()) {
                        title = fd->windowTitle();
                        filters = fd->nameFilters().join(QLatin1Char('|'));
                        // "*.*" is every file, one without a dot too.
                        everyName = QDir::match(patternsOf(fd->selectedNameFilter()), QStringLiteral("TRANSMIN"));
                    }
                    if (accept && *tries < 200) {
                        // Typed as a user would: selectFile() leaves a
                        // name field that has the focus alone.
                        fd->selectFile(chosen);
                        if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                            name->setText(chosen);
                        // Queued: a warning the dialog raises is then
                        // answered here too.
                        QMetaObject::invokeMethod(static_cast<QDialog*>(fd), &QDialog::accept, Qt::QueuedConnection);
                    } else {
                        fd->reject();
                    }
                } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
                    ADD_FAILURE() << box->text().toStdString();
                    box->done(0);
                } else {
                    // A file dialog still up behind another window: given
                    // up on in the end, never left waiting.
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                            if (*tries > 300) fd->reject();
                            return;
                        }
                    if (!title.isEmpty() || *tries > 500) {
                        answer->stop();
                        answer->deleteLater();
                    }
                }
            });
            answer->start();
            static_cast<QPushButton*>(qtWidgetOf(f, &f.at(u"cmdEscogerFichero", 1)))->click();
            f.click(f.at(u"cmdAceptar"));
        });
        dlg.run();
        delete answering.data();
        EXPECT_EQ(title, QStringLiteral("Seleccione un Archivo")) << c.what;
        EXPECT_EQ(filters, QStringLiteral("*.* (*)")) << c.what;
        EXPECT_TRUE(everyName) << c.what;
        ASSERT_EQ(dlg.values.size(), 1u) << c.what;
        const QString got = QString::fromUtf16(dlg.values[0].second.data(), qsizetype(dlg.values[0].second.size()));
        if (accept) EXPECT_EQ(QFileInfo(got).absoluteFilePath(), QFileInfo(chosen).absoluteFilePath()) << c.what;
        else EXPECT_EQ(got, QStringLiteral("previo")) << c.what;
    }
    // Choosing a name makes no file.
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(QtFormsTest, AModelessFormRedrawsAtRefreshAndTakesClicksAtDoEvents) {
    Form f;
    f.caption = u"Proceso";
    f.setInnerSize(4935, 1770);
    f.topMost = true;
    f.showInTaskbar = false;
    f.controlBox = false;
    f.mousePointer = vbHourglass;
    Control& msg = f.add(ControlKind::Label, u"LblMensaje");
    msg.left = 780, msg.top = 555, msg.width = 3945, msg.height = 210;
    msg.foreColour = 0x0000C0;
    msg.caption = u"Leyendo datos";
    Control& cancel = f.add(ControlKind::Button, u"cmdCancelar");
    cancel.left = 3510, cancel.top = 960, cancel.width = 1245, cancel.height = 375;
    cancel.caption = u"&Cancelar";
    int clicks = 0;
    cancel.onClick = [&] { ++clicks; };
    f.centre();
    f.showModeless();  // returns at once
    QWidget* window = qtWidgetOf(f);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // The hourglass over the window, the arrow over the button.
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    auto* button = static_cast<QPushButton*>(qtWidgetOf(f, &cancel));
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
    auto* label = static_cast<QLabel*>(qtWidgetOf(f, &msg));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 192));

    msg.caption = u"Imprimiendo";
    EXPECT_EQ(label->text(), QStringLiteral("Leyendo datos"));  // not yet drawn
    f.refresh();
    EXPECT_EQ(label->text(), QStringLiteral("Imprimiendo"));
    // A click waits in the queue until the work lets events run.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    EXPECT_EQ(clicks, 0);
    doEvents();
    EXPECT_EQ(clicks, 1);
    f.hide();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtFormsTest, ABoxRaisedUnderATopMostWindowIsKeptAboveIt) {
    Form f;
    f.caption = u"Proceso";
    f.setInnerSize(4935, 1770);
    f.topMost = true;
    f.showModeless();
    bool onTop = false, seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer.stop();
            seen = true;
            onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
            box->button(QMessageBox::No)->click();
        }
    });
    timer.start();
    EXPECT_EQ(QtBackend().show(u"\u00BFCancelar?", vbYesNo + vbQuestion, u"Proceso"), vbNo);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(onTop);
    f.hide();
}

TEST_F(QtFormsTest, TheWaitPointerCoversTheProcessUntilReset) {
    setMousePointer(vbHourglass);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setMousePointer(vbHourglass);  // once is enough to undo
    setMousePointer(vbDefault);
    EXPECT_FALSE(QApplication::overrideCursor());
    setMousePointer(vbArrow);
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Under xvfb-run (see CMakeLists.txt) the form is drawn on a real X server
// and the screen is photographed.
TEST_F(QtFormsTest, ScreenshotUnderXvfbIsNotBlank) {
    if (!std::getenv("M817_XVFB_SCREENSHOT")) GTEST_SKIP() << "runs under xvfb-run as ui_form_screenshot";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    sample::RowsDialog dlg({{u"TXT", u"Nombre"}, {u"SFC", u"Fichero"}, {u"PRI", u"Impresora"}}, {u"PDF"});
    dlg.form.at(u"txtEntradaParametro", 1).setText(u"Juan");
    QImage shot;
    whenShown(dlg.form, [&] {
        // Let the X server map and draw the window first.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        QWidget* window = qtWidgetOf(dlg.form);
        shot = window->screen()->grabWindow(0).toImage().copy(window->frameGeometry());
        dlg.form.click(dlg.form.at(u"cmdCancelar"));
    });
    dlg.run();
    ASSERT_FALSE(shot.isNull());
    // Kept for a look when asked.
    if (const char* out = std::getenv("M817_SCREENSHOT_OUT")) shot.save(QString::fromUtf8(out));
    const QSize inner(dlg.form.innerWidth() / 15, dlg.form.innerHeight() / 15);
    EXPECT_GE(shot.width(), inner.width());
    EXPECT_GE(shot.height(), inner.height());
    std::set<QRgb> colours;
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
            colours.insert(p);
            if (p == 0xFFFFC0) ++yellow;
        }
    // Text, edges and fields: many colours; the title's light yellow band
    // covers most of its label.
    EXPECT_GT(colours.size(), 8u);
    EXPECT_GT(yellow, (9825 / 15) * (315 / 15) / 2);
}

}  // namespace
