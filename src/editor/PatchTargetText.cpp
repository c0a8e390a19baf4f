/*
 * Builds the sentences shown when a patch would land on an existing file: a refusal for a sound
 * file, a question for another file. The refusal embeds the reason from soundSignText, so those
 * reasons are clauses without a capital or full stop.
 */
#include "PatchTargetText.h"

#include <QCoreApplication>

#include "LocalNames.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PatchTargetText)
};

}  // namespace

QString soundSignText(PatchTarget::SoundSign sign) {
    switch (sign) {
        // None shares the wording of Extension, so the refusal still has a reason to give.
        case PatchTarget::SoundSign::None:
        case PatchTarget::SoundSign::Extension:
            return Text::tr("its name is that of a sound file");
        case PatchTarget::SoundSign::Ogg:
            return Text::tr("it is an Ogg sound file");
        case PatchTarget::SoundSign::Flac:
            return Text::tr("it is a FLAC sound file");
        case PatchTarget::SoundSign::Id3:
            return Text::tr("it starts with an ID3 tag, as sound files do");
    }
    return {};
}

QString soundFileRefusal(const PatchTarget& target, const QString& shownName) {
    const QString pointed = localNameText(target.file);
    if (pointed != shownName) {
        // One arg call with all three texts fills the markers in a single pass, so a file name
        // containing "%2" is not itself filled in.
        return Text::tr(
                   "%1 is a link to %2, and %3. Velmora never writes a sound file; choose "
                   "another name for the patch.")
            .arg(shownName, pointed, soundSignText(target.sign));
    }
    return Text::tr(
               "%1 is not written: %2. Velmora never writes a sound file; choose another name "
               "for the patch.")
        .arg(shownName, soundSignText(target.sign));
}

QString replaceFileQuestion(const QString& shownName) {
    return Text::tr(
               "%1 already exists and is not a patch (NAME.tag.txt). Replace it with the "
               "patch? Its contents will be lost.")
        .arg(shownName);
}
