/*
 * Holds the property table of a control and turns a write of the action property into a run of the
 * derived class. The action reads its settings through flag(), number() and text() and leaves
 * results with store(), so the settings must be put before the action.
 */
#include "control.h"

#include "rt/path.h"

namespace zipctl {

namespace {

bool ofKind(const rt::Variant& v, Kind kind) {
    switch (kind) {
        case Kind::Flag: return v.varType() == rt::VarType::vbBoolean;
        case Kind::Long:
            return v.varType() == rt::VarType::vbLong || v.varType() == rt::VarType::vbInteger;
        case Kind::Text: return v.varType() == rt::VarType::vbString;
    }
    return false;
}

}  // namespace

Control::Control(std::initializer_list<PropertySpec> specs, int32_t actionId, int32_t errorId)
    : actionId_(actionId), errorId_(errorId) {
    for (const PropertySpec& s : specs) slots_[s.dispid] = Slot{s.kind, s.readOnly, s.initial};
}

com::HRESULT Control::PutProperty(int32_t dispid, const rt::Variant& value) {
    try {
        auto it = slots_.find(dispid);
        if (it == slots_.end() || it->second.readOnly) return DISP_E_MEMBERNOTFOUND;
        if (!ofKind(value, it->second.kind)) return DISP_E_TYPEMISMATCH;
        // An Integer is accepted for a Long property but stored as a Long, so a read always
        // answers the declared kind.
        it->second.value = it->second.kind == Kind::Long ? rt::Variant(value.toLong()) : value;
        // S_OK means only that the action ran; its own failure shows in the error property. If
        // run() throws, that property keeps its former value and the caller gets a failure code
        // instead.
        if (dispid == actionId_) store(errorId_, rt::Variant(run(value.toLong())));
        return com::S_OK;
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

com::HRESULT Control::GetProperty(int32_t dispid, rt::Variant& value) {
    auto it = slots_.find(dispid);
    if (it == slots_.end()) return DISP_E_MEMBERNOTFOUND;
    value = it->second.value;
    return com::S_OK;
}

bool Control::flag(int32_t dispid) const { return slots_.at(dispid).value.toBool(); }
int32_t Control::number(int32_t dispid) const { return slots_.at(dispid).value.toLong(); }
std::u16string Control::text(int32_t dispid) const { return slots_.at(dispid).value.toStr(); }
// Skips the read-only check, which is how results reach properties that callers cannot set. An
// identifier missing from the table throws.
void Control::store(int32_t dispid, rt::Variant value) { slots_.at(dispid).value = std::move(value); }

std::string hostPath(const std::u16string& systemPath) {
    try {
        return rt::resolvePath(systemPath);
    } catch (...) {
        return {};
    }
}

}  // namespace zipctl
