// The front ends' wait: the event loop keeps turning while a condition
// holds. The core never waits itself; it asks its front end, which waits
// with this.
#pragma once

#include <functional>

namespace platform {

// Waits while `holds` says so (asked at once and then every `everyMs`): a
// nested event loop woken by a timer, so window events are processed in
// between and the processor sleeps.
void waitWhile(const std::function<bool()>& holds, int everyMs = 100);

}  // namespace platform
