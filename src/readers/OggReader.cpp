#include "OggReader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ByteOrder.h"
#include "CommentPacketReader.h"
#include "OggCodec.h"
#include "OggCrc.h"
#include "OggPageHeader.h"
#include "SignedOpen.h"

namespace {

// Follows one logical stream page by page, joining lacing values into packets, until
// the comment packet has been decoded.
class CommentSearch {
public:
    CommentSearch(SoundFile& file, TagList& entries) : file_(file), entries_(entries) {}
    ReadOutcome run();

private:
    std::optional<ReadOutcome> takePage(std::uint64_t offset, const OggPageHeader& page,
                                        std::span<const std::uint8_t> whole);
    std::optional<ReadOutcome> takePacket(bool cutShort);
    ReadOutcome endsEarly(const std::string& where);
    // The outcome of a fault: the first damage noted if any, else this one.
    ReadOutcome fault(const std::string& what, ReadStatus status = ReadStatus::Damaged);
    bool makeRoom(std::size_t more);
    void noteDamage(const std::string& what) {
        if (damage_.empty()) damage_ = what;
    }

    SoundFile& file_;
    TagList& entries_;
    std::optional<std::uint32_t> serial_;
    OggCodec codec_ = OggCodec::Vorbis;
    std::uint32_t nextSequence_ = 0;
    std::vector<std::uint8_t> packet_;
    bool inPacket_ = false;
    std::size_t packetIndex_ = 0;
    std::uint64_t pageOffset_ = 0;  // the page being taken, for the messages
    std::string damage_;
};

ReadOutcome CommentSearch::run() {
    std::uint64_t offset = 0;
    for (;;) {
        const auto bytes = file_.peek(offset, OggPageHeader::kMaxSize);
        if (bytes.empty()) {
            if (!serial_)
                return {ReadStatus::NoCommentBlock, 0, "no Vorbis, Opus, FLAC or Speex stream"};
            return endsEarly("the file ends before the comment packet does");
        }
        OggPageHeader page;
        switch (page.parse(bytes)) {
            case OggPageHeader::Parse::Ok:
                break;
            case OggPageHeader::Parse::Short:
                return endsEarly("page header cut off" + atByte(offset));
            case OggPageHeader::Parse::BadCapture:
                return fault("no Ogg page capture pattern" + atByte(offset));
            case OggPageHeader::Parse::BadVersion:
                return fault("unknown Ogg page version" + atByte(offset));
        }
        const std::size_t pageSize = page.headerSize() + page.bodySize();
        // Nothing in a page is used before its checksum is checked, not even to tell
        // which stream it belongs to; a page the file cuts short can never be checked.
        const auto whole = file_.peek(offset, pageSize);
        if (whole.size() < pageSize) return endsEarly("page cut off" + atByte(offset));
        page.parse(whole);
        if (oggPageCrc(whole) != page.checksum)
            noteDamage("page checksum mismatch" + atByte(offset));
        if (!serial_) {
            // Every stream begins with a first-page-flagged page, all before any other.
            if (!page.firstPage())
                return fault("no Vorbis, Opus, FLAC or Speex stream", ReadStatus::NoCommentBlock);
            if (const auto codec = identifyOggCodec(whole.subspan(page.headerSize()))) {
                serial_ = page.serial;
                codec_ = *codec;
                nextSequence_ = page.sequence;
            }
        }
        if (serial_ && page.serial == *serial_) {
            if (auto done = takePage(offset, page, whole)) return *done;
        }
        offset += pageSize;
    }
}

std::optional<ReadOutcome> CommentSearch::takePage(std::uint64_t offset, const OggPageHeader& page,
                                                   std::span<const std::uint8_t> whole) {
    if (page.sequence != nextSequence_) noteDamage("page sequence gap" + atByte(offset));
    if (page.continued() != inPacket_)
        noteDamage("packet continuation flag wrong" + atByte(offset));
    nextSequence_ = page.sequence + 1;
    pageOffset_ = offset;

    std::size_t pos = page.headerSize();
    for (const std::uint8_t lacing : page.segments) {
        if (!makeRoom(lacing)) {
            return fault("header packet larger than " +
                         std::to_string(OggReader::kMaxCommentPacket >> 20) + " MiB" +
                         atByte(offset));
        }
        packet_.insert(packet_.end(), whole.begin() + pos, whole.begin() + pos + lacing);
        pos += lacing;
        inPacket_ = true;
        // A lacing value below 255 ends the packet.
        if (lacing < 255) {
            if (auto done = takePacket(false)) return done;
        }
    }
    // The end-of-stream page is the stream's last: nothing of the packet can follow.
    if (page.lastPage()) return fault("the stream ends before its comment packet" + atByte(offset));
    return std::nullopt;
}

// Grows the packet as a vector would, by doubling, but never past the cap: a packet
// over it is refused before anything that large is asked for.
bool CommentSearch::makeRoom(std::size_t more) {
    if (more > OggReader::kMaxCommentPacket - packet_.size()) return false;
    if (packet_.capacity() - packet_.size() < more) {
        const std::size_t doubled = std::max(packet_.size() + more, 2 * packet_.capacity());
        packet_.reserve(std::min(OggReader::kMaxCommentPacket, doubled));
    }
    return true;
}

std::optional<ReadOutcome> CommentSearch::takePacket(bool cutShort) {
    const std::size_t index = packetIndex_++;
    std::vector<std::uint8_t> packet;
    packet.swap(packet_);
    inPacket_ = false;
    if (index == 0) {
        if (codec_ == OggCodec::Flac && !isOggFlacMappingHeader(packet))
            return fault("broken Ogg FLAC mapping header" + atByte(pageOffset_));
        return std::nullopt;  // the identification header
    }
    CommentPacketReader comment;
    auto outcome = comment.readPacket(codec_, packet, cutShort, entries_);
    if (!outcome) return std::nullopt;
    // The first fault found is the one reported, even when the packet then fails too.
    if (!damage_.empty()) return fault(damage_);
    return outcome;
}

ReadOutcome CommentSearch::endsEarly(const std::string& where) {
    if (damage_.empty() && packetIndex_ >= 1 && inPacket_) {
        if (auto outcome = takePacket(true); outcome && outcome->status != ReadStatus::Read)
            return *outcome;
    }
    return fault(where, ReadStatus::Truncated);
}

ReadOutcome CommentSearch::fault(const std::string& what, ReadStatus status) {
    if (!damage_.empty()) return {ReadStatus::Damaged, entries_.size(), damage_};
    return {status, entries_.size(), what};
}
}  // namespace

bool OggReader::open(const std::string& path) {
    return openSigned(file_, path, "OggS", "not an Ogg file", openOutcome_).has_value();
}

void OggReader::close() { file_.close(); }

ReadOutcome OggReader::readComments(TagList& list) {
    TagList entries;
    ReadOutcome outcome{ReadStatus::NoCommentBlock, 0, "no file is open"};
    if (file_.isOpen()) outcome = CommentSearch(file_, entries).run();
    list = std::move(entries);
    outcome.entries = list.size();
    return outcome;
}
