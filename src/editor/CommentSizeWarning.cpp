/*
 * Measures the comment data a patch would leave in the sound file and words a question when it
 * passes the format's limit. FLAC is judged by the block alone, Ogg by the whole packet around it.
 */
#include "CommentSizeWarning.h"

#include <QCoreApplication>

#include "CommentSize.h"
#include "OggReader.h"

QString commentSizeWarning(SoundFormat format, std::string_view vendor,
                           std::span<const std::string_view> tags) {
    const std::uint64_t block = commentBlockSize(vendor, tags);
    // A block of exactly the limit still fits, so only a larger one is asked about.
    if (format == SoundFormat::Flac && block > kMaxFlacCommentBlock) {
        return QCoreApplication::translate(
                   "CommentSizeWarning",
                   "The comment block would be %1 bytes long, more than the %2 bytes a FLAC "
                   "metadata block can hold, so the patch cannot be put back into the sound "
                   "file. Write the patch anyway?")
            .arg(block)
            .arg(kMaxFlacCommentBlock);
    }
    // The readers need one byte beyond the packet.
    constexpr std::uint64_t kMaxPacket = OggReader::kMaxCommentPacket - 1;
    // The overhead is added for the worst case, hence "up to" in the text. The "64 MiB" there is
    // fixed wording and does not follow the constant.
    const std::uint64_t packet = block + kOggCommentPacketOverhead;
    if (format == SoundFormat::Ogg && packet > kMaxPacket) {
        return QCoreApplication::translate(
                   "CommentSizeWarning",
                   "The comment packet would be up to %1 bytes long, more than the %2 bytes "
                   "(64 MiB) an Ogg comment packet is read up to, so the patch cannot be put "
                   "back into the sound file. Write the patch anyway?")
            .arg(packet)
            .arg(kMaxPacket);
    }
    return {};
}
