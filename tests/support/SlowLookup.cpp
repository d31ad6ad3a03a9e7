#include "support/SlowLookup.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace slowlookup {
namespace {
std::mutex g_mutex;
std::condition_variable g_ended;
int g_begun = 0;            // under g_mutex
int g_underWay = 0;         // under g_mutex
unsigned g_generation = 0;  // under g_mutex; endAll() moves it on

bool isSlow(const char* node) {
    const size_t size = node ? std::strlen(node) : 0;
    const size_t suffix = std::strlen(kSuffix);
    return size > suffix && strcasecmp(node + size - suffix, kSuffix) == 0;
}

int slowLookup() {
    std::unique_lock<std::mutex> lock(g_mutex);
    ++g_begun;
    ++g_underWay;
    const unsigned generation = g_generation;
    g_ended.wait_for(lock, std::chrono::milliseconds(kLookupMs), [generation] { return g_generation != generation; });
    --g_underWay;
    return EAI_AGAIN;
}
}  // namespace

int begun() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_begun;
}

int underWay() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_underWay;
}

void endAll() {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        ++g_generation;
    }
    g_ended.notify_all();
}

bool inPlace() { return dlsym(RTLD_DEFAULT, "getaddrinfo") == reinterpret_cast<void*>(&::getaddrinfo); }

}  // namespace slowlookup

// Under AddressSanitizer this takes the place of its interceptor (a weak definition); the
// C library's, or the interceptor of a shared sanitizer runtime, is the next one.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** found) {
    if (slowlookup::isSlow(node)) return slowlookup::slowLookup();
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(node, service, hints, found) : EAI_SYSTEM;
}
