#include "ReadSoundTags.h"

#include "FlacStream.h"
#include "OggStream.h"

SoundFormat SoundFormatForExtension(std::string_view lowerExtension) {
    if (lowerExtension == ".ogg" || lowerExtension == ".oga" || lowerExtension == ".opus" ||
        lowerExtension == ".spx") {
        return SoundFormat::Ogg;
    }
    if (lowerExtension == ".flac") return SoundFormat::Flac;
    return SoundFormat::Unknown;
}

ReadOutcome ReadSoundTags(SoundFormat format, const std::string& path, TagList& list) {
    switch (format) {
        case SoundFormat::Ogg:
            return ReadTagsWith<TOggStream>(path, list);
        case SoundFormat::Flac:
            return ReadTagsWith<TFlacStream>(path, list);
        case SoundFormat::Unknown:
            break;
    }
    return {ReadStatus::WrongSignature, 0, "not an Ogg or FLAC file name"};
}
