// The observable of the observer pattern, for callers' classes to
// implement.  The library's own object does nothing: every operation returns
// at once, countObserver answers 0 and hasChanged false.
#pragma once

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class iObservable : public com::Implements<iObservable, SORVANTEK_GENLIB::_iObservable> {
public:
    void addObserver(const rt::Ref<com::IUnknown>&, const std::u16string&) override {}
    void deleteObserver(const rt::Ref<com::IUnknown>&, const std::u16string&) override {}
    void deleteObservers() override {}
    int16_t countObserver() override { return 0; }
    void setChanged() override {}
    void clearChanged() override {}
    bool hasChanged() override { return false; }
    void notifyObservers(const rt::Variant&) override {}
};

}  // namespace genlib
