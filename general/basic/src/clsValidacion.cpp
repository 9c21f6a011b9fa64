/*
 * Holds a text under validation together with its verdict: flags for started, changed, correct
 * format and correct value, an error code and two free tags. The checking itself is done by
 * whoever calls the setters; storing a new text through strValor withdraws the earlier verdict.
 * Each accessor runs its body through guarded, so a run-time error is shown in a box titled with
 * that accessor and answered with a neutral value.
 */
#include "clsValidacion.h"

#include "rt/error.h"
#include "rt/number.h"
#include "ui/msgbox.h"

namespace {

// The class error report: the number and description under the member's
// name; a failure while showing the box is ignored by trapLeave.
void errorBox(const rt::ErrObject& e, const char16_t* title) {
    ui::MsgBox(u"[" + rt::CStrNum(e.Number) + u"]:" + e.Description, 10, title);
}

// Runs a member's body; a run-time error shows the report and the member
// answers its failure value.
template <class R, class Body>
R guarded(const char16_t* title, R failValue, Body&& body) {
    return rt::trapLeave(std::move(failValue), std::forward<Body>(body),
                         [title](const rt::ErrObject& e) { errorBox(e, title); });
}

// For members without a result: guarded needs a value to return, so a dummy 0 serves for both
// success and failure and is dropped.
template <class Body>
void guardedStep(const char16_t* title, Body&& body) {
    guarded(title, 0, [&] {
        body();
        return 0;
    });
}

}  // namespace

clsValidacion::clsValidacion() { Inicializar(); }

void clsValidacion::Inicializar() {
    strValor_.clear();
    strTag_.clear();
    booValor_Iniciado_ = false;
    booValor_Cambiado_ = false;
    booFormato_Correcto_ = false;
    booValor_Correcto_ = false;
    intTag_ = 0;
}

int16_t clsValidacion::intError() const {
    return guarded(u"Get_intError", int16_t(0), [&] { return intError_; });
}

int16_t clsValidacion::intTag() const {
    return guarded(u"Get_intTag", int16_t(0), [&] { return intTag_; });
}

std::u16string clsValidacion::strTag() const {
    return guarded(u"Get_strTag", std::u16string(), [&] { return strTag_; });
}

void clsValidacion::intTag(int16_t value) {
    guardedStep(u"Let_intTag", [&] { intTag_ = value; });
}

void clsValidacion::strTag(const std::u16string& value) {
    guardedStep(u"Let_strTag", [&] { strTag_ = value; });
}

void clsValidacion::intError(int16_t value) {
    guardedStep(u"Let_intError", [&] { intError_ = value; });
}

void clsValidacion::strValor(const std::u16string& value) {
    guardedStep(u"Let_strValor", [&] {
        // The same text, already analysed: nothing to do.
        if (value == strValor_ && !booValor_Cambiado_ && booValor_Iniciado_) return;
        strValor_ = value;
        // This also withdraws the value's correctness, but a false verdict leaves intError_ alone,
        // hence the separate reset on the next statement.
        booFormato_Correcto(false);
        intError_ = 0;
        if (!strValor_.empty()) {
            booValor_Iniciado(true);
            booValor_Cambiado_ = true;
        } else {
            booValor_Iniciado(false);
        }
    });
}

std::u16string clsValidacion::strValor() const {
    return guarded(u"Get_strValor", std::u16string(),
                   [&] { return booValor_Iniciado_ ? strValor_ : std::u16string(); });
}

void clsValidacion::booValor_Cambiado(bool value) {
    guardedStep(u"Let_booValor_Cambiado", [&] { booValor_Cambiado_ = value; });
}

// Rejecting the format rejects the value too; accepting it leaves the value's verdict as it was.
void clsValidacion::booFormato_Correcto(bool value) {
    guardedStep(u"Let_booFormato_Correcto", [&] {
        booFormato_Correcto_ = value;
        if (!value) booValor_Correcto(false);
    });
}

// Accepting the value clears the error code. Rejecting keeps it, so a code set beforehand
// survives.
void clsValidacion::booValor_Correcto(bool value) {
    guardedStep(u"Let_booValor_Correcto", [&] {
        booValor_Correcto_ = value;
        if (value) intError_ = 0;
    });
}

// The stored flag alone is not enough: with booValor_Correcto_ true but booFormato_Correcto_ still
// false, the answer is false.
bool clsValidacion::booValor_Correcto() const {
    return guarded(u"Get_booValor_Correcto", false,
                   [&] { return booValor_Iniciado_ && booFormato_Correcto() && booValor_Correcto_; });
}

bool clsValidacion::booFormato_Correcto() const {
    return guarded(u"Get_booFormato_Correcto", false,
                   [&] { return booValor_Iniciado_ && booFormato_Correcto_; });
}

bool clsValidacion::booValor_Iniciado() const {
    return guarded(u"Get_booValor_Iniciado", false, [&] { return booValor_Iniciado_; });
}

bool clsValidacion::booValor_Cambiado() const {
    return guarded(u"Get_booValor_Cambiado", false, [&] { return booValor_Cambiado_; });
}

// Clearing this flag makes strValor read as empty and both correctness getters answer false,
// whatever is stored.
void clsValidacion::booValor_Iniciado(bool value) {
    guardedStep(u"Let_booValor_Iniciado", [&] { booValor_Iniciado_ = value; });
}
