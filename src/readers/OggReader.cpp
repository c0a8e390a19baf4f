#include "OggReader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ByteOrder.h"
#include "CommentPacketReader.h"
#include "OggCodec.h"
#include "OggCrc.h"
#include "OggPageHeader.h"
#include "Recycled.h"
#include "SignedOpen.h"

namespace {

constexpr ReadProblem::Kind kNoCodec = ReadProblem::Kind::NoCodecStream;
// How far past a page out of place a codec's first page is looked for. Every stream's
// first page comes before any other page, so this only tells damage from a file of
// other codecs, whose pages are not read to its end for it.
constexpr std::uint64_t kLookAhead = 256 * 1024;
// The most streams begun ahead of a codec's first page that are kept track of. Real files
// begin a few (a Skeleton, a video stream); a file of first pages only, made to be slow,
// would otherwise be tracked page by page to its end.
constexpr std::size_t kMostStreamsBegun = 1024;

// Follows one logical stream page by page, joining lacing values into packets, until
// the comment packet has been decoded.
class CommentSearch {
public:
    CommentSearch(SoundFile& file, CommentEntries& entries) : file_(file), entries_(entries) {
        packet_->clear();
    }
    ReadOutcome run();
    // The codec stream's serial number and identification header, once its first packet
    // was taken.
    const std::string& audioIdentity() const { return audioIdentity_; }

private:
    std::optional<ReadOutcome> takePage(std::uint64_t offset, const OggPageHeader& page,
                                        std::span<const std::uint8_t> whole);
    std::optional<ReadOutcome> takePacket(bool cutShort);
    ReadOutcome endsEarly(const ReadProblem& where);
    // The outcome of a fault: the first damage noted if any, else this one.
    ReadOutcome fault(const ReadProblem& what, ReadStatus status = ReadStatus::Damaged);
    std::size_t sizeAhead(std::uint64_t offset, std::size_t segment) const;
    void noteDamage(const ReadProblem& what) {
        if (damage_.kind == ReadProblem::Kind::None) damage_ = what;
    }
    // Before the codec's stream is found: takes a page of another stream, and says when
    // its link, and so the search for the codec, ends.
    std::optional<ReadOutcome> takeOtherPage(std::uint64_t offset, const OggPageHeader& page);

    SoundFile& file_;
    CommentEntries& entries_;
    std::optional<std::uint32_t> serial_;
    OggCodec codec_ = OggCodec::Vorbis;
    std::uint32_t nextSequence_ = 0;
    Recycled<std::string> packet_;
    bool inPacket_ = false;
    std::size_t packetIndex_ = 0;
    std::uint64_t pageOffset_ = 0;  // the page being taken, for the messages
    ReadProblem damage_;
    // Before the codec's stream is found: the streams begun and not ended, and the first
    // page that is no stream's first page, which is out of place if a codec's first page
    // follows it.
    std::vector<std::uint32_t> begun_;
    std::optional<std::uint64_t> pastFirstPages_;
    std::string audioIdentity_;
};

ReadOutcome CommentSearch::run() {
    std::uint64_t offset = 0;
    for (;;) {
        const auto bytes = file_.peek(offset, OggPageHeader::kMaxSize);
        if (bytes.empty()) {
            if (pastFirstPages_ && !serial_)
                return fault({.kind = kNoCodec}, ReadStatus::NoCommentBlock);
            if (!serial_) return {ReadStatus::NoCommentBlock, 0, kNoCodec};
            return endsEarly({.kind = ReadProblem::Kind::EndsBeforeCommentPacket});
        }
        OggPageHeader page;
        switch (page.parse(bytes)) {
            case OggPageHeader::Parse::Ok:
                break;
            case OggPageHeader::Parse::Short:
                return endsEarly({.kind = ReadProblem::Kind::PageHeaderCutOff, .at = offset});
            case OggPageHeader::Parse::BadCapture:
                return fault({.kind = ReadProblem::Kind::NoCapturePattern, .at = offset});
            case OggPageHeader::Parse::BadVersion:
                return fault({.kind = ReadProblem::Kind::UnknownPageVersion, .at = offset});
        }
        const std::size_t pageSize = page.headerSize() + page.bodySize();
        // Nothing in a page is used before its checksum is checked, not even to tell
        // which stream it belongs to; a page the file cuts short can never be checked.
        const auto whole = file_.peek(offset, pageSize);
        if (whole.size() < pageSize)
            return endsEarly({.kind = ReadProblem::Kind::PageCutOff, .at = offset});
        page.parse(whole);
        if (oggPageCrc(whole) != page.checksum)
            noteDamage({.kind = ReadProblem::Kind::ChecksumMismatch, .at = offset});
        if (!serial_) {
            if (pastFirstPages_ && offset - *pastFirstPages_ >= kLookAhead)
                return fault({.kind = kNoCodec}, ReadStatus::NoCommentBlock);
            const auto codec = page.firstPage() ? identifyOggCodec(whole.subspan(page.headerSize()))
                                                : std::nullopt;
            if (codec) {
                // Every stream begins with a first-page-flagged page, all before any other.
                if (pastFirstPages_) {
                    noteDamage({.kind = ReadProblem::Kind::PageBeforeFirstPage,
                                .at = offset,
                                .other = *pastFirstPages_,
                                .codec = oggCodecName(*codec)});
                }
                serial_ = page.serial;
                codec_ = *codec;
                nextSequence_ = page.sequence;
            } else if (auto done = takeOtherPage(offset, page)) {
                return *done;
            }
        }
        if (serial_ && page.serial == *serial_) {
            if (auto done = takePage(offset, page, whole)) return *done;
        }
        offset += pageSize;
    }
}

std::optional<ReadOutcome> CommentSearch::takeOtherPage(std::uint64_t offset,
                                                        const OggPageHeader& page) {
    if (page.firstPage()) {
        // Past the bound the file is not read: whether a codec's stream follows is not
        // known, so it cannot be said to have none.
        if (begun_.size() == kMostStreamsBegun) {
            return fault({.kind = ReadProblem::Kind::TooManyStreamsBegun,
                          .at = offset,
                          .number = kMostStreamsBegun});
        }
        begun_.push_back(page.serial);
        return std::nullopt;
    }
    if (!pastFirstPages_) pastFirstPages_ = offset;
    // When the streams begun have all ended, the file's first link holds none of the
    // codecs: what follows is another link, whose first pages are in place.
    if (page.lastPage() && std::erase(begun_, page.serial) > 0 && begun_.empty())
        return fault({.kind = kNoCodec}, ReadStatus::NoCommentBlock);
    return std::nullopt;
}

std::optional<ReadOutcome> CommentSearch::takePage(std::uint64_t offset, const OggPageHeader& page,
                                                   std::span<const std::uint8_t> whole) {
    if (page.sequence != nextSequence_)
        noteDamage({.kind = ReadProblem::Kind::SequenceGap, .at = offset});
    if (page.continued() != inPacket_)
        noteDamage({.kind = ReadProblem::Kind::ContinuationWrong, .at = offset});
    nextSequence_ = page.sequence + 1;
    pageOffset_ = offset;

    const auto lacing = page.segments;
    std::size_t pos = page.headerSize();
    for (std::size_t segment = 0; segment < lacing.size();) {
        if (!inPacket_) packet_->reserve(sizeAhead(offset, segment));
        // The packet's bytes on this page go over in one copy: a run of 255s, then a
        // lacing value below 255 that ends the packet, or the end of the page.
        std::size_t run = 0;
        bool ends = false;
        while (segment < lacing.size() && !ends) {
            run += lacing[segment];
            ends = lacing[segment++] < 255;
        }
        // The packet's string needs one byte more than the packet, and may not pass the cap.
        if (run >= OggReader::kMaxCommentPacket - packet_->size()) {
            return fault({.kind = ReadProblem::Kind::HeaderPacketTooLarge,
                          .at = offset,
                          .number = OggReader::kMaxCommentPacket >> 20});
        }
        packet_->append(reinterpret_cast<const char*>(whole.data() + pos), run);
        pos += run;
        inPacket_ = true;
        if (ends) {
            if (auto done = takePacket(false)) return done;
        }
    }
    // The end-of-stream page is the stream's last: nothing of the packet can follow.
    if (page.lastPage()) return fault({.kind = ReadProblem::Kind::StreamEndsEarly, .at = offset});
    return std::nullopt;
}

// Room to reserve for a packet that starts at lacing value segment of the page at
// offset, so that it is never copied while it grows: its size, when the lacing values
// of the pages already read show where it ends, otherwise the rest of the file. These
// pages are not yet checked, so the answer only sizes memory, and is held to the cap.
// Lacing values can claim no more than the bytes read and one page beyond them.
std::size_t CommentSearch::sizeAhead(std::uint64_t offset, std::size_t segment) const {
    constexpr std::size_t kCap = OggReader::kMaxCommentPacket - 1;
    const auto bytes = file_.held(offset);
    std::size_t size = 0;
    for (std::size_t pos = 0; pos < bytes.size() && size <= kCap;) {
        OggPageHeader page;
        if (page.parse(bytes.subspan(pos)) != OggPageHeader::Parse::Ok) break;
        if (page.serial == *serial_) {
            for (; segment < page.segments.size(); ++segment) {
                size += page.segments[segment];
                if (page.segments[segment] < 255) return std::min(size, kCap);
            }
            segment = 0;
        }
        pos += page.headerSize() + page.bodySize();
    }
    const std::uint64_t fileLeft = file_.size() > offset ? file_.size() - offset : 0;
    return static_cast<std::size_t>(std::min<std::uint64_t>(kCap, fileLeft));
}

std::optional<ReadOutcome> CommentSearch::takePacket(bool cutShort) {
    const std::size_t index = packetIndex_++;
    inPacket_ = false;
    std::string& packet = *packet_;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size());
    std::optional<ReadOutcome> outcome;
    if (index == 0) {
        audioIdentity_ = "Ogg";
        for (int shift = 0; shift < 32; shift += 8)
            audioIdentity_ += static_cast<char>(*serial_ >> shift & 0xFF);
        // A real identification header is a few hundred bytes at most.
        constexpr std::size_t kIdentified = 1024;
        audioIdentity_.append(packet, 0, kIdentified);
        if (codec_ == OggCodec::Flac && !isOggFlacMappingHeader(bytes))
            outcome = fault({.kind = ReadProblem::Kind::BrokenOggFlacHeader, .at = pageOffset_});
    } else {
        CommentPacketReader reader;
        if (cutShort) reader.setFileEnd(file_.size());
        outcome = reader.readPacket(codec_, bytes, cutShort, packet, entries_);
        // The first fault found is the one reported, even when the packet then fails too.
        if (outcome && damage_.kind != ReadProblem::Kind::None) outcome = fault(damage_);
    }
    packet.clear();
    return outcome;
}

ReadOutcome CommentSearch::endsEarly(const ReadProblem& where) {
    // A file that ends while a codec's first page is looked for past other pages has none.
    if (pastFirstPages_ && !serial_) return fault({.kind = kNoCodec}, ReadStatus::NoCommentBlock);
    if (damage_.kind == ReadProblem::Kind::None && packetIndex_ >= 1 && inPacket_) {
        if (auto outcome = takePacket(true); outcome && outcome->status != ReadStatus::Read)
            return *outcome;
    }
    return fault(where, ReadStatus::Truncated);
}

ReadOutcome CommentSearch::fault(const ReadProblem& what, ReadStatus status) {
    if (damage_.kind != ReadProblem::Kind::None)
        return {ReadStatus::Damaged, entries_.size(), damage_};
    return {status, entries_.size(), what};
}
}  // namespace

bool OggReader::open(const std::string& path) {
    // A Vorbis comment page also holds the setup header, some kilobytes long.
    constexpr FileKind kOgg{"OggS", ReadProblem::Kind::NotOgg, 8 * 1024};
    return openSigned(file_, path, kOgg, openOutcome_).has_value();
}

void OggReader::close() { file_.close(); }

ReadOutcome OggReader::readComments(CommentEntries& entries) {
    entries.clear();
    ReadOutcome outcome{ReadStatus::NoCommentBlock, 0, ReadProblem::Kind::NotOpen};
    if (file_.isOpen()) {
        CommentSearch search(file_, entries);
        outcome = search.run();
        outcome.audioIdentity = search.audioIdentity();
    }
    outcome.entries = entries.size();
    return outcome;
}
