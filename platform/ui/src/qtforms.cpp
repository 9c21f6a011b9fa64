// The Qt drawing of forms: one dialog window per form, one widget per
// control.  The Form holds the state; the window takes it again after each
// handler, at refresh() and at doEvents(), and forwards what the user does.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <map>
#include <set>

#include "qtapp_impl.h"
#include "ui/forms.h"
#include "ui/qtapp.h"
#include "ui/qtforms.h"

namespace ui {

namespace {

// Both directions pass the length, so a zero unit inside the text does not cut it short.
QString qs(const Str& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
Str us(const QString& s) { return Str(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())); }

// Red is the high byte: 0xFF8000 gives 255, 128, 0.
QColor colour(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QPixmap pixmap(const Picture& p) {
    // Too few pixels for the stated size give a null pixmap instead of a read past the end. The
    // product is taken in size_t, so it cannot overflow int.
    if (p.empty() || p.argb.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) return {};
    QImage img(p.width, p.height, QImage::Format_ARGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            img.setPixel(x, y, p.argb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)]);
    return QPixmap::fromImage(img);
}

// The families the forms name, with their metric twins for machines that
// have only those.
QFont font(const Font& f) {
    QFont q;
    QStringList families{qs(f.name)};
    static const std::pair<const char*, const char*> twins[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Small Fonts", "Liberation Sans"},
    };
    // The family asked for stays in front, and Qt tries a twin only after it. "arial" gives
    // "arial", "Liberation Sans".
    for (const auto& [name, twin] : twins)
        if (families.front().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) families << QLatin1String(twin);
    q.setFamilies(families);
    // Qt needs a point size above zero, so an unset one becomes 8.25.
    q.setPointSizeF(f.size > 0 ? f.size : 8.25);
    q.setBold(f.bold);
    return q;
}

Qt::Alignment alignmentOf(Align a) {
    switch (a) {
        case Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void applyPointer(QWidget* w, int16_t pointer, bool textBox) {
    if (pointer == vbHourglass) w->setCursor(Qt::WaitCursor);
    else if (textBox && pointer == vbDefault) w->setCursor(Qt::IBeamCursor);
    else w->setCursor(Qt::ArrowCursor);
}

class QtFormView;

// The views shown now, so that doEvents() can bring them up to date.
std::set<QtFormView*>& shownViews() {
    // Does not own the views: show() enters one, hide() and the destructor take it out.
    static std::set<QtFormView*> views;
    return views;
}

// Hands closing, Enter, Escape and Tab to the Form in place of QDialog's own handling. QDialog
// would hide the window on Escape without the form knowing. The form is held by reference and must
// outlive the window.
class FormWindow : public QDialog {
public:
    explicit FormWindow(Form& form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        // The form decides; hiding it hides this window.
        if (form_.visible()) form_.close();
    }
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: form_.pressEnter(); return;
            case Qt::Key_Escape: form_.pressEscape(); return;
            default: QDialog::keyPressEvent(e);
        }
    }
    // Tab moves through the form's own order.
    bool focusNextPrevChild(bool next) override {
        // The argument is turned round: Tab passes false, Shift+Tab true. Returning true keeps Qt
        // from moving the focus a second time; update() gives Qt's focus to the control the form
        // chose.
        form_.focusNext(!next);
        return true;
    }

private:
    Form& form_;
};

// Keeps one window and its widgets in step with a Form. State flows from the form to the widgets
// in update(), and user actions flow back through the connections in make() and through
// eventFilter(). The QObject base serves as the context of those connections, so they end with the
// view.
class QtFormView : public FormView, public QObject {
public:
    explicit QtFormView(Form& form) : form_(form), window_(new FormWindow(form)) {
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~QtFormView() override {
        shownViews().erase(this);
        if (loop_) loop_->quit();
        delete window_.data();
    }

    FormWindow* window() { return window_; }

    void update() override {
        // Setting widgets can raise events that lead back here; the flag stops that recursion, and
        // also keeps eventFilter() from reporting focus changes made by the view.
        if (syncing_ || !window_) return;
        syncing_ = true;
        syncWindow();
        std::set<Control*> present;
        for (Control* c : form_.controls()) present.insert(c);
        for (auto it = widgets_.begin(); it != widgets_.end();) {
            // The key is compared but not followed, as the control may no longer exist.
            if (!present.count(it->first)) {
                // Deleting a frame's widget deletes the widgets inside it too. Their QPointers
                // turn null, and sync() makes new ones for controls still on the form.
                delete it->second.widget.data();
                it = widgets_.erase(it);
            } else {
                ++it;
            }
        }
        // Frames first, so their controls find them.
        for (Control* c : form_.controls())
            if (c->kind() == ControlKind::Frame) sync(*c);
        for (Control* c : form_.controls())
            if (c->kind() != ControlKind::Frame) sync(*c);
        // Done last, when the widgets exist and have their visibility. Before the window is up
        // none is visible, so this does nothing then.
        if (Control* f = form_.focused()) {
            auto it = widgets_.find(f);
            if (it != widgets_.end() && it->second.widget && it->second.widget->isVisible() &&
                !it->second.widget->hasFocus())
                it->second.widget->setFocus(Qt::OtherFocusReason);
        }
        syncing_ = false;
    }

    // Returns when hide() quits the loop, which is how a form hidden by its own handler ends the
    // wait.
    void runModal() {
        window_->setWindowModality(Qt::ApplicationModal);
        show();
        QEventLoop loop;
        loop_ = &loop;
        // The form may have been hidden while it was being shown. A quit() before exec() has no
        // effect, so entering the loop then would wait for a hide that has already happened.
        if (form_.visible()) loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }

    void show() {
        // Filled before it is shown, so the window appears with its size and contents in place.
        update();
        shownViews().insert(this);
        window_->show();
        window_->raise();
        window_->activateWindow();
        update();  // focus once the window is up
    }

    void hide() {
        shownViews().erase(this);
        if (window_) window_->hide();
        if (loop_) loop_->quit();
    }

    // For tests and screenshots: the widget that draws a control.
    QWidget* widgetOf(const Control* c) {
        auto it = widgets_.find(const_cast<Control*>(c));
        return it == widgets_.end() ? nullptr : it->second.widget.data();
    }

private:
    // kind is what the widget was made for, and the casts in sync() depend on it. The pointer
    // turns null when Qt deletes the widget along with its parent.
    struct Entry {
        ControlKind kind;
        QPointer<QWidget> widget;
    };

    void syncWindow() {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_.controlBox) flags |= Qt::WindowCloseButtonHint;
        if (form_.topMost) flags |= Qt::WindowStaysOnTopHint;
        if (!form_.showInTaskbar) flags |= Qt::Tool;
        if (form_.fixedBorder) flags |= Qt::MSWindowsFixedSizeDialogHint;
        // Qt adds flags of its own, and setting them hides a shown window.
        if (!flagsSet_ || flags != flags_) {
            // Shows the window again only if it was up, so a first update() does not bring it up
            // early.
            const bool wasVisible = window_->isVisible();
            window_->setWindowFlags(flags);
            flags_ = flags;
            flagsSet_ = true;
            if (wasVisible) window_->show();
        }
        window_->setWindowTitle(qs(form_.caption));
        // Qt sizes a window without its frame, hence the form's inner measures; move() below
        // places the corner with the frame.
        const QSize inner(twipsToPixels(form_.innerWidth()), twipsToPixels(form_.innerHeight()));
        if (form_.fixedBorder) window_->setFixedSize(inner);
        else window_->resize(inner);
        window_->move(twipsToPixels(form_.left), twipsToPixels(form_.top));
        applyPointer(window_, form_.mousePointer, false);
        if (!form_.icon.empty()) window_->setWindowIcon(QIcon(pixmap(form_.icon)));
    }

    // The parent owns the new widget. The handlers keep the control's address, so a widget must
    // not be used after its control is gone; update() deletes those of controls that left the
    // form.
    QWidget* make(Control& c, QWidget* parent) {
        Control* cp = &c;
        switch (c.kind()) {
            case ControlKind::Label: {
                // Plain text, as the platform's labels show it: a caption
                // from a file must not be taken for markup.
                auto* l = new QLabel(parent);
                l->setTextFormat(Qt::PlainText);
                return l;
            }
            case ControlKind::Image: return new QLabel(parent);
            case ControlKind::Frame: return new QGroupBox(parent);
            case ControlKind::TextBox: {
                auto* e = new QLineEdit(parent);
                // textEdited comes from the user's typing and not from setText(), so sync() does
                // not echo text back into the form.
                QObject::connect(e, &QLineEdit::textEdited, this, [cp](const QString& t) { cp->setText(us(t)); });
                e->installEventFilter(this);
                return e;
            }
            case ControlKind::ComboList: {
                auto* b = new QComboBox(parent);
                b->setEditable(false);
                // activated, unlike currentIndexChanged, is not raised by the setCurrentIndex() in
                // sync().
                QObject::connect(b, &QComboBox::activated, this, [cp](int i) { cp->setListIndex(i); });
                b->installEventFilter(this);
                return b;
            }
            case ControlKind::Button: {
                auto* b = new QPushButton(parent);
                // Enter is the form's: the default button, or the focused one.
                b->setAutoDefault(false);
                QObject::connect(b, &QPushButton::clicked, this, [this, cp] { form_.click(*cp); });
                b->installEventFilter(this);
                return b;
            }
        }
        return nullptr;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && !syncing_) {
            for (auto& [c, entry] : widgets_)
                if (entry.widget == o) {
                    // The loop ends right after this call: setFocus() may lead to an update() that
                    // erases entries from the map being walked.
                    form_.setFocus(*c);
                    break;
                }
        }
        // Only watches; the widget still gets the event.
        return false;
    }

    // Finds or makes the widget of one control, then copies the control's state onto it. The
    // shared properties come first and those of its kind after, since a label's automatic size
    // depends on the font set before.
    void sync(Control& c) {
        // The window is the parent unless the named container is found and has a widget.
        QWidget* parent = window_;
        if (!c.container.empty()) {
            if (Control* frame = form_.find(c.container)) {
                auto it = widgets_.find(frame);
                if (it != widgets_.end() && it->second.widget) parent = it->second.widget;
            }
        }
        auto it = widgets_.find(&c);
        // A control that changed its kind, or whose widget went with a deleted parent, gets a new
        // widget.
        if (it != widgets_.end() && (it->second.kind != c.kind() || !it->second.widget)) {
            delete it->second.widget.data();
            widgets_.erase(it);
            it = widgets_.end();
        }
        if (it == widgets_.end()) it = widgets_.emplace(&c, Entry{c.kind(), make(c, parent)}).first;
        QWidget* w = it->second.widget;
        // setParent() hides the widget; the setVisible() at the end of this method brings it back.
        if (w->parentWidget() != parent) w->setParent(parent);

        w->setGeometry(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width), twipsToPixels(c.height));
        w->setEnabled(c.enabled);
        // A control with a tab stop keeps its focus policy even while canFocus() says no, except
        // for labels, frames and images.
        w->setFocusPolicy(c.canFocus() || (c.tabStop && c.kind() != ControlKind::Label &&
                                           c.kind() != ControlKind::Frame && c.kind() != ControlKind::Image)
                              ? Qt::StrongFocus
                              : Qt::NoFocus);
        if (c.font) w->setFont(font(*c.font));
        QPalette pal = w->palette();
        if (c.foreColour) {
            // Labels draw their text with the first role, buttons with the second and edit fields
            // with the third.
            pal.setColor(QPalette::WindowText, colour(*c.foreColour));
            pal.setColor(QPalette::ButtonText, colour(*c.foreColour));
            pal.setColor(QPalette::Text, colour(*c.foreColour));
        }
        if (c.backColour) {
            pal.setColor(QPalette::Window, colour(*c.backColour));
            w->setAutoFillBackground(true);
        }
        w->setPalette(pal);
        applyPointer(w, c.mousePointer, c.kind() == ControlKind::TextBox);

        switch (c.kind()) {
            case ControlKind::Label: {
                auto* l = static_cast<QLabel*>(w);
                l->setText(qs(c.caption));
                l->setAlignment(alignmentOf(c.alignment));
                l->setFrameStyle(c.border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
                // Replaces the size set from the form above, now that text, font and border are
                // known.
                if (c.autoSize) l->resize(l->sizeHint());
                break;
            }
            case ControlKind::Image: {
                auto* l = static_cast<QLabel*>(w);
                l->setPixmap(pixmap(c.picture));
                break;
            }
            case ControlKind::Frame: static_cast<QGroupBox*>(w)->setTitle(qs(c.caption)); break;
            case ControlKind::TextBox: {
                auto* e = static_cast<QLineEdit*>(w);
                // Setting equal text would still move the cursor to the end, disturbing the user's
                // typing at each update.
                if (e->text() != qs(c.text())) e->setText(qs(c.text()));
                if (c.selLength > 0) e->setSelection(c.selStart, c.selLength);
                break;
            }
            case ControlKind::ComboList: {
                auto* b = static_cast<QComboBox*>(w);
                QStringList items;
                for (const Str& s : c.items) items << qs(s);
                QStringList now;
                for (int i = 0; i < b->count(); ++i) now << b->itemText(i);
                // The list is rebuilt only when it differs, so an update leaves an unchanged one
                // as it is.
                if (now != items) {
                    b->clear();
                    b->addItems(items);
                }
                // Must follow the rebuild, because Qt picks the first item by itself when an empty
                // box is filled. -1 selects nothing.
                b->setCurrentIndex(c.listIndex());
                break;
            }
            case ControlKind::Button: {
                auto* b = static_cast<QPushButton*>(w);
                b->setText(qs(c.caption));
                if (!c.picture.empty()) {
                    b->setIcon(QIcon(pixmap(c.picture)));
                    // Without this Qt would shrink a larger picture to the icon size of the style.
                    b->setIconSize(QSize(c.picture.width, c.picture.height));
                }
                // Affects the look; Enter itself goes through keyPressEvent() to the form.
                b->setDefault(c.isDefault);
                break;
            }
        }
        // Hidden inside a hidden frame, as the form says.
        w->setVisible(c.visible);
    }

    Form& form_;
    QPointer<FormWindow> window_;
    std::map<Control*, Entry> widgets_;
    // Points to the loop on the stack of runModal() and is null when no modal wait is running.
    QEventLoop* loop_ = nullptr;
    bool syncing_ = false;
    // Has no meaning until flagsSet_ is true, which makes the first update() set the flags
    // whatever they are.
    Qt::WindowFlags flags_;
    bool flagsSet_ = false;
};

// Null when the form has no view or one of another backend.
QtFormView* viewOf(Form& form) { return dynamic_cast<QtFormView*>(form.view()); }

// True while this backend has its wait cursor on Qt's stack of override cursors.
bool overridden = false;

}  // namespace

// Without a display to show on, a form is as the headless backend has it.
static bool drawn() { return qtApp() && !detail::qtWithoutDisplay(); }

void QtForms::showModal(Form& form) {
    if (!drawn()) return HeadlessForms().showModal(form);
    // The form takes ownership of the view, and a later show uses the same window again.
    if (!viewOf(form)) setView(form, std::make_unique<QtFormView>(form));
    viewOf(form)->runModal();
    // Also takes the window down when the loop was not entered because the form was already
    // hidden.
    if (QtFormView* v = viewOf(form)) v->hide();
}

void QtForms::showModeless(Form& form) {
    if (!drawn()) return;
    if (!viewOf(form)) setView(form, std::make_unique<QtFormView>(form));
    // The same window may have been shown modal before, and it keeps that setting until told
    // otherwise.
    viewOf(form)->window()->setWindowModality(Qt::NonModal);
    viewOf(form)->show();
}

void QtForms::hidden(Form& form) {
    if (QtFormView* v = viewOf(form)) v->hide();
}

void QtForms::refresh(Form& form) {
    if (QtFormView* v = viewOf(form)) {
        v->update();
        // repaint() draws at once, so a handler that keeps the program busy can still show its
        // progress.
        v->window()->repaint();
    }
}

void QtForms::doEvents() {
    if (!QCoreApplication::instance()) return;
    // Walks a copy, so a view entering or leaving the set does not upset the iteration.
    for (QtFormView* v : std::set<QtFormView*>(shownViews())) v->update();
    QCoreApplication::sendPostedEvents();
    // Handles what is waiting and returns without blocking. Clicks and keys run their handlers
    // inside this call, so the caller may find its form changed or hidden afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Size QtForms::screen() {
    if (qtApp())
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            // The whole screen, including space taken by panels, which availableGeometry() would
            // leave out.
            const QRect g = s->geometry();
            return {pixelsToTwips(g.width()), pixelsToTwips(g.height())};
        }
    return HeadlessForms().screen();
}

void QtForms::pointerChanged(int16_t pointer) {
    if (!qtApp()) return;
    const bool wait = pointer == vbHourglass;
    // Sets and restores must pair up, as Qt stacks them. Hourglass twice and then default makes
    // one set and one restore.
    if (wait && !overridden) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        overridden = true;
    } else if (!wait && overridden) {
        QApplication::restoreOverrideCursor();
        overridden = false;
    }
}

std::optional<Str> QtForms::openFile(const Str& title, const Str& filter, const Str& initDir) {
    // No value means cancelled, and a missing display counts as the same.
    if (!drawn()) return std::nullopt;
    QFileDialog dialog(QApplication::activeWindow(), qs(title), qs(initDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The platform's open dialog also takes the name of a file still to be
    // made (a new log).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const auto& [description, patterns] : fileFilters(filter)) {
        QString shown = qs(patterns);
        shown.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" is every file to the system; to Qt only names with a dot.
        QStringList matched = shown.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& m : matched)
            if (m == QLatin1String("*.*")) m = QStringLiteral("*");
        const QString p = matched.join(QLatin1Char(' '));
        if (!description.empty()) shown = qs(description);
        // Qt reads the patterns from the brackets. "Logs" with "*.log;*.*" gives "Logs (*.log *)";
        // "*.txt" without a description stays "*.txt".
        filters << (shown == p ? p : shown + QStringLiteral(" (") + p + QLatin1Char(')'));
    }
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return us(dialog.selectedFiles().front());
}

// A null control asks for the form's window. The result is null when the form has no Qt view or
// the control has no widget.
QWidget* qtWidgetOf(Form& form, const Control* control) {
    QtFormView* v = viewOf(form);
    if (!v) return nullptr;
    return control ? v->widgetOf(control) : v->window();
}

}  // namespace ui
