#include "platform/StartUp.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace startup {

void prepareProcess() {
#if defined(__linux__)
    // Without TZ the C library checks the zone file again at every local-time conversion
    // (a file status call each, microseconds a date); with TZ naming that same file it
    // reads it once. Qt takes ":/etc/localtime" for the system zone.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", QByteArray(":/etc/localtime"));
    tzset();
#endif
#if defined(__GLIBC__)
    // By default the heap's top shrinks as soon as a statement's rows are freed and grows
    // again for the next one, page faults both ways. Up to 32 MB free at the top stays;
    // pieces under 1 MB come from the heap (larger ones are mapped, see BigMemory.h).
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace startup
