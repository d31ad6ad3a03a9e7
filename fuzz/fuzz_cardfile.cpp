// The identity-card file of the card registration, with the photo it names. The
// input is the card text, then a NUL, then the photo's bytes.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/CardReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t cardSize = nul ? size_t(nul - data) : size;
    const QString card = fuzz::writeFile(QStringLiteral("card.ini"), data, cardSize);
    if (nul) fuzz::writeFile(QStringLiteral("photo.bmp"), nul + 1, size - cardSize - 1);
    else QFile::remove(fuzz::scratch().filePath(QStringLiteral("photo.bmp")));

    auto reader = cardreader::openFileReader(card, fuzz::scratch().filePath(QStringLiteral("photos")));
    if (reader->InitComm(1001) == 1 && reader->Authenticate() == 1 && reader->Read_Content(1) == 1) {
        for (int f = 0; f <= int(cardreader::Field::Department); ++f) (void)reader->field(cardreader::Field(f));
    }
    reader->CloseComm();
    return 0;
}
