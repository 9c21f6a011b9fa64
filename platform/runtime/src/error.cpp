/*
 * Turns numeric runtime errors into C++ exceptions and keeps a per-thread record of the last one
 * caught. Code fails through raise(), which throws an Error whose text comes from its number
 * unless the caller supplies one. A handler then calls catchCurrent(), which rethrows the active
 * exception, sorts it by type and stores the result in the ErrObject that Err() returns for the
 * calling thread. Raising alone does not touch that record.
 */
#include "rt/error.h"

#include <new>

#include "rt/text.h"
#include "rt/lasting.h"

namespace rt {

// Numbers without a text of their own share the default one, so a lookup never fails: 1000 yields
// the application-defined wording.
Str standardDescription(int32_t number) {
    switch (number) {
        case 3: return u"Return without GoSub";
        case 5: return u"Invalid procedure call or argument";
        case 6: return u"Overflow";
        case 7: return u"Out of memory";
        case 9: return u"Subscript out of range";
        case 10: return u"This array is fixed or temporarily locked";
        case 11: return u"Division by zero";
        case 13: return u"Type mismatch";
        case 14: return u"Out of string space";
        case 28: return u"Out of stack space";
        case 35: return u"Sub or Function not defined";
        case 48: return u"Error in loading DLL";
        case 49: return u"Bad DLL calling convention";
        case 51: return u"Internal error";
        case 52: return u"Bad file name or number";
        case 53: return u"File not found";
        case 54: return u"Bad file mode";
        case 55: return u"File already open";
        case 57: return u"Device I/O error";
        case 58: return u"File already exists";
        case 59: return u"Bad record length";
        case 61: return u"Disk full";
        case 62: return u"Input past end of file";
        case 63: return u"Bad record number";
        case 67: return u"Too many files";
        case 68: return u"Device unavailable";
        case 70: return u"Permission denied";
        case 71: return u"Disk not ready";
        case 74: return u"Can't rename with different drive";
        case 75: return u"Path/File access error";
        case 76: return u"Path not found";
        case 91: return u"Object variable or With block variable not set";
        case 92: return u"For loop not initialized";
        case 93: return u"Invalid pattern string";
        case 94: return u"Invalid use of Null";
        case 380: return u"Invalid property value";
        case 424: return u"Object required";
        case 429: return u"ActiveX component can't create object";
        case 430: return u"Class does not support Automation or does not support expected interface";
        case 438: return u"Object doesn't support this property or method";
        case 440: return u"Automation error";
        case 453: return u"Can't find DLL entry point";
        case 457: return u"This key is already associated with an element of this collection";
        case 458: return u"Variable uses an Automation type not supported in Visual Basic";
        case 481: return u"Invalid picture";
        case 482: return u"Printer error";
        default: return u"Application-defined or object-defined error";
    }
}

Error::Error(int32_t number) : Error(number, standardDescription(number)) {}

Error::Error(int32_t number, Str description, Str source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // The parameters have been moved from by now, so the text is built from the members. Error(53)
    // gives "[53] File not found".
    what_ = "[" + std::to_string(number_) + "] " + toUtf8(description_);
}

void raise(int32_t number) { throw Error(number); }
void raise(int32_t number, const Str& description) { throw Error(number, description); }

void ErrObject::set(const Error& e) {
    Number = e.number();
    Description = e.description();
    Source = e.source();
}

namespace {

// Each thread has its own current error, as each thread of the platform has.
// It is built on first use; the thread's end frees it, and whatever still
// reaches it later on that thread (a caller's global released at exit) gets
// one that is never destroyed.
struct ThreadError {
    ErrObject* current = nullptr;
    ~ThreadError() {
        delete current;
        current = nullptr;
        gone = true;
    }
    static thread_local bool gone;
};

// Lives outside the object and has no destructor, so it can still be read after mine has been
// destroyed.
thread_local bool ThreadError::gone = false;

// One object serves all threads that get here, unlike the per-thread ones.
ErrObject& afterThreadEnd() {
    static ErrObject* const late = lasting<ErrObject>();
    return *late;
}

}  // namespace

ErrObject& Err() {
    // The flag has to be tested before mine is touched: once its destructor has run, using mine
    // would access a dead object, and a new ErrObject stored there would have nobody left to free
    // it.
    if (ThreadError::gone) return afterThreadEnd();
    thread_local ThreadError mine;
    if (!mine.current) mine.current = new ErrObject();
    return *mine.current;
}

// Must run inside a catch handler, because the bare throw needs an active exception and otherwise
// ends the program through std::terminate. The result refers to the thread's own record, so the
// next call on that thread overwrites it.
const ErrObject& catchCurrent() {
    try {
        throw;
    } catch (const Error& e) {
        Err().set(e);
    } catch (const std::bad_alloc&) {
        Err().set(Error(7));
    } catch (...) {
        // Whatever is neither an Error nor bad_alloc, a std::out_of_range for instance, is
        // reported as 5 and loses its own message.
        Err().set(Error(5));
    }
    return Err();
}

}  // namespace rt
