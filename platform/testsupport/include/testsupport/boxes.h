// Message boxes recorded instead of shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ui/msgbox.h"

namespace testsupport {

// Installs the recording backend for the life of the object and puts the
// previous backend back at the end.
class RecordedBoxes {
public:
    RecordedBoxes();
    ~RecordedBoxes();
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    // Every box shown, in order.
    std::vector<ui::BoxRecord>& boxes();
    // The answers to give, in order; then each box's default button.
    std::deque<int32_t>& answers();
    // Called while each box is up, after it is recorded, to see what the
    // code under test holds at that moment.
    void probe(std::function<void()> whileShown);

private:
    class Backend;
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<ui::MsgBoxBackend> previous_;
};

}  // namespace testsupport
