#pragma once
// Process-wide settings made first thing in main(), before any thread starts: the C
// library's time zone read once, and a heap that does not give its top back after every
// statement.

namespace startup {

void prepareProcess();

}  // namespace startup
