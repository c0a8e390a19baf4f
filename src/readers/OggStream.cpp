/*
 * Finds the comment entries of an Ogg file by walking its pages from byte 0. GetComments runs one
 * CommentSearch over the file OpenFile opened; Run passes over pages by their size until a first
 * page names a known codec, then hands that stream's pages to TakePage, which joins lacing values
 * into packet_, and TakePacket decodes what follows the first packet. A wrong checksum, sequence
 * number or continuation flag does not stop the search, but turns a later success into Damaged. A
 * stream that stops short goes through EndsEarly, which still decodes the part of a packet it has.
 */
#include "OggStream.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ByteOrder.h"
#include "OggCodec.h"
#include "OggCrc.h"
#include "OggPageHeader.h"
#include "VorbisPacketComment.h"

namespace {
std::string At(std::uint64_t offset) { return " at byte " + std::to_string(offset); }

// Follows one logical stream page by page, joining lacing values into packets, until
// the comment packet has been decoded.
class CommentSearch {
public:
    CommentSearch(SoundFile& file, TagList& entries) : file_(file), entries_(entries) {}
    ReadOutcome Run();

private:
    std::optional<ReadOutcome> TakePage(std::uint64_t offset, std::size_t pageSize);
    std::optional<ReadOutcome> TakePacket(bool cutShort);
    ReadOutcome EndsEarly(const std::string& where);
    bool MakeRoom(std::size_t more);
    // Only the first fault is kept; TakePacket reports it when the comments otherwise read well.
    void NoteDamage(const std::string& what) {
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
    std::string damage_;
};

ReadOutcome CommentSearch::Run() {
    std::uint64_t offset = 0;
    for (;;) {
        const auto bytes = file_.Peek(offset, OggPageHeader::kMaxSize);
        if (bytes.empty()) {
            if (!serial_)
                return {ReadStatus::NoCommentBlock, 0, "no Vorbis, Opus, FLAC or Speex stream"};
            return EndsEarly("the file ends before the comment packet does");
        }
        OggPageHeader page;
        switch (page.From(bytes)) {
            case OggPageHeader::Parse::Ok:
                break;
            case OggPageHeader::Parse::Short:
                return EndsEarly("page header cut off" + At(offset));
            case OggPageHeader::Parse::BadCapture:
                return {ReadStatus::Damaged, 0, "no Ogg page capture pattern" + At(offset)};
            case OggPageHeader::Parse::BadVersion:
                return {ReadStatus::Damaged, 0, "unknown Ogg page version" + At(offset)};
        }
        const std::size_t pageSize = page.HeaderSize() + page.BodySize();
        if (!serial_) {
            // Every stream begins with a first-page-flagged page, all before any other.
            if (!page.FirstPage())
                return {ReadStatus::NoCommentBlock, 0, "no Vorbis, Opus, FLAC or Speex stream"};
            const std::uint32_t serial = page.serial;
            const std::size_t headerSize = page.HeaderSize();
            const auto whole = file_.Peek(offset, pageSize);
            // A first page cut short may lack the bytes that name its codec.
            if (whole.size() < pageSize) return EndsEarly("page cut off" + At(offset));
            const auto codec = IdentifyOggCodec(whole.subspan(std::min(headerSize, whole.size())));
            if (codec) {
                // The same page goes on to TakePage below, so that its identification header is
                // counted as packet 0 and the next packet is not taken for it.
                serial_ = serial;
                codec_ = *codec;
                nextSequence_ = page.sequence;
            }
        }
        if (serial_ && page.serial == *serial_) {
            if (auto done = TakePage(offset, pageSize)) return *done;
        }
        offset += pageSize;
    }
}

std::optional<ReadOutcome> CommentSearch::TakePage(std::uint64_t offset, std::size_t pageSize) {
    const auto whole = file_.Peek(offset, pageSize);
    OggPageHeader page;
    if (page.From(whole) != OggPageHeader::Parse::Ok)
        return EndsEarly("page header cut off" + At(offset));
    const bool cut = whole.size() < pageSize;
    if (!cut && OggPageCrc(whole) != page.checksum)
        NoteDamage("page checksum mismatch" + At(offset));
    if (page.sequence != nextSequence_) NoteDamage("page sequence gap" + At(offset));
    if (page.Continued() != inPacket_) NoteDamage("packet continuation flag wrong" + At(offset));
    // Resumes from the page actually found, so with pages 0, 1, 3, 4 only page 3 is out of step.
    nextSequence_ = page.sequence + 1;

    std::size_t pos = page.HeaderSize();
    // A 600-byte packet is stored as 255, 255, 90 and ends at the 90; one of 510 bytes needs 255,
    // 255, 0. A page whose last value is 255 leaves inPacket_ set, and the next page goes on with
    // the packet.
    for (const std::uint8_t lacing : page.segments) {
        const std::size_t take = std::min<std::size_t>(lacing, whole.size() - pos);
        if (!MakeRoom(take)) {
            return ReadOutcome{ReadStatus::Damaged, 0,
                               "header packet larger than " +
                                   std::to_string(TOggStream::kMaxCommentPacket >> 20) + " MiB" +
                                   At(offset)};
        }
        packet_.insert(packet_.end(), whole.begin() + pos, whole.begin() + pos + take);
        pos += take;
        inPacket_ = true;
        // Tested after the bytes are added and inPacket_ is set, since EndsEarly decodes the part
        // of the packet that is there.
        if (take < lacing) return EndsEarly("page cut off" + At(offset));
        // A lacing value below 255 ends the packet.
        if (lacing < 255) {
            if (auto done = TakePacket(false)) return done;
        }
    }
    return std::nullopt;
}

// Grows the packet as a vector would, by doubling, but never past the cap: a packet
// over it is refused before anything that large is asked for.
bool CommentSearch::MakeRoom(std::size_t more) {
    // Bytes are added only after this check, so packet_ stays within the cap and the subtraction
    // cannot wrap.
    if (more > TOggStream::kMaxCommentPacket - packet_.size()) return false;
    if (packet_.capacity() - packet_.size() < more) {
        // With 1000 bytes in a capacity of 1000 and 255 more to come, 2000 are reserved; the exact
        // need wins while doubling falls short of it, as from a capacity of 0.
        const std::size_t doubled = std::max(packet_.size() + more, 2 * packet_.capacity());
        packet_.reserve(std::min(TOggStream::kMaxCommentPacket, doubled));
    }
    return true;
}

std::optional<ReadOutcome> CommentSearch::TakePacket(bool cutShort) {
    const std::size_t index = packetIndex_++;
    std::vector<std::uint8_t> packet;
    packet.swap(packet_);
    inPacket_ = false;
    if (index == 0) return std::nullopt;  // the identification header
    const std::span<const std::uint8_t> bytes(packet);
    TVorbisPacketComment comment;
    auto outcome = comment.ReadPacket(codec_, bytes, cutShort, entries_);
    if (!outcome) return std::nullopt;
    // A failure from ReadPacket keeps its own detail; only a success gives way to the damage noted
    // earlier, and the entries read stay in the list.
    if (outcome->status == ReadStatus::Read && !damage_.empty()) {
        outcome->status = ReadStatus::Damaged;
        outcome->detail = damage_;
    }
    return outcome;
}

ReadOutcome CommentSearch::EndsEarly(const std::string& where) {
    // The first packet is not decoded for comments, so a partial one is left alone. A Read from a
    // packet cut short is not passed on: the result is then Truncated, with the entries it gave
    // counted.
    if (packetIndex_ >= 1 && inPacket_) {
        if (auto outcome = TakePacket(true); outcome && outcome->status != ReadStatus::Read)
            return *outcome;
    }
    return {ReadStatus::Truncated, entries_.size(), where};
}
}  // namespace

bool TOggStream::OpenFile(const std::string& path) {
    std::string reason;
    if (!FFile.Open(path, reason)) {
        openOutcome_ = {ReadStatus::CannotOpen, 0, reason};
        return false;
    }
    const auto start = FFile.Peek(0, 4);
    if (!StartsWith(start, "OggS")) {
        openOutcome_ = {ReadStatus::WrongSignature, 0, "not an Ogg file"};
        return false;
    }
    openOutcome_ = {};
    return true;
}

void TOggStream::CloseFile() { FFile.Close(); }

ReadOutcome TOggStream::GetComments(TagList& list) {
    TagList entries;
    ReadOutcome outcome{ReadStatus::NoCommentBlock, 0, "no file is open"};
    if (FFile.IsOpen()) outcome = CommentSearch(FFile, entries).Run();
    // The caller's list is replaced on failure too, so no entries from an earlier call remain; the
    // count is set after that, overriding the zeros of the early returns.
    list = std::move(entries);
    outcome.entries = list.size();
    return outcome;
}
