#pragma once
// Name lookups of the test program: a host name ending in ".slow-lookup.test" takes 30 s
// and then fails, as when no name server can be reached; every other name is looked up
// as usual. libcurl looks names up with getaddrinfo() on a thread of its own, so the
// program's own getaddrinfo() stands in for the C library's, exported for libcurl to
// bind to.

namespace slowlookup {

constexpr const char* kSuffix = ".slow-lookup.test";
constexpr int kLookupMs = 30000;

// The lookups of such names begun so far, and those still under way.
int begun();
int underWay();
// Ends those under way: they fail at once, as at the end of the tests.
void endAll();
// Whether getaddrinfo() as a library finds it is this program's own.
bool inPlace();

}  // namespace slowlookup
