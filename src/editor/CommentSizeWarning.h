#pragma once

#include <QString>
#include <span>
#include <string_view>

#include "ReadSoundTags.h"

// The question asked before writing a patch that the sound file could not take back:
// for FLAC, a comment block (vendor as read, the tags) over 16,777,215 bytes; for Ogg, a
// comment packet over what the readers accept. It names the size and the limit; empty
// when the tags fit, or the format is not known.
QString commentSizeWarning(SoundFormat format, std::string_view vendor,
                           std::span<const std::string_view> tags);
