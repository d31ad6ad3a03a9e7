#pragma once
// The resident identity-card reader. Screens talk to a CardReader with the vendor
// library's own calls (InitComm, Authenticate, Read_Content and the field getters);
// behind it sits either the vendor's reader library, loaded by its exported function
// names, or a card kept in a text file (demonstration and tests).
//
// Which reader is used is a setting:
//   CardReader/Library   path of the vendor's reader library (e.g. /opt/termb/libtermb.so);
//                        when set, the library is used.
//   CardReader/Encoding  the library's text encoding (default GB18030, the Chinese ANSI page).
//   CardReader/File      the card file of the file-backed reader
//                        (default <data folder>/idcard/card.ini, written with a demo
//                        card on first use so that a new user can try the screen).
// The card photo the reader leaves ("ZP.bmp") goes to the photo folder, the data folder.

#include <QString>
#include <functional>
#include <memory>

#include "platform/CardReaderError.h"

namespace cardreader {

// The nine text fields, in the order the screen reads them.
enum class Field {
    PeopleName,
    PeopleSex,
    PeopleNation,
    PeopleBirthday,
    PeopleAddress,
    PeopleIDCode,
    StartDate,
    EndDate,
    Department
};

// The exported name of a field's getter ("GetPeopleName" ...).
QString getterName(Field f);

// The library's buffers: 256 characters.
inline constexpr int kBufferSize = 256;

class CardReader {
public:
    virtual ~CardReader() = default;
    // Opens the port (1-16 serial, 1001-1016 USB); 1 when the reader is ready.
    virtual int InitComm(int port) = 0;
    virtual int Authenticate() = 0;
    // Reads the card in the reader; 1 when its content was read (and ZP.bmp written).
    virtual int Read_Content(int mode) = 0;
    // The field's buffer as the reader fills it: a 256-blank buffer in, its text out
    // (up to the first NUL); blanks are left for the caller to trim.
    virtual QString field(Field f) = 0;
    // Closes the port when it is open.
    virtual void CloseComm() = 0;
    // Where the reader leaves "ZP.bmp".
    virtual QString photoFolder() const = 0;
    QString photoFile() const;
};

// The vendor's library, loaded by file path; throws ReaderError when it cannot be
// loaded or lacks one of the functions the screen calls.
std::unique_ptr<CardReader> openLibraryReader(const QString& libraryPath, const QString& encoding,
                                              const QString& photoFolder);

// A card in an INI file: keys Name, Sex, Nation, Birthday, Address, IDCode, StartDate,
// EndDate, Department (UTF-8), and Photo (an image file, relative to the card file).
// The reader is ready when the card file's folder exists; Read_Content gives 1 when
// the card file exists, and writes the photo as ZP.bmp into the photo folder.
std::unique_ptr<CardReader> openFileReader(const QString& cardFile, const QString& photoFolder);

// The reader of the settings (library when configured, else the card file).
std::unique_ptr<CardReader> openConfigured();

// Tests replace the configured reader; an empty function restores the settings.
std::function<std::unique_ptr<CardReader>()>& readerFactory();
std::unique_ptr<CardReader> open();

}  // namespace cardreader
