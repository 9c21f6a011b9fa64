// What the two controls share: a table of properties, each of one kind,
// set and read by dispatch identifier; setting the action property runs it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "zipctl/zipctl.h"

namespace zipctl {

enum class Kind { Flag, Long, Text };

struct PropertySpec {
    int32_t dispid;
    Kind kind;
    bool readOnly;
    rt::Variant initial;
};

class Control : public com::Implements<Control, IDispatchControl> {
public:
    com::HRESULT PutProperty(int32_t dispid, const rt::Variant& value) override;
    com::HRESULT GetProperty(int32_t dispid, rt::Variant& value) override;

protected:
    Control(std::initializer_list<PropertySpec> specs, int32_t actionId, int32_t errorId);

    bool flag(int32_t dispid) const;
    int32_t number(int32_t dispid) const;
    std::u16string text(int32_t dispid) const;
    void store(int32_t dispid, rt::Variant value);

    // Runs the action set; answers the error code to read back.
    virtual int32_t run(int32_t action) = 0;

private:
    struct Slot {
        Kind kind;
        bool readOnly;
        rt::Variant value;
    };
    std::map<int32_t, Slot> slots_;
    int32_t actionId_;
    int32_t errorId_;
};

// The host path of a system path; "" when it cannot be mapped.
std::string hostPath(const std::u16string& systemPath);

}  // namespace zipctl
