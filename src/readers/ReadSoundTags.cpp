#include "ReadSoundTags.h"

#include "FlacReader.h"
#include "OggReader.h"

SoundFormat soundFormatForExtension(std::string_view lowerExtension) {
    if (lowerExtension == ".ogg" || lowerExtension == ".oga" || lowerExtension == ".opus" ||
        lowerExtension == ".spx") {
        return SoundFormat::Ogg;
    }
    if (lowerExtension == ".flac") return SoundFormat::Flac;
    return SoundFormat::Unknown;
}

ReadOutcome readSoundTags(SoundFormat format, const std::string& path, TagList& list) {
    switch (format) {
        case SoundFormat::Ogg:
            return readTagsWith<OggReader>(path, list);
        case SoundFormat::Flac:
            return readTagsWith<FlacReader>(path, list);
        case SoundFormat::Unknown:
            break;
    }
    return {ReadStatus::WrongSignature, 0, "not an Ogg or FLAC file name"};
}
