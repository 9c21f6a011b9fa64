// The observer of the observer pattern, for callers' classes to implement;
// the library's own object does nothing.
#pragma once

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class iObserver : public com::Implements<iObserver, SORVANTEK_GENLIB::_iObserver> {
public:
    void obsUpdate(const rt::Variant&) override {}
};

}  // namespace genlib
