#pragma once
// Built-in constants of the program.

#include <QString>

#include "shell/controls/Twips.h"

namespace shell {

namespace SysConfig {

inline constexpr const char* kVersion = "1.1.1";
inline constexpr const char* kGridFont = "Arial";
inline constexpr const char* kProductTitle = "Brevantis Fenwarel";
inline constexpr const char* kCompanyName = "Brevantis Electronics Co., Ltd.";

// Addresses under the update server's base address (a setting).
inline constexpr const char* kVersionDocument = "Soft/SoftXML/AllSoftDB/Fenwarel/Marvek/Fenwarel.xml";
inline constexpr const char* kInformationPage = "Soft/UpdateInfo/Fenwarel/index.asp";
inline constexpr const char* kDownloadFolder = "download/";
// The version document is a few lines: the start-up reads no more than this, and waits
// for it no longer than this, before it takes the server's version as unknown.
inline constexpr qint64 kVersionDocumentMaxBytes = 64LL * 1024;
inline constexpr int kVersionCheckDeadlineMs = 10000;

// Twips to pixels: the grid's conversion, rounded to the nearest pixel.
inline int tw(int twips) { return twipsToPixels(twips); }

}  // namespace SysConfig

}  // namespace shell
