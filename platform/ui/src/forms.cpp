#include "ui/forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "rt/error.h"
#include "rt/text.h"
#include "ui/qtapp.h"

namespace ui {

namespace {

std::mutex backendMutex;

std::shared_ptr<FormBackend>& currentBackend() {
    static std::shared_ptr<FormBackend> backend;
    return backend;
}

std::shared_ptr<FormBackend> defaultBackend() {
    const char* choice = std::getenv("M817_UI");
    const bool console = choice && std::strcmp(choice, "console") == 0;
    const bool qt = choice && std::strcmp(choice, "qt") == 0;
    if (!console && (qt ? qtUsable() : hasDisplay())) return std::make_shared<QtForms>();
    return std::make_shared<HeadlessForms>();
}

int16_t& pointerState() {
    static int16_t pointer = vbDefault;
    return pointer;
}

[[noreturn]] void noSuchElement(const Str& name, int16_t index) {
    Str full = name;
    if (index >= 0) full += u"(" + rt::fromUtf8(std::to_string(index)) + u")";
    rt::raise(340, u"Control array element '" + full + u"' doesn't exist");
}

bool takesFocus(ControlKind k) {
    return k == ControlKind::TextBox || k == ControlKind::Button || k == ControlKind::ComboList;
}

}  // namespace

std::shared_ptr<FormBackend> formBackend() {
    std::lock_guard<std::mutex> lock(backendMutex);
    if (!currentBackend()) currentBackend() = defaultBackend();
    return currentBackend();
}

std::shared_ptr<FormBackend> setFormBackend(std::shared_ptr<FormBackend> backend) {
    std::lock_guard<std::mutex> lock(backendMutex);
    std::shared_ptr<FormBackend> previous = currentBackend();
    if (!previous) previous = defaultBackend();
    currentBackend() = backend ? std::move(backend) : defaultBackend();
    return previous;
}

int16_t mousePointer() { return pointerState(); }

void setMousePointer(int16_t pointer) {
    pointerState() = pointer;
    formBackend()->pointerChanged(pointer);
}

void doEvents() { formBackend()->doEvents(); }

Size screenSize() { return formBackend()->screen(); }

// Controls.

Control::Control(Form* form, ControlKind kind, Str name, int16_t index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    tabStop = takesFocus(kind);
}

void Control::setText(const Str& text) {
    if (kind_ == ControlKind::ComboList) {
        auto it = std::find(items.begin(), items.end(), text);
        if (it != items.end()) setListIndex(static_cast<int32_t>(it - items.begin()));
        return;
    }
    text_ = text;
    selStart = std::min<int32_t>(selStart, static_cast<int32_t>(text_.size()));
    selLength = 0;
}

void Control::setListIndex(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(items.size())) {
        listIndex_ = -1;
        text_.clear();
        return;
    }
    listIndex_ = i;
    text_ = items[static_cast<size_t>(i)];
}

int32_t Control::tabIndex() const {
    const auto& list = form_->tabList_;
    return static_cast<int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Control::setTabIndex(int32_t place) {
    auto& list = form_->tabList_;
    list.erase(std::find(list.begin(), list.end(), this));
    const size_t at = place < 0 ? 0 : std::min(static_cast<size_t>(place), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Control::selectAll() {
    selStart = 0;
    selLength = static_cast<int32_t>(text_.size());
}

bool Control::canFocus() const {
    if (!takesFocus(kind_) || !tabStop || !visible || !enabled) return false;
    if (!container.empty()) {
        const Control* frame = form_->find(container);
        if (frame && !frame->visible) return false;
    }
    return true;
}

// Forms.

Form::Form() = default;

Form::~Form() {
    if (view_) {
        // The backend forgets the drawing before the controls go.
        if (visible_) {
            visible_ = false;
            formBackend()->hidden(*this);
        }
        view_.reset();
    }
}

Control& Form::add(ControlKind kind, const Str& name, int16_t index) {
    if (find(name, index)) rt::raise(360, u"Object already loaded");
    controls_.push_back(std::unique_ptr<Control>(new Control(this, kind, name, index)));
    Control& c = *controls_.back();
    tabList_.push_back(&c);
    return c;
}

Control& Form::load(const Str& name, int16_t index) {
    Control* tpl = find(name, 0);
    if (!tpl || index <= 0) noSuchElement(name, 0);
    if (find(name, index)) rt::raise(360, u"Object already loaded");
    controls_.push_back(std::unique_ptr<Control>(new Control(this, tpl->kind_, name, index)));
    Control& c = *controls_.back();
    // Everything the template holds but its handlers, its list and its
    // contents; a new element is hidden and last in the tab order.
    c.left = tpl->left;
    c.top = tpl->top;
    c.width = tpl->width;
    c.height = tpl->height;
    c.container = tpl->container;
    c.caption = tpl->caption;
    c.tag = tpl->tag;
    c.enabled = tpl->enabled;
    c.tabStop = tpl->tabStop;
    c.alignment = tpl->alignment;
    c.border = tpl->border;
    c.autoSize = tpl->autoSize;
    c.font = tpl->font;
    c.foreColour = tpl->foreColour;
    c.backColour = tpl->backColour;
    c.mousePointer = tpl->mousePointer;
    c.picture = tpl->picture;
    c.visible = false;
    tabList_.push_back(&c);
    return c;
}

void Form::unload(const Str& name, int16_t index) {
    if (index <= 0) noSuchElement(name, index);
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [&](const auto& c) { return c->name_ == name && c->index_ == index; });
    if (it == controls_.end()) noSuchElement(name, index);
    if (focus_ == it->get()) focus_ = nullptr;
    tabList_.erase(std::find(tabList_.begin(), tabList_.end(), it->get()));
    controls_.erase(it);
    changed();
}

Control* Form::find(const Str& name, int16_t index) {
    for (auto& c : controls_)
        if (c->index_ == index && rt::equalsText(c->name_, name)) return c.get();
    return nullptr;
}

Control& Form::at(const Str& name, int16_t index) {
    if (Control* c = find(name, index)) return *c;
    noSuchElement(name, index);
}

std::vector<Control*> Form::controls() {
    std::vector<Control*> all;
    for (auto& c : controls_) all.push_back(c.get());
    return all;
}

void Form::centreOn(Size screen) {
    left = (screen.width - width) / 2;
    top = (screen.height - height) / 2;
}

void Form::centre() { centreOn(screenSize()); }

std::vector<Control*> Form::tabOrder() {
    std::vector<Control*> order;
    for (Control* c : tabList_)
        if (c->canFocus()) order.push_back(c);
    return order;
}

bool Form::setFocus(Control& c) {
    if (&c.form() != this || !c.canFocus()) return false;
    if (focus_ == &c) return true;
    focus_ = &c;
    if (c.onGotFocus) c.onGotFocus();
    changed();
    return true;
}

void Form::focusNext(bool backwards) {
    std::vector<Control*> order = tabOrder();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus_);
    size_t i;
    if (it == order.end()) {
        i = backwards ? order.size() - 1 : 0;
    } else {
        const size_t at = static_cast<size_t>(it - order.begin());
        i = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    setFocus(*order[i]);
}

void Form::click(Control& c) {
    if (&c.form() != this || !c.visible || !c.enabled) return;
    if (c.kind_ == ControlKind::Button) setFocus(c);
    if (c.onClick) c.onClick();
    changed();
}

void Form::pressEnter() {
    if (focus_ && focus_->kind_ == ControlKind::Button) return click(*focus_);
    for (auto& c : controls_)
        if (c->kind_ == ControlKind::Button && c->isDefault && c->visible && c->enabled) return click(*c);
}

void Form::pressEscape() {
    for (auto& c : controls_)
        if (c->kind_ == ControlKind::Button && c->isCancel && c->visible && c->enabled) return click(*c);
}

void Form::close() {
    if (!visible_) return;
    if (onClose && !onClose()) return;
    hide();
}

void Form::showModal() {
    if (visible_) return;
    visible_ = true;
    modal_ = true;
    if (!focus_ || !focus_->canFocus()) {
        focus_ = nullptr;
        std::vector<Control*> order = tabOrder();
        if (!order.empty()) setFocus(*order.front());
    }
    formBackend()->showModal(*this);
    // Whatever the backend did, the modal show is over.
    visible_ = false;
    modal_ = false;
}

void Form::showModeless() {
    if (visible_) return changed();
    visible_ = true;
    modal_ = false;
    if (!focus_ || !focus_->canFocus()) {
        focus_ = nullptr;
        std::vector<Control*> order = tabOrder();
        if (!order.empty()) setFocus(*order.front());
    }
    formBackend()->showModeless(*this);
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    formBackend()->hidden(*this);
}

void Form::refresh() {
    if (visible_) formBackend()->refresh(*this);
}

void Form::changed() {
    if (view_ && visible_) view_->update();
}

void FormBackend::setView(Form& form, std::unique_ptr<FormView> view) { form.view_ = std::move(view); }

// The file dialog.

bool FileDialog::ShowOpen() {
    std::optional<Str> chosen = formBackend()->openFile(DialogTitle, Filter, InitDir);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

std::vector<std::pair<Str, Str>> fileFilters(const Str& filter) {
    std::vector<Str> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find(u'|', start);
        parts.push_back(filter.substr(start, bar == Str::npos ? Str::npos : bar - start));
        if (bar == Str::npos) break;
        start = bar + 1;
    }
    std::vector<std::pair<Str, Str>> entries;
    if (parts.size() == 1) {
        if (!rt::Trim(parts[0]).empty()) entries.emplace_back(Str(), rt::Trim(parts[0]));
        return entries;
    }
    // A description without its patterns is left out.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!rt::Trim(parts[i + 1]).empty()) entries.emplace_back(parts[i], rt::Trim(parts[i + 1]));
    return entries;
}

// Backends without a window.

void HeadlessForms::showModal(Form& form) {
    // Nobody can answer: the window is closed at once.
    form.close();
    if (form.visible()) form.hide();
}

void ScriptedForms::showModal(Form& form) {
    modalShown.push_back(form.caption);
    if (whileModal) whileModal(form);
    if (form.visible()) form.hide();
}

std::optional<Str> ScriptedForms::openFile(const Str& title, const Str& filter, const Str& initDir) {
    fileAsks.push_back({title, filter, initDir});
    if (fileAsks.size() > files.size()) return std::nullopt;
    return files[fileAsks.size() - 1];
}

}  // namespace ui
