// The parameter dialog drawn by Qt: shown modal by the manager and answered
// through its widgets as a user would (offscreen); and, under a real X
// server (xvfb-run), a screenshot of it that is not blank.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "clsGestorParametros.h"
#include "params_test_util.h"
#include "print/recording.h"
#include "testsupport/files.h"
#include "ui/forms.h"
#include "ui/qtapp.h"

using namespace paramstest;

namespace {

// Runs `step` from the event loop once the dialog's window is up and active.
void whenShown(std::function<void(QWidget*)> step) {
    // The timer has no parent and is freed by its own handler. whenShown has to be called before
    // the modal call, which blocks until the dialog closes; the timer fires from the event loop
    // running meanwhile.
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, step] {
        QWidget* w = QApplication::activeModalWidget();
        const bool up = w && w->isVisible() && w->isActiveWindow();
        // Gives up waiting after 250 ticks of 20 ms, about 5 seconds. A modal window that is there
        // but not active then still gets the step; without one the test fails below.
        if (!up && ++*ticks < 250) return;
        // Stopped before the step runs, since a step may run its own event loop, as the screenshot
        // does, and would otherwise be started again from inside it.
        timer->stop();
        timer->deleteLater();
        if (!w) {
            ADD_FAILURE() << "the dialog was never shown";
            return;
        }
        step(w);
        // Without this close, a step that ended early on a failed ASSERT would leave the modal
        // call waiting. Comparing with the active modal widget first avoids touching w if the step
        // destroyed it.
        if (QApplication::activeModalWidget() == w && w->isVisible()) {
            ADD_FAILURE() << "the dialog was still shown after the step";
            w->close();
        }
    });
    timer->start();
}

// The visible widgets of a kind, top to bottom.
template <class W>
std::vector<W*> shown(QWidget* window) {
    std::vector<W*> out;
    for (W* w : window->findChildren<W*>())
        if (w->isVisible()) out.push_back(w);
    // findChildren gives child order, not screen order. y() is relative to the parent, so the
    // result is top to bottom among widgets of one parent.
    std::sort(out.begin(), out.end(), [](W* a, W* b) { return a->y() < b->y(); });
    return out;
}

QPushButton* button(QWidget* window, const QString& text) {
    for (QPushButton* b : shown<QPushButton>(window))
        if (b->text() == text) return b;
    return nullptr;
}

// The events carry the character as their text, with key code 0; sendEvent delivers them at once,
// so the widget has handled them on return.
void typeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The fourth field is the key in the INI file, as FICHERODATOS is for F_DATOS. The SFC row adds a
// picking button beside its text box.
const char kThreeRows[] =
    "S|TXT|Parametros|IDIOMA|IDIOMA|1|Idioma|C|TXT\r\n"
    "S|TXT|Parametros|FICHERODATOS|F_DATOS|2|Fichero de datos|DATOS817.TXT|SFC\r\n"
    "N|TXT|Parametros|IMPRESORA|IMPRESORA|3|Impresora|$(PRINTER)|PRI\r\n";

class ParamsQt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::qtApp());
        // The former backend is kept so that TearDown can put it back for later tests.
        previous = ui::setFormBackend(std::make_shared<ui::QtForms>());
        const auto file = dir.write("PAR_ENTRADA.TXT", kThreeRows);
        gestor->strFicheroParametros(sys(file));
        gestor->strFicheroINI(sys(ini));
        ASSERT_TRUE(gestor->booInicializar());
    }
    void TearDown() override { ui::setFormBackend(previous); }

    std::shared_ptr<ui::FormBackend> previous;
    print::TestPrinters printers{{print::TestPrinter{u"Oficina"}, print::TestPrinter{u"PDF"}}};
    testsupport::TempDir dir{"params"};
    std::filesystem::path ini = dir.path() / "KX_PAR.INI";
    rt::Ref<clsGestorParametros> gestor = rt::makeRef<clsGestorParametros>();
};

TEST_F(ParamsQt, AnsweredThroughItsWidgets) {
    testsupport::writeFile(ini, "[Parametros]\r\nIDIOMA=E\r\n");
    bool ran = false;
    whenShown([&](QWidget* window) {
        ran = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Valdomar - Módulo de Impresión Modelo 817 "));
        // 2750 twips high outside, less the frame and title bar inside.
        EXPECT_EQ(window->size(), QSize((10080 - 90) / 15, (2750 - 390) / 15));
        const auto edits = shown<QLineEdit>(window);
        const auto lists = shown<QComboBox>(window);
        ASSERT_EQ(edits.size(), 2u);
        ASSERT_EQ(lists.size(), 1u);
        // Rows inside the frame, at their tops.
        EXPECT_EQ(edits[0]->geometry(), QRect(3330 / 15, 300 / 15, 4605 / 15, 315 / 15));
        // Rows are 450 twips apart, at 15 twips to the pixel: tops at 20, 50 and 80.
        EXPECT_EQ(edits[1]->geometry(), QRect(3330 / 15, 750 / 15, 4605 / 15, 315 / 15));
        EXPECT_EQ(lists[0]->geometry(), QRect(3330 / 15, 1200 / 15, 4605 / 15, 315 / 15));
        EXPECT_TRUE(qobject_cast<QGroupBox*>(lists[0]->parentWidget()));
        // The INI value E wins over the row's default C; FICHERODATOS is missing there and shows
        // its default.
        EXPECT_EQ(edits[0]->text(), QStringLiteral("E"));
        EXPECT_EQ(edits[1]->text(), QStringLiteral("DATOS817.TXT"));
        EXPECT_FALSE(lists[0]->isEditable());
        EXPECT_EQ(lists[0]->count(), 2);
        EXPECT_EQ(lists[0]->currentText(), QStringLiteral("Oficina"));
        QPushButton* pick = nullptr;
        // The picking button has an icon and no text, which tells it from the others.
        for (QPushButton* b : shown<QPushButton>(window))
            if (b->text().isEmpty()) pick = b;
        ASSERT_TRUE(pick);
        EXPECT_FALSE(pick->icon().isNull());
        EXPECT_EQ(pick->geometry(), QRect(7980 / 15, 750 / 15, 495 / 15, 315 / 15));
        QStringList labels;
        for (QLabel* l : shown<QLabel>(window)) labels << l->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("Idioma:")));
        EXPECT_TRUE(labels.contains(QStringLiteral("Fichero de datos:")));
        EXPECT_TRUE(labels.contains(QStringLiteral("Impresora:")));

        // The first text box has the focus, its text selected: typing
        // replaces it.
        EXPECT_EQ(QApplication::focusWidget(), edits[0]);
        EXPECT_EQ(edits[0]->selectedText(), QStringLiteral("E"));
        typeInto(edits[0], QStringLiteral("C"));
        lists[0]->setCurrentIndex(1);
        // Qt emits activated for a choice by the user, not for setCurrentIndex, so it is sent by
        // hand.
        emit lists[0]->activated(1);
        // Enter presses Aceptar.
        pressKey(lists[0], Qt::Key_Return);
    });
    bool aceptado = false;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    // If the manager returned without a dialog, the timer would not have fired to report it; ran
    // catches that.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(testsupport::readAll(ini),
              "[Parametros]\r\nIDIOMA=C\r\nFICHERODATOS=DATOS817.TXT\r\nIMPRESORA=PDF\r\n");
    EXPECT_EQ(textos(*gestor->colValoresParametros()), (std::vector<Str>{u"C", u"DATOS817.TXT", u"PDF"}));
}

TEST_F(ParamsQt, CancelarThroughItsButton) {
    testsupport::writeFile(ini, "[Parametros]\r\nIDIOMA=E\r\n");
    whenShown([&](QWidget* window) {
        typeInto(shown<QLineEdit>(window)[0], QStringLiteral("otro"));
        ASSERT_TRUE(button(window, QStringLiteral("Cancelar")));
        button(window, QStringLiteral("Cancelar"))->click();
    });
    // Starts true so that the manager has to clear it. Cancelling is no failure: the call still
    // answers true, and the typed text does not reach the INI file.
    bool aceptado = true;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(testsupport::readAll(ini), "[Parametros]\r\nIDIOMA=E\r\n");
}

// Under xvfb-run (see CMakeLists.txt) the dialog is drawn on a real X
// server and the screen photographed.
TEST_F(ParamsQt, ScreenshotUnderXvfbIsNotBlank) {
    if (!std::getenv("M817_XVFB_SCREENSHOT")) GTEST_SKIP() << "runs under xvfb-run as params_dialog_screenshot";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QImage shot;
    QSize inner;
    whenShown([&](QWidget* window) {
        // Lets events run for 300 ms so that the window is painted before the grab.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        inner = window->size();
        // Window 0 is the whole screen. The cut to frameGeometry takes in any title bar and
        // borders, so the sizes below are compared as at least the inner ones.
        shot = window->screen()->grabWindow(0).toImage().copy(window->frameGeometry());
        button(window, QStringLiteral("Cancelar"))->click();
    });
    bool aceptado = true;
    ASSERT_TRUE(gestor->booCargarParametros(aceptado));
    ASSERT_FALSE(shot.isNull());
    if (const char* out = std::getenv("M817_SCREENSHOT_OUT")) shot.save(QString::fromUtf8(out));
    EXPECT_GE(shot.width(), inner.width());
    EXPECT_GE(shot.height(), inner.height());
    std::set<QRgb> colours;
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // Drops the alpha byte, so that an opaque 0xFFFFFFC0 compares equal to 0xFFFFC0.
            const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
            colours.insert(p);
            if (p == 0xFFFFC0) ++yellow;
        }
    // Texts, edges and fields give many colours; the title's light yellow
    // band covers most of its label.
    EXPECT_GT(colours.size(), 8u);
    // The label is 655 by 21 pixels, 13755 in all, so more than 6877 have to be yellow.
    EXPECT_GT(yellow, (9825 / 15) * (315 / 15) / 2);
}

}  // namespace
