// Forms and controls.
//
// A form is a plain object: its controls, their places in twips, their
// texts, lists, pictures, tab order and focus, and the handlers its owner
// hangs on them.  A dialog's behaviour is a class of its own that builds a
// Form, hangs its handlers on it (onClick, onGotFocus, onClose) and shows
// it; tests drive that class through the Form without Qt (Form::click,
// Control::setText, Form::close...).  The process's form backend only
// draws a form and forwards what the user does to it:
//   - the Qt backend (a display, or M817_UI=qt with a usable Qt): one Qt
//     window per form; the user's clicks, typing, list choices and focus
//     reach the Form, and the window takes the Form's state again after
//     each handler, at refresh() and at doEvents();
//   - the headless backend (no display, or M817_UI=console): nothing is
//     drawn; a modal show ends at once as if the window were closed (the
//     close handler runs), the file dialog answers "cancelled";
//   - ScriptedForms (tests): a modal show runs the test's script, which acts
//     as the user, then ends.
// A modal show never blocks a run without a display.
//
// Geometry is in twips: 1440 per inch, 15 a pixel at 96 dots per inch.  A
// control's place is relative to its container (a frame, or the form's
// inner area).
//
// Controls made at run time from hidden templates: add the template as
// element 0 of a control array, hide it, then Form::load(name, i) makes
// element i as a copy of it (place, size, style, picture, font, tag), hidden
// and last in the tab order, for the owner to place and show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/api.h"

namespace ui {

using Str = std::u16string;

// Twips and pixels at 96 dots per inch (Qt's device-independent pixels).
inline constexpr int32_t kTwipsPerInch = 1440;
inline constexpr int32_t kTwipsPerPixel = 15;
inline constexpr int32_t twipsToPixels(int32_t twips) { return twips / kTwipsPerPixel; }
inline constexpr int32_t pixelsToTwips(int32_t pixels) { return pixels * kTwipsPerPixel; }

// Mouse pointers, by the system's numbers.
enum : int16_t { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };

// The screen's mouse pointer, one per process.  vbHourglass shows the wait
// pointer over every window of the process until vbDefault (or vbArrow).
UI_API int16_t mousePointer();
UI_API void setMousePointer(int16_t pointer);

// Lets pending window events run (clicks, repaints) during long work.
UI_API void doEvents();

// The screen's size in twips (800 x 600 pixels when nothing is drawn).
struct Size {
    int32_t width = 0, height = 0;
};
UI_API Size screenSize();

enum class ControlKind {
    Label,
    TextBox,
    Button,    // a command button; with a picture, a graphical one
    ComboList, // a drop-down list the user can only pick from
    Frame,     // holds other controls
    Image,     // shows a picture
};

enum class Align { Left, Centre, Right };

// A picture: 32-bit ARGB pixels, row by row from the top.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> argb;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct Font {
    Str name;
    double size = 8.25;  // points
    bool bold = false;
};

class Form;

class UI_API Control {
public:
    ControlKind kind() const { return kind_; }
    const Str& name() const { return name_; }
    // The element's index in its control array; -1 for a single control.
    int16_t index() const { return index_; }
    Form& form() const { return *form_; }

    // Place and size in twips, relative to the container.
    int32_t left = 0, top = 0, width = 0, height = 0;
    // The frame that holds this control (empty: the form itself).
    Str container;
    Str caption;  // labels, buttons, frames
    Str tag;      // the owner's own text
    bool visible = true;
    bool enabled = true;
    // The place in the form's tab order, 0 first.  Setting it moves the
    // control there and renumbers the others, so the places stay 0 to n-1;
    // a place past the end is the last.
    int32_t tabIndex() const;
    void setTabIndex(int32_t place);
    bool tabStop = true;  // labels, frames and images never take the focus
    Align alignment = Align::Left;
    bool border = false;
    bool autoSize = false;  // a label sized to its caption when drawn
    bool isDefault = false; // Enter presses this button
    bool isCancel = false;  // Escape presses this button
    std::optional<Font> font;
    std::optional<uint32_t> foreColour, backColour;  // 0xRRGGBB
    int16_t mousePointer = vbDefault;                // over this control
    Picture picture;

    // What a text box or a list holds.  A list's text is its chosen entry.
    const Str& text() const { return text_; }
    void setText(const Str& text);  // a list takes the first entry equal to it, else keeps its choice
    std::vector<Str> items;
    // The chosen entry of a list, -1 for none; choosing sets its text.
    int32_t listIndex() const { return listIndex_; }
    void setListIndex(int32_t i);  // out of range: no choice, empty text
    void addItem(const Str& item) { items.push_back(item); }
    // Selection of a text box (the whole text is selected by selectAll).
    int32_t selStart = 0, selLength = 0;
    void selectAll();

    // Handlers the owner hangs on the control.
    std::function<void()> onClick;
    std::function<void()> onGotFocus;

    // Whether the control can take the focus now: a visible, enabled text
    // box, button or list with a tab stop, inside a visible container.
    bool canFocus() const;

private:
    friend class Form;
    Control(Form* form, ControlKind kind, Str name, int16_t index);
    Form* form_;
    ControlKind kind_;
    Str name_;
    int16_t index_;
    Str text_;
    int32_t listIndex_ = -1;
};

class FormView;

class UI_API Form {
public:
    Form();
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Str caption;
    // Outer place and size in twips (left and top on the screen), border
    // and title bar included; the inner area, where the controls are, is
    // kFrameTwips narrower and kFrameTwips + kCaptionTwips lower.
    int32_t left = 0, top = 0, width = 0, height = 0;
    static constexpr int32_t kFrameTwips = 90, kCaptionTwips = 300;
    int32_t innerWidth() const { return width - kFrameTwips; }
    int32_t innerHeight() const { return height - kFrameTwips - kCaptionTwips; }
    // Sets the outer size from the inner one.
    void setInnerSize(int32_t w, int32_t h) {
        width = w + kFrameTwips;
        height = h + kFrameTwips + kCaptionTwips;
    }
    bool topMost = false;       // kept above other windows
    bool fixedBorder = true;    // no resizing, no minimise or maximise button
    bool controlBox = true;     // the window's close box
    bool showInTaskbar = true;
    int16_t mousePointer = vbDefault;  // over the form
    Picture icon;

    // Adds a control, last in the tab order; the first of a name with
    // index >= 0 starts an array.  A name and index already there raises
    // the runtime's error 360.  Names compare without case.
    Control& add(ControlKind kind, const Str& name, int16_t index = -1);
    // Makes element `index` of an array from its element 0 (error 340
    // without a template, 360 when the element exists): a hidden copy of
    // its place, size, container, caption, tag, style, font, colours,
    // pointer and picture, last in the tab order.  Handlers, list entries
    // and text are not copied.
    Control& load(const Str& name, int16_t index);
    // Removes an element made by load (never the template).
    void unload(const Str& name, int16_t index);
    // nullptr when there is no such control.
    Control* find(const Str& name, int16_t index = -1);
    // Raises the runtime's error 340 when there is no such control.
    Control& at(const Str& name, int16_t index = -1);
    // Every control, in the order added or loaded.
    std::vector<Control*> controls();

    // Centres the form on the screen: left = (screen - width) / 2, and so
    // for top.
    void centre();
    void centreOn(Size screen);

    // Showing.  A modal show returns when the form is hidden (by hide(), or
    // by the close box); the focus goes to the first control of the tab
    // order that can take it.  A modeless show returns at once.
    void showModal();
    void showModeless();
    void hide();
    bool visible() const { return visible_; }
    bool modal() const { return modal_; }
    // Redraws the form from its state now.
    void refresh();

    // The control with the focus (nullptr when none).
    Control* focused() const { return focus_; }
    // Gives the focus to a control that can take it; runs its onGotFocus.
    // Answers whether it took the focus.
    bool setFocus(Control& c);
    // The controls that can take the focus, in tab order.
    std::vector<Control*> tabOrder();
    // Moves the focus to the next (or previous) control of the tab order.
    void focusNext(bool backwards = false);

    // What the user does, as the backends and tests report it.
    // A click on a button: runs its onClick (nothing when disabled or
    // hidden).  Enter presses the default button; Escape the cancel button.
    void click(Control& c);
    void pressEnter();
    void pressEscape();
    // The window's close box: runs onClose, which may refuse by answering
    // false; otherwise the form is hidden.
    void close();
    std::function<bool()> onClose;

    // The backend's view of this form, kept while it is shown.
    FormView* view() const { return view_.get(); }

private:
    friend class Control;
    friend class FormBackend;
    void setVisible(bool v) { visible_ = v; }
    void changed();
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabList_;  // tab order, by place
    Control* focus_ = nullptr;
    bool visible_ = false;
    bool modal_ = false;
    std::unique_ptr<FormView> view_;
};

// A backend's drawing of one form.
class UI_API FormView {
public:
    virtual ~FormView() = default;
    // Takes the form's state again (texts, places, visibility, focus).
    virtual void update() = 0;
};

// The entries of a file filter, (description, patterns): "Texto
// (*.txt)|*.txt|Todos|*.*" gives two; a filter without "|" is one entry of
// patterns only ("*.*").  Patterns are separated by ";".
UI_API std::vector<std::pair<Str, Str>> fileFilters(const Str& filter);

// The file-open dialog.  The chosen file may be one still to be made; the
// pattern "*.*" is every file, a name without a dot too.
class UI_API FileDialog {
public:
    Str FileName;     // chosen file (host path); left as it was on cancel
    Str Filter;       // "*.*", or pairs "Texto (*.txt)|*.txt|Todos|*.*"
    Str DialogTitle;
    Str InitDir;
    // Shows the dialog; answers whether a file was chosen.
    bool ShowOpen();
};

// Draws forms; one per process.
class UI_API FormBackend {
public:
    virtual ~FormBackend() = default;
    // Shows the form and returns when it is hidden (the backend runs the
    // events meanwhile), or at once when nobody can answer.
    virtual void showModal(Form& form) = 0;
    virtual void showModeless(Form& form) = 0;
    // The form was hidden, or its state changed; refresh() wants it drawn.
    virtual void hidden(Form& form) = 0;
    virtual void refresh(Form& form) = 0;
    virtual void doEvents() = 0;
    virtual Size screen() = 0;
    virtual void pointerChanged(int16_t pointer) = 0;
    // The file-open dialog: the chosen file, nullopt when cancelled.
    virtual std::optional<Str> openFile(const Str& title, const Str& filter, const Str& initDir) = 0;

protected:
    // For backends: the form's view and visibility.
    static void setView(Form& form, std::unique_ptr<FormView> view);
    static void setVisible(Form& form, bool v) { form.setVisible(v); }
};

// The headless backend: nothing is drawn and nothing waits.
class UI_API HeadlessForms : public FormBackend {
public:
    void showModal(Form& form) override;
    void showModeless(Form&) override {}
    void hidden(Form&) override {}
    void refresh(Form&) override {}
    void doEvents() override {}
    Size screen() override { return {pixelsToTwips(800), pixelsToTwips(600)}; }
    void pointerChanged(int16_t) override {}
    std::optional<Str> openFile(const Str&, const Str&, const Str&) override { return std::nullopt; }
};

// Tests: a modal show runs `whileModal` (the user's part) and ends, hiding
// the form if the script left it shown; the file dialog answers from
// `files` in order (nullopt: cancelled), then cancels.  Every modal show and
// every file dialog is recorded.
class UI_API ScriptedForms : public HeadlessForms {
public:
    void showModal(Form& form) override;
    std::optional<Str> openFile(const Str& title, const Str& filter, const Str& initDir) override;
    Size screen() override { return screenSize; }

    std::function<void(Form&)> whileModal;
    std::vector<std::optional<Str>> files;
    struct FileAsk {
        Str title, filter, initDir;
    };
    std::vector<FileAsk> fileAsks;
    std::vector<Str> modalShown;  // captions
    Size screenSize{pixelsToTwips(1024), pixelsToTwips(768)};
    int16_t pointer = vbDefault;
    void pointerChanged(int16_t p) override { pointer = p; }
};

// The Qt backend.
class UI_API QtForms : public FormBackend {
public:
    void showModal(Form& form) override;
    void showModeless(Form& form) override;
    void hidden(Form& form) override;
    void refresh(Form& form) override;
    void doEvents() override;
    Size screen() override;
    void pointerChanged(int16_t pointer) override;
    std::optional<Str> openFile(const Str& title, const Str& filter, const Str& initDir) override;
};

// Installs the process's form backend (nullptr: the default, chosen as the
// box backend is) and answers the previous one.
UI_API std::shared_ptr<FormBackend> setFormBackend(std::shared_ptr<FormBackend> backend);
UI_API std::shared_ptr<FormBackend> formBackend();

}  // namespace ui
