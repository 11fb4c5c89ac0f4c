// The checks of a title's buttons before anything of a job is written: the titles, movie
// objects and playlists their commands name by immediate numbers, their pictures, neighbours,
// default buttons and sounds, unique ids, and the page's limits (32 buttons, 192 pictures).
#pragma once

#include "AuthoringJob.h"

#include <string>

namespace oltaric {

// The number of button sounds the sound step numbers (the sound file is written only when the
// first slot names a file; empty slots are passed over).
int ButtonSoundCount(const AuthoringJob& job);

// Empty when every button of every title is sound; else "Title T, Button B: " and what is
// wrong (T the 0-based title, B the button's id).
std::string CheckButtonReferences(const AuthoringJob& job);

} // namespace oltaric
