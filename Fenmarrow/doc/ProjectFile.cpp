// The ".vid" project file's records, read and written field by field in the file's order.
#include "ProjectFile.h"

#include "ravelin/Ravelin.h"

#include "core/Text.h"

#include <bit>
#include <cstring>

namespace fenmarrow {
namespace {

// The smallest records the writer produces: a track without chain, with an empty title and no
// clips, and a clip with an empty path.
constexpr std::size_t kMinTrackBytes = 16 + 4 + 4 + 4 + 1 + 4;
constexpr std::size_t kMinClipBytes = 1 + 4 * 8 + 4;

[[noreturn]] void Refuse(const std::string& why) {
    throw CArchiveException(CArchiveException::generic, why);
}

std::uint32_t ReadCountOf(CArchive& ar, std::size_t minItemBytes, const char* what) {
    const std::uint32_t n = ar.ReadUInt32();
    if (n > ar.Remaining() / minItemBytes)
        throw CArchiveException(CArchiveException::endOfFile,
                                std::string(what) + " count " + std::to_string(n) + " exceeds the bytes left");
    return n;
}

std::int64_t ReadInt64(CArchive& ar) {
    const std::uint64_t low = ar.ReadUInt32();
    const std::uint64_t high = ar.ReadUInt32();
    return std::int64_t(low | (high << 32));
}

void WriteInt64(CArchive& ar, std::int64_t v) {
    ar.WriteUInt32(std::uint32_t(std::uint64_t(v)));
    ar.WriteUInt32(std::uint32_t(std::uint64_t(v) >> 32));
}

std::string ReadText(CArchive& ar) {
    return core::Utf16ToUtf8(ar.ReadString());
}

GUID ReadGuid(CArchive& ar) {
    GUID g;
    g.Data1 = ar.ReadUInt32();
    g.Data2 = ar.ReadUInt16();
    g.Data3 = ar.ReadUInt16();
    const std::vector<std::uint8_t> tail = ar.Read(8);
    std::memcpy(g.Data4, tail.data(), 8);
    return g;
}

void WriteGuid(CArchive& ar, const GUID& g) {
    ar.WriteUInt32(g.Data1);
    ar.WriteUInt16(g.Data2);
    ar.WriteUInt16(g.Data3);
    ar.Write(std::span<const std::uint8_t>(g.Data4, 8));
}

ClipRecord ReadClip(CArchive& ar) {
    ClipRecord c;
    c.path = ReadText(ar);
    c.begin = ReadInt64(ar);
    c.end = ReadInt64(ar);
    c.cropBegin = ReadInt64(ar);
    c.cropEnd = ReadInt64(ar);
    c.transition = ar.ReadUInt32();
    if (c.end < c.begin)
        Refuse("clip ends before it begins");
    if (c.cropEnd < c.cropBegin)
        Refuse("clip crop ends before it begins");
    return c;
}

TrackRecord ReadTrack(CArchive& ar) {
    TrackRecord t;
    t.type = ReadGuid(ar);
    if (t.type != TRACKTYPE_VIDEO && t.type != TRACKTYPE_AUDIO)
        Refuse("unknown track type");
    const std::uint32_t size = ar.ReadUInt32();
    if (size > 4) {
        if (size - 4 > ar.Remaining())
            throw CArchiveException(CArchiveException::endOfFile, "effect chain beyond the end");
        t.effects.resize(4);
        std::memcpy(t.effects.data(), &size, 4); // little-endian host, as the file
        const std::vector<std::uint8_t> rest = ar.Read(size - 4);
        t.effects.insert(t.effects.end(), rest.begin(), rest.end());
    }
    t.gain = std::bit_cast<float>(ar.ReadUInt32());
    t.height = ar.ReadUInt32();
    if (t.height < 1 || t.height > kMaxTrackHeight)
        Refuse("track height " + std::to_string(t.height));
    t.title = ReadText(ar);
    const std::uint32_t clips = ReadCountOf(ar, kMinClipBytes, "clip");
    t.clips.reserve(clips);
    for (std::uint32_t i = 0; i < clips; ++i)
        t.clips.push_back(ReadClip(ar));
    return t;
}

} // namespace

ProjectRecord ReadProject(CArchive& ar) {
    const std::uint32_t count = ar.ReadUInt32();
    if (count != kProjectTrackCount)
        Refuse("track count " + std::to_string(count));
    if (count > ar.Remaining() / kMinTrackBytes)
        throw CArchiveException(CArchiveException::endOfFile, "tracks beyond the end");
    ProjectRecord p;
    for (std::uint32_t i = 0; i < count; ++i)
        p.tracks.push_back(ReadTrack(ar));
    return p;
}

void WriteProject(CArchive& ar, const ProjectRecord& project) {
    ar.WriteUInt32(std::uint32_t(project.tracks.size()));
    for (const TrackRecord& t : project.tracks) {
        WriteGuid(ar, t.type);
        std::uint32_t size = 0;
        if (t.effects.size() >= 4)
            std::memcpy(&size, t.effects.data(), 4);
        if (size < 5 || t.effects.size() != size)
            ar.WriteUInt32(size < 5 ? size : 0); // below 5 the value stands alone
        else
            ar.Write(t.effects);
        ar.WriteUInt32(std::bit_cast<std::uint32_t>(t.gain));
        ar.WriteUInt32(t.height);
        ar.WriteStringA(t.title);
        ar.WriteUInt32(std::uint32_t(t.clips.size()));
        for (const ClipRecord& c : t.clips) {
            ar.WriteStringA(c.path);
            WriteInt64(ar, c.begin);
            WriteInt64(ar, c.end);
            WriteInt64(ar, c.cropBegin);
            WriteInt64(ar, c.cropEnd);
            ar.WriteUInt32(c.transition);
        }
    }
}

} // namespace fenmarrow
