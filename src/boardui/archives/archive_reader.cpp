/*
 * Recognises archives of several formats and lists their entries without unpacking anything.
 * Detection looks for signatures at the start of the file, behind a leading program, or in a
 * trailer at its end. Arc_Open then places the reader on the first entry header, and each Arc_Next
 * lets the function for that format read one header and move `next` to the following one. All
 * lengths come from the file itself, so reads behind its end, missing end marks and positions that
 * do not advance have to end the listing.
 */
#include "boardui/archives/archive_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "boardui/archives/archive_headers.h"
#include "comm/terminal/harmless.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using namespace archive;
using MaybeEntry = std::optional<ArcEntry>;

// Shorter files are not examined at all. With a type given by the caller, Arc_Open still accepts
// files down to the lower limit of 16 bytes.
constexpr int kShortestDetected = 32;
constexpr int kShortestArchive = 16;
constexpr int kPageSize = 512;
constexpr int kLongestName = 12;
constexpr int kLongestPath = 79;
// A header can claim a name of up to 65535 bytes; no more than this is read.
constexpr std::int64_t kLongestStoredName = 1024;

constexpr Byte kArcMarker = 0x1A;
constexpr Byte kArcMethods = 20;
constexpr Byte kLastOldArcMethod = 9;
constexpr std::uint32_t kZooTag = 0xFDC4A7DC;
constexpr std::uint16_t kArjSignature = 0xEA60;
constexpr Byte kArjOnUnix = 2;  // there it stores seconds since 1970
constexpr int kArjChecksumLength = 4;
constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kSqzSignature = "HLSQ";
constexpr int kSqzArchiveHeader = 8;
constexpr Byte kSqzComment = 1;
constexpr Byte kSqzShortestFileHeader = 18;
constexpr int kSqzCommentOverhead = 10;
// The length byte and the checksum of an LZH or SQZ header.
constexpr int kUncountedBytes = 2;

template <Stored Header>
constexpr std::int64_t kLength = sizeof(Header);

template <std::size_t N>
std::string_view ViewOf(const Chars<N>& chars) {
    return {chars.data(), N};
}

// Without a zero `find` gives npos, and the whole text is returned.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

template <Stored Header>
std::optional<Header> Read(const ArcReader& reader, std::int64_t position) {
    Header header{};
    const auto count = reader.file->ReadAt(position, BytesOf(header));
    // A header cut off by the end of the file counts as none.
    return count && *count == sizeof header ? std::optional(header) : std::nullopt;
}

// What the file does not hold reads as zeros.
template <Stored Header>
Header Peek(const ArcReader& reader, std::int64_t position) {
    Header header{};
    static_cast<void>(reader.file->ReadAt(position, BytesOf(header)));
    return header;
}

std::string ReadName(const ArcReader& reader, std::int64_t position, std::int64_t length) {
    // A negative length, which a bad header can produce by subtraction, becomes 0. Whatever cannot
    // be read stays zero, and Named cuts the name there.
    std::string name(static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kLongestStoredName)), '\0');
    static_cast<void>(reader.file->ReadAt(position, name));
    return name;
}

// Stored names go to the caller's screen in the listing.
ArcEntry Named(std::string_view storedName, ArcEntry entry) {
    // The cut at the zero comes first, as the zero is itself a control character and what stands
    // behind it is not part of the name.
    std::string name = Term_WithoutControls(UpToZero(storedName));
    std::ranges::replace(name, '/', '\\');
    std::size_t separator = name.rfind('\\');
    if (separator == std::string::npos) separator = name.find(':');
    // If no separator is found, npos + 1 wraps to 0, so the name is the whole text and the path is
    // empty. "DIR/SUB/A.TXT" gives the name "A.TXT" and the path "DIR\SUB\", and "C:A.TXT" is
    // split behind the colon.
    entry.name = Str_Left(name.substr(separator + 1), kLongestName);
    entry.path = Str_Left(name.substr(0, separator + 1), kLongestPath);
    return entry;
}

// The date takes the upper 16 bits, so it is widened before the shift.
DosTime Packed(std::uint16_t date, std::uint16_t time) { return DosTime{date} << 16 | time; }

// Only the last digit is shown: method 12 appears as m2.
std::string NumberedMethod(Byte method) { return "  m" + std::to_string(method % 10); }

template <std::size_t N>
std::string MethodName(const std::array<std::string_view, N>& names, std::size_t method) {
    // A gap in a table is an empty name and reads as unknown, just like a number behind its end.
    return std::string(method < N && !names[method].empty() ? names[method] : "unknown");
}

MaybeEntry NextArc(ArcReader& reader) {
    constexpr std::array<std::string_view, 12> kMethods{"",         "unpacked", "unpacked", "packed",
                                                        "squeezed", "crunched", "crunched", "crunched",
                                                        "crunched", "squashed", "crushed",  "distilled"};
    const auto header = Read<ArcHeader>(reader, reader.next);
    if (!header || header->marker != kArcMarker || header->method == 0) return std::nullopt;
    // The header length is a 64-bit value, so a packed size near 4 GB cannot wrap the position
    // back to an earlier one.
    reader.next += kLength<ArcHeader> + header->packedSize;
    return Named(ViewOf(header->name), {.method = MethodName(kMethods, header->method),
                                        .time = Packed(header->date, header->time),
                                        .size = header->size,
                                        .packedSize = header->packedSize});
}

MaybeEntry NextLzh(ArcReader& reader) {
    const auto header = Read<LzhHeader>(reader, reader.next);
    if (!header || header->length == 0) return std::nullopt;
    const std::string name = ReadName(reader, reader.next + kLength<LzhHeader>, header->nameLength);
    // The stored length leaves out its own byte and the checksum. With a length of 32 and 100
    // packed bytes the next header is 134 bytes on.
    reader.next += std::int64_t{header->length} + kUncountedBytes + header->packedSize;
    return Named(name, {.method = " " + Term_WithoutControls(ViewOf(header->method)),
                        .time = header->time,
                        .size = header->size,
                        .packedSize = header->packedSize,
                        .attributes = header->attributes});
}

MaybeEntry NextZoo(ArcReader& reader) {
    const auto entry = Read<ZooEntry>(reader, reader.next);
    if (!entry || entry->next == 0U) return std::nullopt;
    // The link counts from the start of the archive, not from this entry. It may therefore point
    // backwards, which Arc_Next catches.
    reader.next = reader.start + entry->next;
    return Named(ViewOf(entry->name), {.method = entry->method == 0 ? "stored" : "crunched",
                                       .time = Packed(entry->date, entry->time),
                                       .size = entry->size,
                                       .packedSize = entry->packedSize});
}

MaybeEntry NextZip(ArcReader& reader) {
    constexpr std::array<std::string_view, 9> kMethods{"stored",  "shrunk",   "reduced", "reduced", "reduced",
                                                       "reduced", "imploded", "",        "inflated"};
    const auto header = Read<ZipHeader>(reader, reader.next);
    // The entries end at the first header with another signature, so what follows the last file is
    // never taken for one.
    if (!header || ViewOf(header->signature) != kZipSignature || header->nameLength == 0) return std::nullopt;
    const std::string name = ReadName(reader, reader.next + kLength<ZipHeader>, header->nameLength);
    reader.next += kLength<ZipHeader> + header->nameLength + header->extraLength + header->packedSize;
    return Named(name, {.method = MethodName(kMethods, header->method),
                        .time = header->time,
                        .size = header->size,
                        .packedSize = header->packedSize});
}

// What follows the header at the position and its extended headers.
std::int64_t BehindArjHeader(const ArcReader& reader, std::int64_t position) {
    // Skips the lead, the counted bytes and the checksum, then each extended header with its own
    // length and checksum. With a length of 40 at position 0 the first step leads to 48; a zero
    // length there ends the chain and the result is 50. Peek gives zeros behind the end of the
    // file, so a truncated chain ends as well.
    position += kLength<ArjLead> + Peek<ArjLead>(reader, position).length + kArjChecksumLength;
    while (const std::uint16_t length = Peek<LeU16>(reader, position)) {
        position += kLength<LeU16> + length + kArjChecksumLength;
    }
    return position + kLength<LeU16>;
}

MaybeEntry NextArj(ArcReader& reader) {
    const auto header = Read<ArjHeader>(reader, reader.next);
    if (!header || header->lead.signature != kArjSignature || header->lead.length == 0) return std::nullopt;
    // The name starts where the fixed part ends. The rest of the header is read along with it, and
    // Named keeps only what stands before the first zero.
    const std::string name = ReadName(reader, reader.next + kLength<ArjLead> + header->fixedLength,
                                      header->lead.length - header->fixedLength);
    // BehindArjHeader needs the position of this header, so `next` may change only after it has
    // returned.
    reader.next = BehindArjHeader(reader, reader.next) + header->packedSize;
    return Named(name, {.method = NumberedMethod(header->method),
                        .time = header->hostSystem == kArjOnUnix ? DosTime_FromSecs(Saturate32(header->time))
                                                                 : header->time.get(),
                        .size = header->size,
                        .packedSize = header->packedSize,
                        .attributes = header->attributes});
}

MaybeEntry NextDwc(ArcReader& reader) {
    constexpr std::array<std::string_view, 3> kMethods{"", "crunched", "stored"};
    const auto entry = Read<DwcEntry>(reader, reader.next);
    if (!entry) return std::nullopt;
    // The step comes from the trailer and may differ from the size of DwcEntry. There is no end
    // mark: the list ends where `end` was set, before the trailer.
    reader.next += reader.directoryEntrySize;
    return Named(ViewOf(entry->name), {.method = MethodName(kMethods, entry->method),
                                       .time = entry->time,
                                       .size = entry->size,
                                       .packedSize = entry->packedSize});
}

MaybeEntry NextHyp(ArcReader& reader) {
    const auto header = Read<HypHeader>(reader, reader.next);
    // A name length of 0 also ends the listing, as Read gives a header for whatever bytes it
    // finds.
    if (!header || header->nameLength == 0) return std::nullopt;
    const std::string name = ReadName(reader, reader.next + kLength<HypHeader>, header->nameLength);
    reader.next += kLength<HypHeader> + header->nameLength + header->packedSize;
    return Named(name, {.method = ViewOf(header->method) == "ST" ? "stored" : "packed",
                        .time = header->time,
                        .size = header->size,
                        .packedSize = header->packedSize,
                        .attributes = header->attributes});
}

MaybeEntry NextSqz(ArcReader& reader) {
    // The first byte tells what follows: 0 is the end, 1 a comment, anything else below 18 another
    // block to skip, and from 18 on it is the length of a file header. Each skip moves at least
    // two bytes forward, and behind the end of the file Peek reads a 0, so the loop finishes.
    for (auto block = Peek<SqzBlock>(reader, reader.next); block.kind < kSqzShortestFileHeader;
         block = Peek<SqzBlock>(reader, reader.next)) {
        if (block.kind == 0) return std::nullopt;
        reader.next +=
            block.kind == kSqzComment ? block.commentLength + kSqzCommentOverhead : block.length + kUncountedBytes;
    }
    const auto header = Read<SqzHeader>(reader, reader.next);
    if (!header) return std::nullopt;
    // The shortest header has 18 + 2 = 20 bytes, exactly the fixed part, and so an empty name. A
    // length byte of 30 leaves 32 - 20 = 12 characters.
    const std::int64_t length = header->length + kUncountedBytes;
    const std::string name = ReadName(reader, reader.next + kLength<SqzHeader>, length - kLength<SqzHeader>);
    reader.next += length + header->packedSize;
    return Named(name, {.method = NumberedMethod(header->method),
                        .time = header->time,
                        .size = header->size,
                        .packedSize = header->packedSize,
                        .attributes = header->attributes});
}

MaybeEntry NextTar(ArcReader& reader) {
    const auto header = Read<TarHeader>(reader, reader.next);
    // A block without a name marks the end.
    if (!header || header->name.front() == '\0') return std::nullopt;
    std::int64_t size = 0;
    // The digits are octal and may have blanks before them; the first other character ends the
    // number. "144" gives 1 * 64 + 4 * 8 + 4 = 100. Twelve digits need 36 bits, which the 64-bit
    // size holds.
    for (const char digit : Str_TrimLeft(ViewOf(header->size))) {
        if (digit < '0' || digit > '7') break;
        size = size * 8 + (digit - '0');
    }
    // The data fill whole blocks behind the header's own block. A size of 100 moves 1024 bytes on,
    // a size of 0 only 512.
    reader.next += (size + kPageSize - 1) / kPageSize * kPageSize + kPageSize;
    // Only the size shown is limited; the position above has used the full one.
    const auto shown = static_cast<std::uint32_t>(std::min<std::int64_t>(size, platform::kMaxFileSize));
    return Named(ViewOf(header->name), {.method = "stored", .size = shown, .packedSize = shown});
}

// By ArcFormat, from the first known one.
constexpr std::array kEntryReaders{NextArc, NextLzh, NextZoo, NextZip, NextArj,
                                   NextArc, NextDwc, NextHyp, NextSqz, NextTar};

DwcTrailer TrailerOf(const ArcReader& reader) {
    // A file shorter than the trailer gets an empty one, which IsDwc rejects, instead of a read at
    // a negative position.
    return reader.size < kLength<DwcTrailer> ? DwcTrailer{}
                                             : Peek<DwcTrailer>(reader, reader.size - kLength<DwcTrailer>);
}

bool IsDwc(const DwcTrailer& trailer) {
    const std::string_view signature = ViewOf(trailer.signature);
    return trailer.length == sizeof trailer && (signature == "DWC" || signature == "VAP");
}

bool IsTar(const TarHeader& header) {
    return header.name.back() == '\0' && std::ranges::all_of(header.modeAndOwners, [](const auto& field) {
               // The length is given because a view made from the bare literal would stop before
               // the zero.
               return ViewOf(field).ends_with(std::string_view(" \0", 2)) && Str_IsDigit(field[field.size() - 3]);
           });
}

bool IsArc(const ArcHeader& header) {
    // As unsigned values, characters above 127 count as allowed; as signed ones they could be
    // negative and fail the comparison with the blank.
    const auto allowed = [](unsigned char c) { return c > ' ' && c != '*' && c != '?'; };
    return header.marker == kArcMarker && header.method < kArcMethods &&
           std::ranges::all_of(UpToZero(ViewOf(header.name)), allowed);
}

ArcFormat FormatAtStart(const ArcReader& reader) {
    const std::int64_t start = reader.start;
    const auto signature = Peek<Chars<4>>(reader, start);
    // The trailer at the end of the file decides before anything at the start is looked at.
    if (IsDwc(TrailerOf(reader))) return ArcFormat::Dwc;
    if (ViewOf(signature) == kZipSignature) return ArcFormat::Zip;
    if (Peek<ZooHeader>(reader, start).tag == kZooTag) return ArcFormat::Zoo;
    if (IsTar(Peek<TarHeader>(reader, start))) return ArcFormat::Tar;
    if (ViewOf(signature) == kSqzSignature) return ArcFormat::Sqz;
    if (Peek<ArjLead>(reader, start).signature == kArjSignature) return ArcFormat::Arj;
    const auto lzh = Peek<LzhHeader>(reader, start);
    if (ViewOf(lzh.method).starts_with("-lh") || ViewOf(lzh.method).starts_with("-lz")) return ArcFormat::Lzh;
    // HYP headers carry the same marker. Their next byte is 'H' (72) or 'S' (83), which is not
    // below 20, so IsArc turns them down and they reach the test further on.
    if (const auto arc = Peek<ArcHeader>(reader, start); IsArc(arc)) {
        return arc.method > kLastOldArcMethod || reader.type.selfExtracting ? ArcFormat::NewArc : ArcFormat::Arc;
    }
    const auto hyp = Peek<HypHeader>(reader, start);
    const bool isHyp = hyp.marker == kArcMarker && (ViewOf(hyp.method) == "HP" || ViewOf(hyp.method) == "ST");
    return isHyp ? ArcFormat::Hyp : ArcFormat::Unknown;
}

// Finds the archive in the file, and its type.
ArcReader OpenAndDetect(std::string_view path) {
    auto file = platform::File::Open(path, platform::OpenMode::Read);
    if (!file) return {};
    ArcReader reader;
    reader.size = file->Size();
    reader.file = std::move(*file);
    // The file stays open and the type unknown, so that a caller who names a type can still read
    // it.
    if (reader.size < kShortestDetected) return reader;

    if (const auto program = Peek<ProgramHeader>(reader, 0); ViewOf(program.signature) == "MZ") {
        // The archive is looked for behind the program, whose size is given in pages: 3 pages with
        // 100 bytes in the last one give 2 * 512 + 100 = 1124. A page count of 0 would make it
        // negative and is taken as the start of the file.
        reader.start = std::max((program.pages - 1) * kPageSize + program.bytesInLastPage, 0);
        reader.type.selfExtracting = true;
    }
    if (reader.start + kShortestArchive < reader.size) reader.type.format = FormatAtStart(reader);
    // This also clears `selfExtracting`, so a plain program is not reported as an archive.
    if (reader.type.format == ArcFormat::Unknown) reader.type = {};
    return reader;
}

// Negative when the archive says nothing sensible.
std::int64_t FirstHeader(ArcReader& reader) {
    switch (reader.type.format) {
        case ArcFormat::Zoo:
            return reader.start + Peek<ZooHeader>(reader, reader.start).firstEntry;
        case ArcFormat::Zip:
            // If the signature is not at the start, the first header is expected one byte later.
            return reader.start + (ViewOf(Peek<ZipHeader>(reader, reader.start).signature) == kZipSignature ? 0 : 1);
        case ArcFormat::Arj:
            // The first header describes the archive itself and is no entry.
            return BehindArjHeader(reader, reader.start);
        case ArcFormat::Sqz:
            return reader.start + kSqzArchiveHeader;
        case ArcFormat::Dwc: {
            const DwcTrailer trailer = TrailerOf(reader);
            reader.directoryEntrySize = trailer.entryLength;
            // The entries end where the trailer begins. In a file of 1000 bytes that is 973, and 5
            // entries of 34 bytes start at 973 - 170 = 803. A count too large for the file gives a
            // negative start, which Arc_Next refuses.
            reader.end = reader.size - kLength<DwcTrailer>;
            return reader.end - reader.directoryEntrySize * trailer.entries;
        }
        default:
            return reader.start;
    }
}

}  // namespace

ArcType Arc_DetectType(std::string_view path) { return OpenAndDetect(path).type; }

ArcReader Arc_Open(std::string_view path, std::optional<ArcType> type) {
    ArcReader reader = OpenAndDetect(path);
    // The caller's type wins over the detected one. Unless it says self-extracting, reading starts
    // at the very beginning, even if a program was found there.
    if (type) reader.type = *type;
    if (!reader.type.selfExtracting) reader.start = 0;
    if (reader.size < kShortestArchive || reader.type.format == ArcFormat::Unknown) Arc_Close(reader);
    if (!reader.file) return reader;
    // FirstHeader may lower `end`, so the default has to be set before the call.
    reader.end = reader.size;
    reader.next = FirstHeader(reader);
    return reader;
}

std::optional<ArcEntry> Arc_Next(ArcReader& reader) {
    const std::int64_t position = reader.next;
    MaybeEntry entry;
    // A closed reader, a negative start and a position at or behind the end give no entry.
    if (reader.file && position >= 0 && position < reader.end) {
        entry = kEntryReaders.at(static_cast<std::size_t>(reader.type.format) - 1)(reader);
    }
    // Each call must move forward, or a damaged link could repeat entries for ever. An entry whose
    // link does not advance is still returned, but the reader is closed and the next call gives
    // nothing.
    if (!entry || reader.next <= position) Arc_Close(reader);
    return entry;
}

}  // namespace vlm
