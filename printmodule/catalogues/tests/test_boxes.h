// Records every message box a test causes.
#pragma once

#include <memory>

#include "ui/msgbox.h"

struct BoxRecorder {
    std::shared_ptr<ui::RecordingBackend> rec = std::make_shared<ui::RecordingBackend>();
    std::shared_ptr<ui::MsgBoxBackend> previous = ui::setMsgBoxBackend(rec);
    BoxRecorder() = default;
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    ~BoxRecorder() { ui::setMsgBoxBackend(previous); }
    const std::vector<ui::BoxRecord>& boxes() const { return rec->boxes; }
};
