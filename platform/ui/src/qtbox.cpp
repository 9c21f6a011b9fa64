// The Qt message box.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "rt/text.h"
#include "ui/msgbox.h"
#include "qtapp_impl.h"
#include "ui/qtapp.h"

namespace ui {

namespace {

struct Button {
    QMessageBox::StandardButton qt;
    int32_t answer;
};

// The buttons of each style, in the order shown.
std::vector<Button> buttonsOf(int32_t style) {
    using B = QMessageBox;
    switch (style & 0xF) {
        case vbOKCancel: return {{B::Ok, vbOK}, {B::Cancel, vbCancel}};
        case vbAbortRetryIgnore: return {{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}};
        case vbYesNoCancel: return {{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}};
        case vbYesNo: return {{B::Yes, vbYes}, {B::No, vbNo}};
        case vbRetryCancel: return {{B::Retry, vbRetry}, {B::Cancel, vbCancel}};
        default: return {{B::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int32_t style) {
    switch (style & 0xF0) {
        case vbCritical: return QMessageBox::Critical;
        case vbQuestion: return QMessageBox::Question;
        case vbExclamation: return QMessageBox::Warning;
        case vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// The system breaks its prompts with CR LF.
QString toQt(const Str& s) {
    QString q = QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

}  // namespace

int32_t QtBackend::show(const Str& prompt, int32_t style, const Str& title) {
    // Nobody could answer a box drawn offscreen.
    if (!qtApp() || detail::qtWithoutDisplay()) return ConsoleBackend().show(prompt, style, title);
    const std::vector<Button> buttons = buttonsOf(style);
    const int32_t def = defaultAnswer(style);

    // Owned by the window in front, and above a window kept on top, so the
    // box is never hidden behind the program's own windows.
    QMessageBox box(iconOf(style), toQt(title), QString(), QMessageBox::NoButton, QApplication::activeWindow());
    // Plain text, as the platform's boxes show it: a name or a value from a
    // file in it must not be taken for markup, whose images would be read.
    box.setTextFormat(Qt::PlainText);
    box.setText(toQt(prompt));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons) set |= b.qt;
    box.setStandardButtons(set);
    for (const Button& b : buttons) {
        if (b.answer == def) box.setDefaultButton(b.qt);
        if (b.answer == vbCancel || buttons.size() == 1) box.setEscapeButton(b.qt);
    }
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Button& b : buttons)
        if (b.qt == pressed) return b.answer;
    return def;
}

}  // namespace ui
