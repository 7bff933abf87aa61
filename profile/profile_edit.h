// An author's profile file given new numbers, changed as little as an author
// changing them by hand would: only the characters of each number the reader
// takes are replaced, so that a note after a value ("Delay=250 ; ms") and the
// spacing around it stay; a key its section lacks goes after the section's
// last line that is not a comment, so that a comment introducing the next
// section stays with it; a missing section goes at the end. Added lines take
// the file's own line end and the keys as an author types them, unpadded.
// Every other byte stays as it was.
//
// For the tools that save an author's file (the preview page). Pure, the
// same on every system; allocates.
#pragma once

#include <span>

#include "profile/profile_file.h"

namespace profile {

// Makes each entry's key read as its value. An entry naming a key that a
// later entry names again is left to the later one.
void WriteNumbers(ProfileText& text, std::span<const ProfileInt> entries);

}  // namespace profile
