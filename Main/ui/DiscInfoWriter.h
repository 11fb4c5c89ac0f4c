// The disc-information file "New.xml" that the cover design program reads: the volume name, the
// unknown-artist text and one track element per title, in UTF-8.
#pragma once

#include "engine/DeviceTitle.h"

#include <string>
#include <vector>

// The file's text: declaration, "discinfo" with its two fields and the track list, lines ending
// in CR LF, four blanks per nesting level.
std::string BuildDiscInfoXml(const std::string& volumeName, const std::string& artist,
                             const std::vector<CDeviceTitle>& titles);

// Text or attribute value escaped for the file: the five markup characters as entity references,
// tab, line feed and carriage return as character references; other control characters, invalid
// UTF-8 and characters XML 1.0 cannot carry are dropped.
std::string EscapeXmlText(const std::string& text);

// Where the export writes: <application data>/Castrona/New.xml (folders not created here);
// empty when there is no application-data folder.
std::string DiscInfoPath();

// Creates the folders and writes the file; false when it cannot be written.
bool WriteDiscInfoFile(const std::string& path, const std::string& xml);
