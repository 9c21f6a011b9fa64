#include "testsupport/boxes.h"

#include <utility>

namespace testsupport {

class RecordedBoxes::Backend : public ui::RecordingBackend {
public:
    int32_t show(const ui::Str& prompt, int32_t style, const ui::Str& title) override {
        const int32_t answer = RecordingBackend::show(prompt, style, title);
        if (probe) probe();
        return answer;
    }
    std::function<void()> probe;
};

RecordedBoxes::RecordedBoxes()
    : backend_(std::make_shared<Backend>()), previous_(ui::setMsgBoxBackend(backend_)) {}

RecordedBoxes::~RecordedBoxes() { ui::setMsgBoxBackend(previous_); }

std::vector<ui::BoxRecord>& RecordedBoxes::boxes() { return backend_->boxes; }

std::deque<int32_t>& RecordedBoxes::answers() { return backend_->answers; }

void RecordedBoxes::probe(std::function<void()> whileShown) { backend_->probe = std::move(whileShown); }

}  // namespace testsupport
