// The audio CD devices' texts and numbers: play times and the fill gauge of the target, the
// drive, track and task texts of the source, and the source path of a track task
// ("<drive identifier>#<0-based track index>").
#pragma once

#include <cstdint>
#include <string>

// CD audio is 176,400 bytes a second; the gauge's CD holds 4,400 seconds.
inline constexpr std::int64_t kCdBytesPerSecond = 176400;
inline constexpr std::int64_t kCdGaugeCapacity = 776160000;

// "%d:%.2d" of the whole seconds a WAV file of `bytes` plays.
std::string CdPlayTime(std::int64_t bytes);
// The gauge's position in 0 ... 1000 (more when over capacity).
int CdFillGaugePosition(std::int64_t bytes);

// "Pista %d\nDuración:\t%.2d:%.2d" of the 1-based track number and its length in frames.
std::string CdTrackText(int number, std::int64_t frames);
// "CD de audio - Pista %d".
std::string CdTaskName(int number);
// "<id> (<label>)": the CD-Text title, "CD de audio" for a readable disc without one, "(no hay
// disco)" when no disc could be read.
std::string CdDriveText(const std::string& id, bool readable, const std::string& title);
// "La imagen ISO se ha grabado correctamente en el disco."
std::string IsoBurntText();

std::string CdTrackSourcePath(const std::string& drive, int index);
// Split at the last "#"; false when there is none or no index follows it.
bool ParseCdTrackSourcePath(const std::string& path, std::string& drive, int& index);
