#pragma once
// The hourglass while a long step runs.

#include "platform/Prompt.h"

namespace ui {

// Hourglass for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { prompt().setBusy(true); }
    ~BusyCursor() { prompt().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace ui
