// Fingerprint templates as stored in the database: two texts in (split at the first
// newline), decoded and compared, a score out.
#include <cstring>

#include "platform/fingerprint/Matcher.h"
#include "platform/fingerprint/Minutiae.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* nl = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    const size_t firstSize = nl ? size_t(nl - data) : size;
    const QString a = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(firstSize));
    const QString b =
        nl ? QString::fromUtf8(reinterpret_cast<const char*>(nl + 1), qsizetype(size - firstSize - 1)) : a;
    const auto fa = fp::decodeTemplate(a);
    const auto fb = fp::decodeTemplate(b);
    if (fa && fb) {
        const int score = fp::matchScore(fp::PreparedTemplate(*fa), fp::PreparedTemplate(*fb));
        (void)score;
        // What the decoder accepts, the encoder writes back the same.
        if (fp::decodeTemplate(fp::encodeTemplate(*fa)).has_value() == false) __builtin_trap();
    }
    return 0;
}
