#pragma once
// Built-in constants of the program.

#include <QString>

namespace SysConfig {

inline constexpr const char* kVersion = "1.1.1";
inline constexpr const char* kGridFont = "Arial";
inline constexpr const char* kProductTitle = "Brevantis Fenwarel";
inline constexpr const char* kCompanyName = "Brevantis Electronics Co., Ltd.";

// Addresses under the update server's base address (a setting).
inline constexpr const char* kVersionDocument = "Soft/SoftXML/AllSoftDB/Fenwarel/Marvek/Fenwarel.xml";
inline constexpr const char* kInformationPage = "Soft/UpdateInfo/Fenwarel/index.asp";
inline constexpr const char* kDownloadFolder = "download/";

// Twips to pixels at the screens' 15 twips per pixel.
constexpr int tw(int twips) { return twips / 15; }

}  // namespace SysConfig
