// CArchive: the binary serialization archive of the UTF-16 programs' documents. A storing archive
// collects little-endian values, strings and object records in memory; a loading archive reads
// them back from a block of bytes. Object records carry the class name the first time a class
// appears and a class index afterwards; the reader creates objects by name from the registered
// classes. The reader accepts only what the writer produces: null records and references to
// objects read before are refused, counts and lengths are bounded by the bytes left, and every
// failure is a CArchiveException.
#pragma once

#include "archive/ArchiveException.h"
#include "archive/Object.h"
#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CArchive {
public:
    // A storing archive.
    CArchive();
    // A loading archive over a copy of the bytes.
    explicit CArchive(std::span<const std::uint8_t> data);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }

    // The folder of the file the archive belongs to, empty for memory archives. Readers resolve
    // files named inside the archive against it.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& GetFolder() const { return folder_; }
    // The document being read or written, for classes that need it (may be null).
    CObject* m_pDocument = nullptr;

    // Storing.
    void WriteUInt8(std::uint8_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt16(std::int16_t v) { WriteUInt16(std::uint16_t(v)); }
    void WriteUInt32(std::uint32_t v);
    void WriteInt32(std::int32_t v) { WriteUInt32(std::uint32_t(v)); }
    void Write(std::span<const std::uint8_t> bytes);
    // A count as int32 (throws limit when it does not fit).
    void WriteCount(std::size_t count);
    // The UTF-16 string form (0xFF 0xFFFE tag, length prefix, code units).
    void WriteString(std::u16string_view s);
    // The untagged 8-bit form (length prefix, bytes).
    void WriteStringA(std::string_view s);
    // An object record; a null pointer or an object written before becomes a reference.
    void WriteObject(const CObject* obj);

    // Loading.
    std::uint8_t ReadUInt8();
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16() { return std::int16_t(ReadUInt16()); }
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return std::int32_t(ReadUInt32()); }
    std::vector<std::uint8_t> Read(std::size_t size);
    // An int32 count of items that take at least `minItemBytes` each: negative counts and counts
    // the bytes left cannot hold throw limit.
    std::uint32_t ReadCount(std::size_t minItemBytes);
    // Either string form; the 8-bit form is UTF-8 (the system code page).
    std::u16string ReadString();
    // An object record whose class must derive from `required`.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* required);
    template <class T> std::unique_ptr<T> ReadObject() {
        std::unique_ptr<CObject> obj = ReadObject(T::ThisClass());
        return std::unique_ptr<T>(static_cast<T*>(obj.release()));
    }

    std::size_t Remaining() const { return reader_.Remaining(); }
    std::size_t Position() const { return reader_.Position(); }

    // The bytes written so far (storing).
    const std::vector<std::uint8_t>& Data() const { return writer_.Data(); }
    std::vector<std::uint8_t> TakeData() { return writer_.Take(); }

    static constexpr std::size_t kMaxClassName = 64;
    static constexpr int kMaxDepth = 32;

private:
    void RequireStoring() const;
    void RequireLoading(std::size_t bytes);
    void WriteLengthPrefix(std::size_t length);
    void WriteIndexTag(std::uint32_t index, bool isClass);

    bool loading_;
    std::string folder_;

    bits::BitWriter writer_;
    std::unordered_map<const void*, std::uint32_t> storeMap_;
    std::uint32_t storeCount_ = 1;

    std::vector<std::uint8_t> data_;
    bits::BitReader reader_;
    // Index -> class for class entries, null for object entries; index 0 is the null record.
    std::vector<const CRuntimeClass*> loadMap_;
    int depth_ = 0;
};
