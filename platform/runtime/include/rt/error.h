// Run-time errors: one exception type carrying the runtime's number and
// description, the "current error" that error reports read, and the two trap
// styles the system's procedures use.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace rt {

using Str = std::u16string;

// The runtime's standard English text for an error number
// ("Application-defined or object-defined error" for numbers it does not know).
Str standardDescription(int32_t number);

class Error : public std::exception {
public:
    explicit Error(int32_t number);
    Error(int32_t number, Str description, Str source = {});
    int32_t number() const noexcept { return number_; }
    const Str& description() const noexcept { return description_; }
    const Str& source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    Str description_;
    Str source_;
    std::string what_;
};

[[noreturn]] void raise(int32_t number);
[[noreturn]] void raise(int32_t number, const Str& description);

// The error that the latest trap caught; Number is 0 when none is current.
struct ErrObject {
    int32_t Number = 0;
    Str Description;
    Str Source;
    void Clear() { *this = ErrObject{}; }
    void set(const Error& e);
};
ErrObject& Err();

// Converts whatever escaped a body into the current error: rt::Error keeps its
// number, std::bad_alloc is 7, anything else 5.  Returns the current error.
const ErrObject& catchCurrent();

// "Leave with the failure value": runs body; when it raises, the current
// error is set, onError runs (a box, a log line) and the failure value is
// answered.
template <class R, class Body, class OnError>
R trapLeave(R failValue, Body&& body, OnError&& onError) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        const ErrObject& e = catchCurrent();
        try { onError(e); } catch (...) { catchCurrent(); }
        return failValue;
    }
}

template <class R, class Body>
R trapLeave(R failValue, Body&& body) {
    return trapLeave(std::move(failValue), std::forward<Body>(body), [](const ErrObject&) {});
}

// "Go on with the next step": runs one step; a raise sets the current error
// and is otherwise ignored.  Answers whether the step completed.
template <class Step>
bool resume(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        catchCurrent();
        return false;
    }
}

}  // namespace rt
