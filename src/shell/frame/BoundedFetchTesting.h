#pragma once
// What the tests of the downloads may set that the program never does.

namespace shell::testing {

// How long a transfer's thread waits between marking itself done and its exit (0, the
// default: not at all), so that a count that took a thread marked done for one that has
// ended would be seen.
void setLingerWhenDone(int ms);

}  // namespace shell::testing
