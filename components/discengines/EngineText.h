// The disc engines' status and failure texts, in the program's language.
#pragma once

#include <cstdint>
#include <string>

namespace discengines::text {

std::string NoJob();
std::string Cancelled();
std::string Cancelling();
std::string NotAvailableYet();
std::string Busy();
std::string UnknownBurner(int index);
std::string CannotOpenDrive(const std::string& drive, const std::string& reason);
std::string NoMedium(const std::string& drive);
std::string AudioOnlyDrive(const std::string& drive);
std::string NoTracks();
std::string TooManyTracks(std::size_t count);
std::string BadTrack(const std::string& file, const std::string& reason);
std::string NotCdAudio(const std::string& file, std::uint32_t rate, int bits, int channels);
std::string TooLarge(const std::string& drive, std::uint64_t need, std::uint64_t free);
std::string TooLong(const std::string& drive, std::uint64_t needSectors, std::uint64_t freeSectors);
std::string WriteFailed(const std::string& drive, const std::string& reason);
std::string EraseFailed(const std::string& drive, const std::string& reason);
std::string CannotRead(const std::string& file, const std::string& reason);
std::string CannotWrite(const std::string& file, const std::string& reason);
std::string NotVideoFolder(const std::string& folder);
std::string ToolFailed(const std::string& tool, const std::string& reason);
std::string NoTitles();
std::string TooManyTitles(std::size_t count, std::size_t most);
std::string BadTitle(const std::string& file, const std::string& reason);
std::string NoRoom(const std::string& folder, std::uint64_t need, std::uint64_t free);
// A part of the program (a library it loads when needed) is missing or cannot be loaded.
std::string MissingPart(const std::string& reason);
std::string MenuFailed(const std::string& reason);

std::string Writing();
std::string Erasing();
std::string Imaging();
std::string Checking();
std::string Finishing();
std::string Authoring();

// The system's reason for an errno value, in the program's language.
std::string SystemReason(int error);

// "MM:SS" of a count of 1/75-second sectors.
std::string SectorsAsTime(std::uint64_t sectors);

} // namespace discengines::text
