// One table of box styles, shown by the console backend and by the Qt one
// (offscreen, answered by a timer): the buttons, the icon, the default
// button, and the answer each button gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "ui/msgbox.h"
#include "ui/qtapp.h"

namespace {

using namespace ui;

struct Style {
    int32_t style;
    std::vector<std::string> buttons;  // as shown, in order
    std::vector<int32_t> answers;      // what each button answers
    const char* icon;                  // console's icon name, "" for none
    QMessageBox::Icon qtIcon;
    int defaultIndex;
};

const std::vector<Style>& styles() {
    static const std::vector<Style> table = {
        {vbOKOnly, {"OK"}, {vbOK}, "", QMessageBox::NoIcon, 0},
        {vbOKCancel + vbCritical, {"OK", "Cancel"}, {vbOK, vbCancel}, "Critical", QMessageBox::Critical, 0},
        {vbOKCancel + vbDefaultButton2, {"OK", "Cancel"}, {vbOK, vbCancel}, "", QMessageBox::NoIcon, 1},
        {vbAbortRetryIgnore + vbExclamation + vbDefaultButton3, {"Abort", "Retry", "Ignore"},
         {vbAbort, vbRetry, vbIgnore}, "Exclamation", QMessageBox::Warning, 2},
        {vbYesNoCancel + vbQuestion + vbDefaultButton2, {"Yes", "No", "Cancel"}, {vbYes, vbNo, vbCancel},
         "Question", QMessageBox::Question, 1},
        {vbYesNo + vbInformation, {"Yes", "No"}, {vbYes, vbNo}, "Information", QMessageBox::Information, 0},
        {vbYesNo + vbQuestion + vbDefaultButton3, {"Yes", "No"}, {vbYes, vbNo}, "Question", QMessageBox::Question, 0},
        {vbRetryCancel + vbCritical + vbDefaultButton2, {"Retry", "Cancel"}, {vbRetry, vbCancel}, "Critical",
         QMessageBox::Critical, 1},
        {7 + vbInformation, {"OK"}, {vbOK}, "Information", QMessageBox::Information, 0},  // unknown buttons
    };
    return table;
}

QMessageBox::StandardButton qtButton(int32_t answer) {
    switch (answer) {
        case vbOK: return QMessageBox::Ok;
        case vbCancel: return QMessageBox::Cancel;
        case vbAbort: return QMessageBox::Abort;
        case vbRetry: return QMessageBox::Retry;
        case vbIgnore: return QMessageBox::Ignore;
        case vbYes: return QMessageBox::Yes;
        default: return QMessageBox::No;
    }
}

TEST(BoxStyles, OnTheConsole) {
    for (const Style& s : styles()) {
        std::ostringstream out;
        ConsoleBackend console(&out);
        EXPECT_EQ(console.show(u"Texto", s.style, u"T"), s.answers[s.defaultIndex]) << s.style;
        std::string head = "--- T";
        if (*s.icon) head += std::string(" (") + s.icon + ")";
        std::string buttons;
        for (size_t i = 0; i < s.buttons.size(); ++i)
            buttons += int(i) == s.defaultIndex ? "[" + s.buttons[i] + "] " : s.buttons[i] + " ";
        EXPECT_EQ(out.str(), head + " ---\nTexto\n" + buttons + "-> " + s.buttons[s.defaultIndex] + "\n") << s.style;
    }
}

// Shows a box through the Qt backend; while it is up, `whileShown` sees it
// and answers it.
int32_t showQt(int32_t style, const Str& prompt, const Str& title, std::function<void(QMessageBox&)> whileShown) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer.stop();
            seen = true;
            whileShown(*box);
        }
    });
    timer.start();
    const int32_t answer = QtBackend().show(prompt, style, title);
    EXPECT_TRUE(seen);
    return answer;
}

TEST(BoxStyles, InQt) {
    ASSERT_TRUE(qtApp());
    for (const Style& s : styles()) {
        for (size_t pick = 0; pick < s.buttons.size(); ++pick) {
            const int32_t answer = showQt(s.style, u"L\u00EDnea 1\r\nL\u00EDnea 2", u"[CONTR10]", [&](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("[CONTR10]"));
                EXPECT_EQ(box.text(), QString::fromUtf8("L\xc3\xadnea 1\nL\xc3\xadnea 2"));
                EXPECT_EQ(box.icon(), s.qtIcon) << s.style;
                QMessageBox::StandardButtons expected;
                for (int32_t a : s.answers) expected |= qtButton(a);
                EXPECT_EQ(box.standardButtons(), expected) << s.style;
                EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(qtButton(s.answers[s.defaultIndex]))) << s.style;
                box.button(qtButton(s.answers[pick]))->click();
            });
            EXPECT_EQ(answer, s.answers[pick]) << s.style << " button " << pick;
        }
    }
}

TEST(BoxStyles, InQtTheTextIsShownAsWritten) {
    // A box's text often carries a name or a value from a file: markup in
    // it is shown, never followed (an image named in it would be read, and
    // a pipe or a device named so would hold the box or fill the memory).
    ASSERT_TRUE(qtApp());
    char folder[] = "/tmp/m817-box-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string pipe = std::string(folder) + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string prompt = "<b>Nombre</b> <img src=\"" + pipe + "\"> no permitido";
    const int32_t answer = showQt(vbOKOnly, rt::fromUtf8(prompt), u"T", [&](QMessageBox& box) {
        EXPECT_EQ(box.text(), QString::fromStdString(prompt));
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(answer, vbOK);
    ::unlink(pipe.c_str());
    ::rmdir(folder);
}

TEST(BoxStyles, InQtEnterAnswersTheDefaultAndEscapeCancels) {
    ASSERT_TRUE(qtApp());
    struct Case {
        int32_t style;
        int key;
        int32_t answer;
    };
    const Case cases[] = {
        {vbYesNoCancel + vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbOKCancel + vbDefaultButton2, Qt::Key_Return, vbCancel},
        {vbRetryCancel, Qt::Key_Return, vbRetry},
        {vbYesNoCancel, Qt::Key_Escape, vbCancel},
        {vbOKCancel, Qt::Key_Escape, vbCancel},
        {vbOKOnly, Qt::Key_Escape, vbOK},
    };
    for (const Case& c : cases) {
        const int32_t answer = showQt(c.style, u"?", u"T", [&](QMessageBox& box) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(&box, &press);
            // Enter presses the default button; a box that took no key is
            // closed so the test never hangs.
            QTimer::singleShot(200, &box, [&box] { box.done(0); });
        });
        EXPECT_EQ(answer, c.answer) << c.style << " key " << c.key;
    }
}

}  // namespace
