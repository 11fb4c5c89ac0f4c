// CArchive: value, string and object-record encoding, storing and loading.
#include "archive/Archive.h"

#include "core/Text.h"

#include <limits>

namespace {
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::uint16_t kWideTag = 0xFFFE;
constexpr std::uint32_t kMaxIndex = 0x7FFFFFFEu;
} // namespace

CArchive::CArchive() : loading_(false) {}

CArchive::CArchive(std::span<const std::uint8_t> data)
    : loading_(true), data_(data.begin(), data.end()), reader_(data_) {
    loadMap_.push_back(nullptr);
}

void CArchive::RequireStoring() const {
    if (loading_)
        throw CArchiveException(CArchiveException::generic, "writing to a loading archive");
}

void CArchive::RequireLoading(std::size_t bytes) {
    if (!loading_)
        throw CArchiveException(CArchiveException::generic, "reading from a storing archive");
    if (!reader_.Require(bytes))
        throw CArchiveException(CArchiveException::endOfFile, "need " + std::to_string(bytes) +
                                                                  " bytes at offset " +
                                                                  std::to_string(Position()));
}

void CArchive::WriteUInt8(std::uint8_t v) {
    RequireStoring();
    writer_.U8(v);
}
void CArchive::WriteUInt16(std::uint16_t v) {
    RequireStoring();
    writer_.LE16(v);
}
void CArchive::WriteUInt32(std::uint32_t v) {
    RequireStoring();
    writer_.LE32(v);
}
void CArchive::Write(std::span<const std::uint8_t> bytes) {
    RequireStoring();
    writer_.Bytes(bytes);
}

void CArchive::WriteCount(std::size_t count) {
    if (count > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw CArchiveException(CArchiveException::limit, "count does not fit 32 bits");
    WriteInt32(std::int32_t(count));
}

void CArchive::WriteLengthPrefix(std::size_t length) {
    if (length < 0xFF) {
        WriteUInt8(std::uint8_t(length));
    } else if (length < 0xFFFE) {
        WriteUInt8(0xFF);
        WriteUInt16(std::uint16_t(length));
    } else if (length < 0xFFFFFFFFu) {
        WriteUInt8(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(std::uint32_t(length));
    } else {
        throw CArchiveException(CArchiveException::limit, "string too long");
    }
}

void CArchive::WriteString(std::u16string_view s) {
    WriteUInt8(0xFF);
    WriteUInt16(kWideTag);
    WriteLengthPrefix(s.size());
    for (char16_t c : s)
        WriteUInt16(std::uint16_t(c));
}

void CArchive::WriteStringA(std::string_view s) {
    WriteLengthPrefix(s.size());
    Write(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

void CArchive::WriteIndexTag(std::uint32_t index, bool isClass) {
    if (index < kBigObjectTag) {
        WriteUInt16(std::uint16_t((isClass ? kClassTag : 0) | index));
    } else {
        WriteUInt16(kBigObjectTag);
        WriteUInt32((isClass ? kBigClassTag : 0) | index);
    }
}

void CArchive::WriteObject(const CObject* obj) {
    RequireStoring();
    if (!obj) {
        WriteUInt16(kNullTag);
        return;
    }
    if (auto it = storeMap_.find(obj); it != storeMap_.end()) {
        WriteIndexTag(it->second, false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (!cls->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass,
                                std::string(cls->m_lpszClassName) + " cannot be created by name");
    if (storeCount_ > kMaxIndex - 2)
        throw CArchiveException(CArchiveException::limit, "too many objects");
    if (auto it = storeMap_.find(cls); it != storeMap_.end()) {
        WriteIndexTag(it->second, true);
    } else {
        std::string_view name = cls->m_lpszClassName;
        WriteUInt16(kNewClassTag);
        WriteUInt16(std::uint16_t(cls->m_wSchema & 0xFFFF));
        WriteUInt16(std::uint16_t(name.size()));
        Write(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
        storeMap_[cls] = storeCount_++;
    }
    storeMap_[obj] = storeCount_++;
    const_cast<CObject*>(obj)->Serialize(*this);
}

std::uint8_t CArchive::ReadUInt8() {
    RequireLoading(1);
    return reader_.U8();
}
std::uint16_t CArchive::ReadUInt16() {
    RequireLoading(2);
    return reader_.LE16();
}
std::uint32_t CArchive::ReadUInt32() {
    RequireLoading(4);
    return reader_.LE32();
}
std::vector<std::uint8_t> CArchive::Read(std::size_t size) {
    RequireLoading(size);
    return reader_.Bytes(size);
}

std::uint32_t CArchive::ReadCount(std::size_t minItemBytes) {
    std::int32_t count = ReadInt32();
    if (count < 0)
        throw CArchiveException(CArchiveException::limit, "negative count " + std::to_string(count));
    if (minItemBytes > 0 && std::size_t(count) > Remaining() / minItemBytes)
        throw CArchiveException(CArchiveException::limit,
                                "count " + std::to_string(count) + " exceeds the bytes left");
    return std::uint32_t(count);
}

std::u16string CArchive::ReadString() {
    std::size_t charSize = 1;
    std::size_t length = ReadUInt8();
    if (length == 0xFF) {
        std::uint16_t w = ReadUInt16();
        if (w == kWideTag) {
            charSize = 2;
            length = ReadUInt8();
            if (length == 0xFF)
                w = ReadUInt16();
        }
        if (length == 0xFF) {
            if (w == kWideTag)
                throw CArchiveException(CArchiveException::generic, "repeated wide-string tag");
            if (w < 0xFFFF) {
                length = w;
            } else {
                std::uint32_t dw = ReadUInt32();
                if (dw == 0xFFFFFFFFu)
                    throw CArchiveException(CArchiveException::limit, "64-bit string length");
                length = dw;
            }
        }
    }
    if (length > Remaining() / charSize)
        throw CArchiveException(CArchiveException::endOfFile,
                                "string of " + std::to_string(length) + " characters exceeds the bytes left");
    if (charSize == 1) {
        std::string bytes = reader_.Text(length);
        return core::Utf8ToUtf16(bytes);
    }
    std::u16string s(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        s[i] = char16_t(reader_.LE16());
    return s;
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* required) {
    struct DepthGuard {
        int& d;
        explicit DepthGuard(int& depth) : d(depth) { ++d; }
        ~DepthGuard() { --d; }
    } guard(depth_);
    if (depth_ > kMaxDepth)
        throw CArchiveException(CArchiveException::limit, "object records nested too deeply");

    std::size_t at = Position();
    std::uint16_t tag = ReadUInt16();
    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        ReadUInt16(); // schema: the classes are versionable, every number is accepted
        std::uint16_t nameLength = ReadUInt16();
        if (nameLength == 0 || nameLength > kMaxClassName)
            throw CArchiveException(CArchiveException::badClass,
                                    "class name of " + std::to_string(nameLength) + " bytes");
        std::vector<std::uint8_t> name = Read(nameLength);
        std::string className(name.begin(), name.end());
        cls = CRuntimeClass::FromName(className);
        if (!cls || !cls->m_pfnCreateObject)
            throw CArchiveException(CArchiveException::badClass, "unknown class \"" + className + "\"");
        if (loadMap_.size() > kMaxIndex)
            throw CArchiveException(CArchiveException::limit, "too many objects");
        loadMap_.push_back(cls);
    } else {
        std::uint32_t obTag;
        if (tag == kBigObjectTag)
            obTag = ReadUInt32();
        else
            obTag = (std::uint32_t(tag & kClassTag) << 16) | (tag & 0x7FFF);
        if (!(obTag & kBigClassTag))
            throw CArchiveException(CArchiveException::badIndex,
                                    obTag == 0 ? "null object record at offset " + std::to_string(at)
                                               : "reference to an object read before at offset " +
                                                     std::to_string(at));
        std::uint32_t index = obTag & ~kBigClassTag;
        if (index == 0 || index >= loadMap_.size() || !loadMap_[index])
            throw CArchiveException(CArchiveException::badIndex, "class index " + std::to_string(index) +
                                                                     " at offset " + std::to_string(at));
        cls = loadMap_[index];
    }
    if (required && !cls->IsDerivedFrom(required))
        throw CArchiveException(CArchiveException::badClass,
                                std::string(cls->m_lpszClassName) + " is not a " + required->m_lpszClassName);
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj)
        throw CArchiveException(CArchiveException::badClass, std::string(cls->m_lpszClassName));
    if (loadMap_.size() > kMaxIndex)
        throw CArchiveException(CArchiveException::limit, "too many objects");
    loadMap_.push_back(nullptr);
    obj->Serialize(*this);
    return obj;
}
